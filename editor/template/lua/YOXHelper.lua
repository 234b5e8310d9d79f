-- YOXHelper.lua: small helpers for the project's scripts.
--   YOXHelper.Log(fmt, ...)             debug output (the engine's debug channel)
--   YOXHelper.Find(path)                a window of the design by its path ("panel:button")
--   YOXHelper.Clamp(v, lo, hi)          v kept within lo..hi
--   YOXHelper.Split(text, sep)          the parts of text between single-character seps
--   YOXHelper.Trim(text)                text without leading and trailing white space
--   YOXHelper.Bind(object, method)      a function calling object:method(...)
YOXHelper = YOXHelper or {}

function YOXHelper.Log(fmt, ...)
    local text = select("#", ...) > 0 and string.format(fmt, ...) or tostring(fmt)
    if type(YOXAPI_OutputDebugStr) == "function" then
        YOXAPI_OutputDebugStr(text .. "\n")
    else
        print(text)
    end
end

function YOXHelper.Find(path)
    local mgr = type(CYOXWindowMgr) == "table" and CYOXWindowMgr.GetInstance and
                    CYOXWindowMgr:GetInstance()
    local root = mgr and mgr:GetRoot()
    if not root then return nil end
    if path == nil or path == "" then return root end
    return root:GetYOXWindow(path)
end

function YOXHelper.Clamp(v, lo, hi)
    if v < lo then return lo end
    if v > hi then return hi end
    return v
end

function YOXHelper.Split(text, sep)
    local parts, from = {}, 1
    sep = sep or ","
    while true do
        local at = string.find(text, sep, from, true)
        if not at then
            parts[#parts + 1] = string.sub(text, from)
            return parts
        end
        parts[#parts + 1] = string.sub(text, from, at - 1)
        from = at + #sep
    end
end

function YOXHelper.Trim(text)
    return (string.gsub(text, "^%s*(.-)%s*$", "%1"))
end

function YOXHelper.Bind(object, method)
    return function(...) return object[method](object, ...) end
end

return YOXHelper
