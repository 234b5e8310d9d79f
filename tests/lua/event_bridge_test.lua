-- Attribute events and message bridges through the player with timed input: clicks on a
-- button are bridged to its panel as "OnPressed"; the panel's event logic counts them while
-- the count is below 3 (a condition) and forwards "OnCounted" to the window manager's
-- listeners; a MiniLogic copies the count into a label; a bridge that leads back to its own
-- window ends. The records are read from their stored forms.
-- ticks: 8
-- args: --input @ROOT@/event_bridge.input

dofile("logic_support.lua")
local eq = logic.eq

local stage = logic.root(320, 240)
local panel = logic.window(stage, "panel", 0, 0, 320, 240)
local label = logic.window(panel, "label", 200, 10, 50, 20)

-- Engine strings in an archive: the script "string" of the text and its terminator.
local function str(m, s) m:string(s .. "\0") end

-- The panel's EventLogic, loaded from its stored form: one event "OnPressed" with a
-- condition (the panel's addData below 3) and a setter (IncrementSelf of addData by 1 that
-- forwards "OnCounted" to the window manager's listeners).
local events = IRender:CreateRender("EventLogic")
panel:AddRender(events)
local msg = CYOXMessage:new_local()
msg:int(1)
str(msg, "OnPressed")
msg:int(1)  -- setters
str(msg, "") str(msg, "") str(msg, "CYOXWindow:Attribute:addData") str(msg, "1")
msg:int(0) msg:int(3) msg:int(0) str(msg, "OnCounted") str(msg, "") msg:uint32(1)
msg:int(0)  -- getters
msg:int(1)  -- conditions
msg:sint8(0) msg:sint8(0) msg:sint8(0) msg:sint8(0) msg:int(0)
str(msg, "") str(msg, "") str(msg, "CYOXWindow:Attribute:addData") msg:int(0) str(msg, "3")
msg:int(0)  -- IsOnlyExcuteOnce
str(msg, "")  -- strSave
msg:setMode(SM_READ)
eq(events:Serial(msg), true, "EventLogic record read")
panel:SetAttribute(panel:GetAttributeNameRef("CYOXWindow:Attribute:addData"), "0")

-- The button's bridge: "OnLClickDown" to the parent as "OnPressed", the button as sender.
local button = logic.window(panel, "button", 10, 10, 60, 30)
local bridge = IRender:CreateRender("BridgeMessage")
button:AddRender(bridge)
local link = CYOXMessage:new_local()
link:int(1)
link:int(0) str(link, "") str(link, "OnLClickDown") str(link, "OnPressed") link:uint32(2)
link:setMode(SM_READ)
eq(bridge:Serial(link), true, "BridgeMessage record read")
button:ProcMessage("OnLoad")  -- registers the forwarder

-- MiniLogic on the panel: on "OnPressed" the label's addString becomes the panel's count.
local mini = IRender:CreateRender("MiniLogic")
panel:AddRender(mini)
local items = CYOXMessage:new_local()
items:int(1)
str(items, "OnPressed")
items:int(1)
str(items, "label") str(items, "") str(items, "CYOXWindow:Attribute:addString")
str(items, "CYOXWindow:Attribute:addData")
items:int(2) items:int(1) items:int(0)  -- Child, "Attribute", parameter 0
items:int(0)  -- ListenGlobal
items:setMode(SM_READ)
eq(mini:Serial(items), true, "MiniLogic record read")
panel:ProcMessage("OnLoad")

-- A listener of "OnCounted" on the window manager.
local listener = logic.window(stage, "listener", 0, 0, 1, 1, {
    logic.observer("listener", {"OnCounted"}),
})
CYOXWindowMgr:Instance():BookMessage(listener, "OnCounted")

-- A bridge back to its own window under the same name ends after one forward.
local loop = logic.window(stage, "loop", 300, 200, 10, 10, {
    logic.observer("loop", {"Echo"}),
})
local echo = IRender:CreateRender("BridgeMessage")
loop:AddRender(echo)
local e = CYOXMessage:new_local()
e:int(1)
e:int(3) str(e, "") str(e, "Echo") str(e, "Echo") e:uint32(0)
e:setMode(SM_READ)
eq(echo:Serial(e), true, "echo record read")
loop:ProcMessage("OnLoad")

logic.show(stage)

local function count()
    return panel:GetAttribute(panel:GetAttributeNameRef("CYOXWindow:Attribute:addData"))
end
local function labelText()
    return label:GetAttribute(label:GetAttributeNameRef("CYOXWindow:Attribute:addString"))
end

function OnPlayerFrame(n)
    if n == 2 then
        eq(count(), "1", "one click counted")
        eq(labelText(), "1", "label after one click")
        loop:ProcMessage("Echo")
    end
end

function OnPlayerExit()
    -- Five clicks; the condition stops counting at 3.
    eq(count(), "3", "count at the end")
    eq(labelText(), "3", "label at the end")
    eq(logic.count("listener:OnCounted"), 3, "forwarded to the listener")
    eq(logic.count("loop:Echo"), 2, "the echo and its single forward")
    print("ok event_bridge_test")
end
