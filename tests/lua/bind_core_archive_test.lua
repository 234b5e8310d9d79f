-- Messages and archives from a script: values in both modes, exact bytes, result
-- messages, and the clipboard objects.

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

local m = CYOXMessage:new_local()
eq(m:getMode(), SM_WRITE, "a new message stores")
m:int(1)
m:bool(true)
m:float(1.5)
local bytes = m:getMsgPtr()
eq(bytes, "\1\0\0\0\1\0\0\0\0\0\192\63", "int 1, bool true, float 1.5")
m:string("ab")
m:cstring("cd")
m:lstring("ef", 2)
m:Write("!")

m:setMode(SM_READ)
local i, b, f = 0, false, 0
i = m:int(i)
b = m:bool(b)
f = m:float(f)
eq(i, 1, "int")
eq(b, true, "bool")
eq(f, 1.5, "float")
eq(m:string(), "ab", "string")
eq(m:cstring(), "cd", "cstring")
eq(m:lstring("", 2), "ef", "lstring")
eq(m:int(77), 77, "a load past the end keeps the value")

-- Marks and data.
local n = CYOXMessage:new()
n:setData(5)
n:PushAddress()
n:cstring("name")
n:PushAddress()
n:cstring("value")
n:setMode(SM_READ)
n:setIndexPos(1)
eq(n:cstring(), "value", "setIndexPos")
eq(n:getData(), 5, "getData")
fails(function() n:setMsgPos(-1) end, "out of range", "setMsgPos(-1)")
fails(function() n:Write("abc", 10) end, "out of range", "Write beyond the bytes")
fails(function() n:int("x") end, "error in function 'int'", "int('x')")

-- No result: exactly one value, nil.
local plain = CYOXMessage:new_local()
eq(select("#", plain:getResult()), 1, "getResult without a result gives one value")
eq(tostring(plain:getResult()), "nil", "getResult without a result")

-- A result belongs to its message.
local r = CYOXMessage:new()
r:int(9)
n:setResult(r)
eq(n:getResult(), r, "getResult")
fails(function() r:delete() end, "belongs to the engine", "delete of a result")
n:delete()
fails(function() return r:getData() end, "deleted", "the result went with its message")

-- Messages travel to windows.
local w = CYOXWindow:new()
local got = CYOXMessage:new_local()
got:int(3)
eq(w:ProcMessage("OnProbe", got, nil), 0, "ProcMessage")
w:Delete()

-- Clipboard objects: one that was never written opens empty.
local s = YOXShareObject:new("BindCoreNeverWritten", false)
eq(s:Get(), nil, "Get of a missing clipboard object")
s:delete()

print("ok bind_core_archive_test")
