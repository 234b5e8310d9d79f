-- XMLLuaLogic built by a script: the event table is read when the window joins the tree,
-- its functions answer "OnLoad", a click routed through --input and a message booked on
-- the window manager (global="1"); events whose "call" is too short are ignored.
-- args: --input @ROOT@/xmllogic.input
-- ticks: 2

local function same(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

local f = io.open("events.xml", "w")
f:write([[
<GameLogic>
  <Event name="OnLoad" call="Loaded"/>
  <Event name="OnLClickDown" call="Pressed"/>
  <Event name="OnPing" call="Pinged" global="1"/>
  <Event name="OnLClickUp" call="abc"/>
</GameLogic>
]])
f:close()

local seen = {}
local function record(w, name, msg)
    local extra = ""
    if name == "OnLClickDown" then
        local x = msg:int(0)
        local y = msg:int(0)
        extra = " " .. x .. "," .. y
    end
    seen[#seen + 1] = w:GetName() .. " " .. name .. extra
end
Loaded, Pressed, Pinged = record, record, record
function abc() seen[#seen + 1] = "too short a name, never called" end

local root = CYOXWindow:new()
root:SetName("root")
CYOXWindowMgr:Instance():SetRoot(root)
root:SetPos(0, 0)
root:SetWidth(200)
root:SetHeight(200)

local w = CYOXWindow:new()
w:SetName("xml")
local ro = IRender:CreateRender("XMLLuaLogic")
assert(w:AddRender(ro), "AddRender")
ro:SetAttribute(ro:GetAttributeNameRef("XMLLuaLogic:strXMLFile"), "events.xml")
assert(root:AddChild(w), "AddChild")  -- 50 x 50 at (20, 20): clicks at (30, 30) hit it
same(seen[1], "xml OnLoad", "OnLoad")

CYOXWindowMgr:Instance():ProcessMessage("OnPing", CYOXMessage:new_local(), nil)
same(seen[2], "xml OnPing", "booked message")

function OnPlayerFrame(n)
    if n == 1 then
        same(seen[3], "xml OnLClickDown 30,30", "click from the input file")
        same(#seen, 3, "lines after frame 1")
    end
end

function OnPlayerExit()
    same(#seen, 3, "lines at exit")
    print("ok xmllogic_test")
end
