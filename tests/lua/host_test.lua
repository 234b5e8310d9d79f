-- The Lua host as scripts see it: YOXDoFile runs a file every time, a missing file is no
-- error, posted callbacks resume their coroutine on the next frame (not at once),
-- worker results resume theirs on the engine thread, and the kind-0 notification hook
-- hears a window's deletion.

local function same(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

-- YOXDoFile: always runs, returns true; a missing file returns false and records nothing.
local f = io.open("counter.lua", "w")
f:write("counter = (counter or 0) + 1\n")
f:close()
same(YOXDoFile("counter.lua"), true, "YOXDoFile")
same(YOXDoFile("counter.lua"), true, "YOXDoFile again")
same(counter, 2, "runs of counter.lua")
same(YOXDoFile("no_such_file.lua"), false, "YOXDoFile of a missing file")
same(GetLastError(), "", "last error after a missing file")

-- A posted callback: the chunk runs on the next frame and resumes the coroutine with
-- its result as text.
local asyncResult
local asyncTime
local co = coroutine.create(function()
    YOXAPI_AsyncCallback(nil, coroutine.running(), "return 6 * 7")
    asyncResult = coroutine.yield()
    asyncTime = YOXAPI_timeGetTime()
end)
assert(coroutine.resume(co))
same(asyncResult, nil, "result before any frame")

-- A worker state: the request runs on its thread; the result comes back to this one.
local worker = CYOXThreadLua:new()
local workerResult, workerArchive
local wco = coroutine.create(function()
    worker:Execute("return 'from the worker'", coroutine.running())
    local ok, text = coroutine.yield()
    workerResult = tostring(ok) .. " " .. text
    -- Worker states have the message classes too.
    worker:Execute("local m = CYOXMessage:new_local() m:int(41) m:setMode(1) " ..
                   "return tostring(m:int(0) + 1)", coroutine.running())
    ok, text = coroutine.yield()
    workerArchive = tostring(ok) .. " " .. text
end)
assert(coroutine.resume(wco))

-- Notifications of kind 0: window deletion announces the handle.
notified = {}
function OnNotify(name, data)
    notified[#notified + 1] = name .. " " .. data
end
YOXAPI_HookSystemNotify("OnNotify", 0)
local w = CYOXWindow:new()
local handle = w:GetWindowHandle()
w:Delete()
same(notified[1], "OnWindowDelete " .. string.format("%d", handle), "notification")

currentFrame = 0
function OnPlayerFrame(n)
    currentFrame = n
    if n == 1 then
        same(asyncResult, "42", "posted callback result")
        same(asyncTime, 33, "engine time when the callback ran (frame 1)")
    end
    if n == 2 then
        -- The worker runs on its own thread: wait for it here, at most ten seconds.
        local deadline = os.time() + 10
        while not workerArchive and os.time() < deadline do
            worker:Update()
        end
        same(workerResult, "true from the worker", "worker result")
        same(workerArchive, "true 42", "message classes in the worker")
        worker:Stop()
    end
end

function OnPlayerExit()
    same(currentFrame, 5, "frames")
    same(GetLastError(), "", "no error recorded")
    print("ok host_test")
end
