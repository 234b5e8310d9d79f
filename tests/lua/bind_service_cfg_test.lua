-- Configuration stores from a script: the global store, stores of scripts, accessors with
-- their cached index, the property variables, files.

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local g = YOXGetCfg()
eq(tolua.type(g), "IYOXCoreCfg", "type of the global store")
eq(rawequal(g, OrvoGetYOXCoreCfg()), true, "one global store")
eq(g:GetInt("nFixedDelta"), 33, "frame length from start-up")
eq(g.fScreenScale, 1, "fScreenScale")
eq(g.nLongClickTime, 1000, "nLongClickTime")
g.nDPI = 240
eq(g:GetInt("NDPI"), 240, "variable written through the store, any case")
eq(pcall(function() g:delete() end), false, "the engine's store cannot be deleted")
eq(g:GetInt("nDPI"), 240, "still alive")

local c = IYOXCoreCfg:new()
local v, ref = c:GetInt("count", nil, nil, 7)
eq(v, 7, "default")
eq(ref, 0, "index")
eq(c:SetInt("count", ref, 8), 7, "previous value")
eq(c:GetInt("count", ref), 8, "by index")
eq(c:GetFloat("count", -1, nil, 2.5), 2.5, "another type gives the default")
eq(c:SetCString("name", -1, "first"), "first", "new text")
eq(c:SetCString("name", -1, "second"), "first", "previous text")
c:SetBool("flag", -1, true)
c:SetFloat("f", -1, 0.25)
eq(c:save("svc_store.cfg"), true, "save")
local f = io.open("svc_store.cfg", "rb")
eq(f:read("*a"), 'count=i8\r\nname="second"\r\nflag=true\r\nf=f0.250000\r\n', "saved text")
f:close()
c:delete()
eq(pcall(function() c:GetInt("count") end), false, "use after delete")

local d = IYOXCoreCfg:new_local()
eq(d:load("svc_store.cfg"), true, "load")
eq(d:GetInt("count") .. d:GetCString("name") .. tostring(d:GetBool("flag")), "8secondtrue", "loaded")
eq(d:load("missing.cfg"), false, "missing file")
eq(d.IsEditTool, false, "variables on script stores")

print("ok bind_service_cfg_test")
