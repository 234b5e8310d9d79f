-- main.lua: the project's first script. The design's LuaLogic objects name functions
-- defined here (or in files loaded from here) as their handlers.
YOXDoFile = YOXDoFile or dofile
YOXDoFile("YOXHelper.lua")
YOXDoFile("serial.lua")

Game = Game or { clicks = 0 }

-- A handler for a window's "OnLClickUp" (LuaLogic: function name "OnButtonClick").
function OnButtonClick(window, name, msg, sender)
    Game.clicks = Game.clicks + 1
    YOXHelper.Log("clicked %d time(s)", Game.clicks)
end

-- Saves and restores Game through serial.lua.
function SaveGame(path)
    local f = io.open(path, "wb")
    if not f then return false end
    f:write(serial.Save(Game))
    f:close()
    return true
end

function LoadGame(path)
    local f = io.open(path, "rb")
    if not f then return false end
    local value = serial.Load(f:read("*a"))
    f:close()
    if type(value) ~= "table" then return false end
    Game = value
    return true
end
