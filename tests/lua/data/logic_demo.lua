-- A small design driven by logic components only: dragging the knob of a slider to the end
-- of its track starts a tween that slides the orange panel to the right (the knob's bridge
-- forwards "OnSliderEnd" to the panel as "Slide"); the list of coloured rows below scrolls
-- when dragged and keeps moving after a flick. Run it with logic_demo.input:
--
--   yoxplayer --headless --ticks 14 --script logic_demo.lua --input logic_demo.input \
--             --screenshot early.png
--
-- and again with --ticks 40 for the later moment.

dofile("logic_support.lua")

local function fill(r, g, b)
    return {"Rectangle", {["Rect:IsFill"] = "true", ["Rect:FillColor:red"] = r,
                          ["Rect:FillColor:green"] = g, ["Rect:FillColor:blue"] = b}}
end

demo = {}
local stage = logic.root(320, 480)
stage:SetName("stage")
logic.add(stage, "Rectangle", {["Rect:IsFill"] = "true", ["Rect:FillColor:red"] = 24,
                               ["Rect:FillColor:green"] = 28, ["Rect:FillColor:blue"] = 36})

demo.track = logic.window(stage, "track", 20, 20, 280, 30, {fill(70, 76, 90)})
demo.knob = logic.window(demo.track, "knob", 0, 0, 30, 30, {
    fill(80, 160, 255),
    {"SliderLogic", {["Slider:MinSlider:x"] = 40}},
    {"BridgeMessage", {}},
})
local link = CYOXMessage:new_local()
link:int(1)
link:int(0) link:string("stage:panel\0") link:string("OnSliderEnd\0") link:string("Slide\0")
link:uint32(0)
link:setMode(SM_READ)
demo.knob:GetRender("BridgeMessage"):Serial(link)
demo.knob:ProcMessage("OnLoad")

demo.panel = logic.window(stage, "panel", 20, 70, 120, 60, {
    fill(255, 150, 40),
    {"TweenLogic", {
        ["Tween:TriggerEvent"] = "Slide",
        ["Tween:EraseType"] = tween.BACK,
        ["Tween:EraseFunc"] = 1,
        ["Tween:InitTime"] = 15,
        ["Tween:Property0:IsValid"] = "true",
        ["Tween:Property0:NotReset"] = "true",
        ["Tween:Property0:attribute"] = "CYOXWindow:Hot:HotPosX",
        ["Tween:Property0:finalValue"] = 160,
    }},
})

demo.list = logic.window(stage, "list", 20, 150, 280, 310, {
    fill(40, 44, 52),
    {"DraggingLogic", {["Dragging:PageScrollLen"] = 240}},
})
demo.list:SetBit(STATUS_IsClipChildren)
for i = 0, 29 do
    local shade = (i % 2 == 0) and 200 or 140
    logic.window(demo.list, "row" .. i, 0, i * 40, 280, 38,
                 {fill(shade - 100, shade - 40 + (i * 3) % 50, shade)})
end

logic.show(stage)
