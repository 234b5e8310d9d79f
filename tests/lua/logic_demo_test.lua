-- The logic demo design through the player: the slider's release starts the panel's tween
-- through a bridge, and the flicked list keeps scrolling after the release.
-- ticks: 40
-- args: --input @ROOT@/logic_demo.input

dofile("logic_demo.lua")
local eq = logic.eq

local panelX0 = demo.panel:GetPos().x
local seen = {}
function OnPlayerFrame(n)
    seen[n] = {panel = demo.panel:GetPos().x, list = demo.list:GetExtY(),
               knob = demo.knob:GetPos().x}
end

function OnPlayerExit()
    eq(seen[6].knob, 250, "knob at the end of the track while dragged")
    eq(seen[7].panel, panelX0, "panel still before the release frame ends")
    eq(seen[10].panel > panelX0, true, "panel sliding after the release")
    eq(seen[30].panel, panelX0 + 160, "panel at its final place")
    eq(seen[19].list, -79, "list dragged with the pointer")
    eq(seen[21].list < seen[20].list, true, "list moving after the release")
    eq(seen[40].list, -79 - 240, "list moved on by a page")
    print("ok logic_demo_test")
end
