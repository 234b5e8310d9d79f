-- Message traffic through LuaLogic: traffic.ui driven by traffic.input. Checks the order
-- of delivery (links before the next render object, window messages before the
-- manager's announcement), that only the first link of a name fires, the booking of a
-- ListenGlobal link, clicks, keys, characters, a drag onto a drop target, a function
-- defined by a link's own text, and the frame at which each input arrives.
-- args: @ROOT@/traffic.ui --input @ROOT@/traffic.input
-- ticks: 6

local function check(cond, text)
    if not cond then error(text, 2) end
end

local function same(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

-- The design was loaded (and its script run) before this file.
check(log ~= nil, "traffic.lua did not run on OnLoad")
local loads = {}
for _, line in ipairs(log) do
    if line:find(" OnLoad$") then loads[#loads + 1] = line end
end
same(table.concat(loads, "|"), "All button OnLoad|Second button OnLoad", "OnLoad answers")

-- Input-driven lines, in order (the fallbacks' other messages left out).
local keep = {Down = 1, DownTwice = 1, Up = 1, Key = 1, Char = 1, SysDown = 1, Drag = 1,
              Dragging = 1, Dragged = 1, Drop = 1, DropFrom = 1, FromText = 1}
local function traffic()
    local lines = {}
    for _, line in ipairs(log) do
        local tag, rest = line:match("^(%S+) (.*)$")
        if keep[tag] or (tag == "Second" and rest:find("Click")) then
            lines[#lines + 1] = line
        end
    end
    return lines
end

local expected = {
    -- frame 1: the first object's link, then the second object, then the announcement.
    "Down button OnLClickDown 50 40",
    "Second button OnLClickDown",
    "SysDown Root OnSysLClickDown 50 40",
    "Up button OnLClickUp 50 40",
    "Second button OnLClickUp",
    -- frame 2: keys and characters go to the window that has the capture.
    "Key button OnKeyDown 29",
    "Char button OnChar 97",
    -- frame 3: press on the draggable window and move: the drag starts.
    "SysDown Root OnSysLClickDown 200 40",
    "Drag dragger OnDrag 205 45",
    "Dragging dragger OnDragging 205 45",
    -- frame 4: move onto the target and release: drop, then the end of the drag.
    "Dragging dragger OnDragging 200 120",
    "Drop target OnDrop 200 120",
    "DropFrom target OnDrop dragger",
    "Dragged dragger OnDragged 200 120",
    -- frame 5: a function defined by the link's own text.
    "FromText scripted OnLClickDown",
    "SysDown Root OnSysLClickDown 50 120",
}
-- Lines expected once frame n has been processed (its input arrives just before it).
local countAfter = {[0] = 0, 5, 7, 10, 14, 16, 16}

local frames = 0
local before = #traffic()
same(before, 0, "input lines before the first frame")

function OnPlayerFrame(n)
    frames = frames + 1
    same(n, frames, "frame number")
    same(#traffic(), countAfter[n], "input lines after frame " .. n)
end

function OnPlayerExit()
    same(frames, 6, "frames processed")
    local got = traffic()
    for i = 1, math.max(#got, #expected) do
        same(got[i], expected[i], "line " .. i)
    end
    print("ok lualogic_test")
end
