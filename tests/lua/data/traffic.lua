-- Script of traffic.ui: every function its LuaLogic objects name writes one line to the
-- global log: "TAG WINDOW MESSAGE [ARGS] [from SENDER]".
log = log or {}

local function name(w)
    return w and w:GetName() or "nil"
end

function Log(tag, w, msgName, ...)
    local parts = {tag, name(w), msgName}
    for _, v in ipairs({...}) do
        parts[#parts + 1] = tostring(v)
    end
    log[#log + 1] = table.concat(parts, " ")
end

-- Pointer messages carry (int32 x, int32 y); keys and characters one uint32.
local function xy(msg)
    local x = msg:int(0)
    local y = msg:int(0)
    return x, y
end

function Down(w, n, msg, sender) Log("Down", w, n, xy(msg)) end
function DownTwice(w, n) Log("DownTwice", w, n) end
function Up(w, n, msg) Log("Up", w, n, xy(msg)) end
function Key(w, n, msg) Log("Key", w, n, msg:uint32(0)) end
function Char(w, n, msg) Log("Char", w, n, msg:uint32(0)) end
function SysDown(w, n, msg) Log("SysDown", w, n, xy(msg)) end
function Drag(w, n, msg) Log("Drag", w, n, xy(msg)) end
function Dragging(w, n, msg) Log("Dragging", w, n, xy(msg)) end
function Dragged(w, n, msg) Log("Dragged", w, n, xy(msg)) end
function Drop(w, n, msg, sender) Log("Drop", w, n, xy(msg)) Log("DropFrom", w, n, name(sender)) end
function ButtonAll(w, n) Log("All", w, n) end
function ButtonSecond(w, n) Log("Second", w, n) end
