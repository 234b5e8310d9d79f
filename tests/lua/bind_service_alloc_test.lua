-- IYOXAlloc and the lock and event classes from a script.

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local a = IYOXAlloc:new()
eq(a:size(), 0, "empty")
a:set("ab\0cd", 5)
eq(a:size(), 5, "size with a NUL byte")
eq(a:buf(), "ab\0cd", "buf")
a:set("hello world", 5)
eq(a:grow(64), "hello", "grow gives the content")
eq(pcall(function() a:set("abc", 4) end), false, "length past the string")
eq(pcall(function() a:set("abc", -1 - 1) end), false, "negative length")
a:release()
eq(a:size(), 0, "release")
a:destroy()
eq(pcall(function() a:size() end), false, "use after destroy")
eq(YOXAPI_CallSystemAPI("no such api", "", IYOXAlloc:new_local()), nil, "unknown system API")

local lock = CYOXLock:new_local()
eq(lock:UnLocked(), false, "leaving a lock not held")
lock:Locked()
lock:Locked()
eq(lock:UnLocked(), true, "inner")
eq(lock:UnLocked(), true, "outer")
eq(lock:UnLocked(), false, "once more")

local event = CYOXEvent:new_local()
eq(event:Wait(0), false, "not initialised")
event:Initialize("svc")
eq(event:Wait(5), false, "not signalled")
event:SetEvent()
eq(event:Wait(0), true, "signalled")
eq(event:Wait(0), false, "auto-reset")

print("ok bind_service_alloc_test")
