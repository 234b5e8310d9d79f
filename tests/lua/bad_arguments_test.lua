-- ticks: 2
-- expect-status: 3
-- expect-stderr: yoxplayer: Lua error:
-- Every bound function and method, found by walking the tables the bindings register,
-- called with a table of bad argument lists inside pcall. Errors are expected; a crash or
-- undefined behaviour (the sanitizer build aborts on either) fails the test. Then a few
-- argument errors are checked word for word, and tolua.cast refuses a reinterpretation.
-- Script files run with bad names (YOXDoFile and the like) record Lua errors, as they
-- should: under --strict the player then exits with status 3; the "ok" line shows that
-- the script itself reached its end.

-- Functions never called: they end the process, open dialogs or start programs.
local NEVER = {
    ["AndroidPowerOff"] = true,
    ["YOXAPI_CallDosCommand"] = true,  -- runs a shell command
    ["YOXMessageBox"] = true,          -- a dialog
    ["YOXAPI_CallSystemAPI"] = true,   -- folder pickers, web view
    ["CYOXEvent.Wait"] = true,         -- waits for a signal nobody sends
    ["CYOXLock.Lock"] = true,          -- a second Lock by the same thread never returns
}

-- Tables of the Lua libraries and the third-party modules: not engine bindings.
local LIBRARIES = {
    _G = true, string = true, table = true, math = true, io = true, os = true,
    coroutine = true, debug = true, package = true, socket = true, mime = true,
    ltn12 = true, lfs = true,
}
local STANDARD = {}
for _, name in ipairs({"assert", "collectgarbage", "dofile", "error", "gcinfo", "getfenv",
    "getmetatable", "ipairs", "load", "loadfile", "loadstring", "module", "newproxy", "next",
    "pairs", "pcall", "print", "rawequal", "rawget", "rawset", "require", "select", "setfenv",
    "setmetatable", "tonumber", "tostring", "type", "unpack", "xpcall", "luaopen_cjson",
    "luaopen_sqlite3"}) do
    STANDARD[name] = true
end

local function isC(fn)
    return type(fn) == "function" and debug.getinfo(fn, "S").what == "C"
end

-- targets: {name =, fn =, class = class table or nil, className =}
local targets, seen = {}, {}
local function walk(tbl, prefix, class, className, depth)
    if seen[tbl] or depth > 3 then return end
    seen[tbl] = true
    local keys = {}
    for k in pairs(tbl) do
        if type(k) == "string" then keys[#keys + 1] = k end
    end
    table.sort(keys)
    for _, k in ipairs(keys) do
        local v = rawget(tbl, k)
        local name = prefix and (prefix .. "." .. k) or k
        if isC(v) and not NEVER[name] and not (prefix == nil and STANDARD[k]) then
            targets[#targets + 1] = {name = name, fn = v, class = class, className = className}
        elseif type(v) == "table" and not (prefix == nil and LIBRARIES[k]) then
            -- A class table (tolua++ keeps it under its name in the registry) or a module.
            local isClass = prefix == nil and debug.getregistry()[k] == v
            if isClass then
                walk(v, name, v, k, depth + 1)
            else
                walk(v, name, class, className, depth + 1)
            end
        end
    end
end
walk(_G, nil, nil, nil, 0)

local bad = {
    false, true, 0, -1, 1, 2147483647, 2147483648, -2147483648, -2147483649, 2 ^ 53,
    -2 ^ 63, 1e308, -1e308, 1 / 0, -1 / 0, 0 / 0, 0.5, "", "x", "%s%s%n", "a\0b",
    string.rep("A", 70000), {}, {1, 2, 3}, function() end, coroutine.create(function() end),
}
local N = #bad + 1  -- index N stands for nil

-- Objects met so far, by class name, used as self and as arguments.
-- Objects made by a class's new belong to this script, which deletes them at the end.
local objects, objectList, made = {}, {}, {}
local current = ""
local function keep(...)
    for i = 1, select("#", ...) do
        local v = select(i, ...)
        if type(v) == "userdata" and current:match("%.new$") then made[#made + 1] = v end
        if type(v) == "userdata" then
            local class = tolua.type(v)
            objects[class] = objects[class] or {}
            if #objects[class] < 2 and #objectList < 64 then
                table.insert(objects[class], v)
                objectList[#objectList + 1] = v
            end
        end
    end
end
keep(CYOXWindowMgr:Instance(), CYOXWindow:new(), CYOXMessage:new())

-- YOX_BADARGS_TRACE=1 names each function on standard error before it is called.
local trace = os.getenv("YOX_BADARGS_TRACE")
local calls, failures = 0, 0
local function try(fn, ...)
    calls = calls + 1
    if trace then io.stderr:write(current, " ", select("#", ...), "\n") end
    local results = {pcall(fn, ...)}
    if results[1] then
        keep(unpack(results, 2, table.maxn(results)))
    else
        failures = failures + 1
    end
end

local function value(i)
    if i == N then return nil end
    return bad[i]
end

-- Pass 1: no self, and the class table as self (constructors, class functions).
for _, t in ipairs(targets) do
    current = t.name
    try(t.fn)
    for i = 1, N do
        try(t.fn, value(i))
        try(t.fn, value(i), value(i), value(i), value(i))
        if t.class then try(t.fn, t.class, value(i), value((i % N) + 1)) end
    end
end

-- Pass 2: each method with objects of its class (or a derived one) as self, and with
-- objects of every class as arguments.
for _, t in ipairs(targets) do
    current = t.name
    for _, self in ipairs(objectList) do
        if t.className and tolua.cast(self, t.className) then
            try(t.fn, self)
            for i = 1, N do
                try(t.fn, self, value(i))
                try(t.fn, self, value(i), value((i + 7) % N + 1), value((i + 3) % N + 1))
            end
            for _, other in ipairs(objectList) do
                try(t.fn, self, other, other)
            end
        end
    end
end
current = ""
for _, v in ipairs(made) do
    pcall(function() v:delete() end)
end
collectgarbage()

-- Argument errors say which argument and what was expected.
local function errorOf(fn, ...)
    local ok, message = pcall(fn, ...)
    if ok then error("no error", 2) end
    return tostring(message)
end
local function has(text, part)
    if not string.find(text, part, 1, true) then
        error(string.format("%q lacks %q", text, part), 2)
    end
end
has(errorOf(CYOXHMAC.new_local, CYOXHMAC, nil, -1, eSHA256),
    "argument #2 is 'nil'; 'string' expected")
has(errorOf(CYOXMessage.getResult, nil), "argument #1 is 'nil'; 'CYOXMessage' expected")
has(errorOf(CYOXWindow.GetName, 5), "argument #1 is 'number'; 'CYOXWindow' expected")

-- tolua.cast: only to the object's own class or a base.
local w = CYOXWindow:new()
if tolua.cast(w, "CYOXWindow") ~= w then error("cast to its own class") end
if tolua.cast(w, "CYOXMessage") ~= nil then error("cast to an unrelated class") end
if tolua.cast(w, "no such class") ~= nil then error("cast to an unknown class") end
if tolua.cast(42, "CYOXWindow") ~= nil then error("cast of a number") end
has(errorOf(tolua.inherit, 1, 2), "argument #1")
has(errorOf(tolua.setpeer, {}, {}), "argument #1")
w:Delete()

if #targets < 300 then error("only " .. #targets .. " bound functions found") end
print(string.format("%d functions, %d calls, %d errors", #targets, calls, failures))
print("ok bad_arguments_test")
