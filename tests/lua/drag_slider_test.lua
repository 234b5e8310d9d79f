-- Dragging and sliders through the player with timed input: a vertical list is flicked and
-- keeps moving after the release until its page is used, then reports the end; a knob
-- slides along its track, stays inside it, and snaps to the nearer end on release.
-- ticks: 30
-- args: --input @ROOT@/drag_slider.input

dofile("logic_support.lua")
local eq = logic.eq

local stage = logic.root(320, 320)
-- The list: 100 x 200 at (20, 20), twenty rows of 40 pixels.
local list = logic.window(stage, "list", 20, 20, 100, 200, {
    {"DraggingLogic", {["Dragging:PageScrollLen"] = 150}},
    logic.observer("list", {"OnDraggingMoveEnd"}),
})
for i = 0, 19 do logic.window(list, "row" .. i, 0, i * 40, 100, 40) end

-- The track: 200 x 20 at (100, 260); the knob 20 x 20 at its left.
local track = logic.window(stage, "track", 100, 260, 200, 20)
local knob = logic.window(track, "knob", 0, 0, 20, 20, {
    {"SliderLogic", {["Slider:MinSlider:x"] = 30}},
    logic.observer("knob", {"OnSliderBegin", "OnSliderEnd", "OnSliderReset"}),
})

logic.show(stage)

local offsets = {}
function OnPlayerFrame(n)
    offsets[n] = list:GetExtY()
    if n == 5 then
        -- Dragged by 40 pixels from where the drag started (the move of frame 3).
        eq(offsets[5], -40, "offset before the release")
    end
    if n == 16 then
        eq(knob:GetPos().x, 120, "knob while dragging")
    end
end

function OnPlayerExit()
    -- After the release the offset kept growing, frame after frame, by the flick's speed.
    eq(offsets[6] < offsets[5], true, "still moving in the frame of the release")
    eq(offsets[7] < offsets[6], true, "still moving a frame after the release")
    eq(list:GetExtY(), -190, "moved on by one page length after the drag")
    eq(logic.count("list:OnDraggingMoveEnd"), 1, "move end reported")
    -- Released at 150 of 180: nearer the right end, the knob snapped there.
    eq(knob:GetPos().x, 180, "knob snapped to the end")
    eq(logic.count("knob:OnSliderBegin"), 1, "slider begin")
    eq(logic.count("knob:OnSliderEnd"), 1, "slider end")
    print("ok drag_slider_test")
end
