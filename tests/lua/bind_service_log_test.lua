-- The log channels named in section "Log" of the start-up file, from a script.
-- args: --startup @ROOT@/svc_log.cfg

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local function read(name)
    local f = io.open(name, "rb")
    if not f then return nil end
    local bytes = f:read("*a")
    f:close()
    return bytes
end

local stamp = "%d%d%d%d%-%d%d%-%d%d %d%d:%d%d:%d%d "

CYOXLogSystem:XLog(0, "first debug line")
CYOXLogSystem:XLog(0, "second debug line")
CYOXLogSystem:XLog(2, "an error")
CYOXLogSystem:XLog(3, "no such channel")
eq(pcall(function() CYOXLogSystem:XLog("x", "y") end), false, "level must be a number")

function OnPlayerExit()
    CYOXLogSystem:XLog(1, "a warning at exit")
    CYOXLogSystem:FlushAll()
    local debug = read("svc_debug.log")
    if not string.find(debug, "^" .. stamp .. "first debug line\r\n" .. stamp ..
                       "second debug line\r\n$") then
        error("debug log: " .. tostring(debug))
    end
    if not string.find(read("svc_error.log"), "^" .. stamp .. "an error\r\n$") then
        error("error log")
    end
    if not string.find(read("svc_warn.log"), "^" .. stamp .. "a warning at exit\r\n$") then
        error("warn log")
    end
    print("ok bind_service_log_test")
end
