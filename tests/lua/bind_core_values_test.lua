-- Value types, containers, strings, constants and the core global functions from a script.

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local function fails(fn, pattern, what)
    local ok, message = pcall(fn)
    if ok then error(what .. ": no error", 2) end
    if pattern and not string.find(tostring(message), pattern, 1, true) then
        error(what .. ": unexpected error " .. tostring(message), 2)
    end
end

-- Value types.
local c = RGBA:new_local(1, 2, 3, 4)
eq(c.red + c.green + c.blue + c.alpha, 10, "RGBA")
local col = YOXColor:new_local()
eq(col.r + col.g + col.b + col.a, 0, "YOXColor")
local v = YOXVector2D:new_local(3, 4) + YOXVector2D:new_local(1, 1)
eq(v.x .. "," .. v.y, "4,5", "YOXVector2D +")
eq(YOXVector2D:new_local(3, 4):normalize(), 5, "normalize")
local r = YOXRect:new_local(1, 2, 3, 4)
eq(r.left .. r.top .. r.right .. r.bottom, "1234", "YOXRect")

-- Containers.
local a = IntArray:new_local()
a:push(5)
a:push(6)
a:push(7)
a:erase(0, false)
eq(a:get(0) .. "," .. a:get(1), "7,6", "IntArray erase")
eq(a:get(2), nil, "IntArray get past the end")
fails(function() a:set(2, 1) end, "out of range", "IntArray set past the end")
local points = YOXPointArray:new_local()
points:push(YOXPoint(1, 2))
eq(points:get(0).y, 2, "YOXPointArray")
-- Past the end: exactly one value, nil.
for what, fn in pairs({
    ["IntArray:get"] = function() return a:get(99) end,
    ["YOXPointArray:get"] = function() return points:get(1) end,
    ["YOXPointList:data"] = function() return YOXPointList:new_local():data(12345) end,
}) do
    eq(select("#", fn()), 1, what .. " past the end gives one value")
    eq(fn(), nil, what .. " past the end")
end
local list = YOXPointList:new_local()
list:push_back(YOXPoint(1, 0))
list:push_front(YOXPoint(0, 0))
local xs = {}
local it = list:begin()
while it ~= list["end"](list) do
    xs[#xs + 1] = list:data(it).x
    it = list:next(it)
end
eq(table.concat(xs, ","), "0,1", "YOXPointList")

-- Strings.
local s = CYOXString:new_local()
s:ConstructWithUtf8("abc")
eq(s:GetSubString(1, 1), "b", "CYOXString")

-- Constants.
eq(YOXKEY_ESCAPE, 1, "YOXKEY_ESCAPE")
eq(YOXKEY_LEFT, 77, "YOXKEY_LEFT")
eq(SM_READ, 1, "SM_READ")
eq(BM_SET, 10, "BM_SET")
eq(STATUS_UserBitStart, 24, "STATUS_UserBitStart")
eq(SIDE_BOTTOM, 3, "SIDE_BOTTOM")
eq(ALIGNED_VCENTER, 2, "ALIGNED_VCENTER")
eq(eRequestUnknow, 6, "eRequestUnknow")

-- Global functions.
eq(tolua.type(YOXGetCfg()), "IYOXCoreCfg", "YOXGetCfg")
eq(YOXGetCfg(), OrvoGetYOXCoreCfg(), "OrvoGetYOXCoreCfg")
YOXAPI_OutputDebugStr("bind_core_values_test: debug text")
local start = YOXAPI_timeGetTime()
local delta = YOXAPI_GetFrameTime()
if delta <= 0 then error("YOXAPI_GetFrameTime: " .. tostring(delta)) end
local msg = CYOXMessage:new_local()
eq(tousertype(msg, "CIArchive"), msg, "tousertype to a base class")
local w = CYOXWindow:new()
eq(tousertype(w, "CYOXWindow"), w, "tousertype to its own class")
w:Delete()

local frames = 0
function OnPlayerFrame(n)
    frames = n
    eq(YOXAPI_timeGetTime(), start + n * delta, "engine time after frame " .. n)
end

function OnPlayerExit()
    if frames < 1 then error("no frame ran") end
    print("ok bind_core_values_test")
end
