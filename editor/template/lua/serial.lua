-- serial.lua: Lua values to text and back, for saving a game's state in a file.
--   serial.Save(value) -> text     numbers, strings, booleans and tables of them
--                                   (keys sorted, so equal tables give equal texts)
--   serial.Load(text) -> value      nil and a message for text that is not such a value
-- Loading reads the saved form itself (no Lua code is run), so a file cannot call
-- functions.
serial = serial or {}

local function write(value, out, depth)
    local kind = type(value)
    if kind == "number" or kind == "boolean" then
        out[#out + 1] = tostring(value)
    elseif kind == "string" then
        out[#out + 1] = string.format("%q", value)
    elseif kind == "table" then
        if depth > 64 then error("serial.Save: tables nested too deep", 0) end
        local keys = {}
        for k in pairs(value) do keys[#keys + 1] = k end
        table.sort(keys, function(a, b)
            if type(a) == type(b) and (type(a) == "number" or type(a) == "string") then
                return a < b
            end
            return type(a) < type(b)
        end)
        out[#out + 1] = "{"
        for _, k in ipairs(keys) do
            out[#out + 1] = "["
            write(k, out, depth + 1)
            out[#out + 1] = "]="
            write(value[k], out, depth + 1)
            out[#out + 1] = ","
        end
        out[#out + 1] = "}"
    else
        error("serial.Save: cannot save a " .. kind, 0)
    end
end

function serial.Save(value)
    local out = {}
    write(value, out, 0)
    return table.concat(out)
end

-- Reader of the saved form: a value, read with a position; errors carry their place.
local escapes = { a = "\a", b = "\b", f = "\f", n = "\n", r = "\r", t = "\t", v = "\v",
                  ["\\"] = "\\", ['"'] = '"', ["'"] = "'", ["\n"] = "\n" }

local function fail(pos, what)
    error("serial.Load: " .. what .. " at " .. pos, 0)
end

local function skip(text, pos)
    return string.find(text, "[^ \t\r\n]", pos) or #text + 1
end

local read

local function readString(text, pos)
    local parts, i = {}, pos + 1
    while true do
        local c = string.sub(text, i, i)
        if c == "" then fail(pos, "unfinished string") end
        if c == '"' then return table.concat(parts), i + 1 end
        if c == "\\" then
            local e = string.sub(text, i + 1, i + 1)
            local digits = string.match(text, "^%d%d?%d?", i + 1)
            if digits then
                local code = tonumber(digits)
                if code > 255 then fail(i, "bad escape") end
                parts[#parts + 1] = string.char(code)
                i = i + 1 + #digits
            elseif escapes[e] then
                parts[#parts + 1] = escapes[e]
                i = i + 2
            else
                fail(i, "bad escape")
            end
        else
            parts[#parts + 1] = c
            i = i + 1
        end
    end
end

local function readTable(text, pos, depth)
    if depth > 64 then fail(pos, "tables nested too deep") end
    local t, i = {}, skip(text, pos + 1)
    while string.sub(text, i, i) ~= "}" do
        if string.sub(text, i, i) ~= "[" then fail(i, "expected [") end
        local key
        key, i = read(text, skip(text, i + 1), depth + 1)
        if key == nil then fail(i, "nil key") end
        i = skip(text, i)
        if string.sub(text, i, i + 1) ~= "]=" then fail(i, "expected ]=") end
        t[key], i = read(text, skip(text, i + 2), depth + 1)
        i = skip(text, i)
        local c = string.sub(text, i, i)
        if c == "," then
            i = skip(text, i + 1)
        elseif c ~= "}" then
            fail(i, "expected , or }")
        end
    end
    return t, i + 1
end

read = function(text, pos, depth)
    local c = string.sub(text, pos, pos)
    if c == "{" then return readTable(text, pos, depth) end
    if c == '"' then return readString(text, pos) end
    for _, word in ipairs({ "true", "false" }) do
        if string.sub(text, pos, pos + #word - 1) == word then return word == "true", pos + #word end
    end
    local number = string.match(text, "^-?[%d%.]+[eE]?[-+]?%d*", pos) or
                   string.match(text, "^-?inf", pos) or string.match(text, "^-?nan", pos)
    if number and tonumber(number) then return tonumber(number), pos + #number end
    if number == "inf" or number == "-inf" then
        return (number == "inf" and 1 or -1) * math.huge, pos + #number
    end
    fail(pos, "unexpected text")
end

function serial.Load(text)
    if type(text) ~= "string" then return nil, "serial.Load: not a text" end
    local ok, value, pos = pcall(read, text, skip(text, 1), 0)
    if not ok then return nil, value end
    if skip(text, pos) <= #text then return nil, "serial.Load: extra text at " .. pos end
    return value
end

return serial
