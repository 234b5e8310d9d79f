-- Scroll bars, progress bars, animations and particles seen from scripts: objects made by
-- class name, their properties as attributes, and a message that moves a scroll bar.
-- ticks: 4

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

local function attr(ro, path)
    return ro:GetAttribute(ro:GetAttributeNameRef(path, -1))
end
local function set(ro, path, text)
    ro:SetAttribute(ro:GetAttributeNameRef(path, -1), text)
end

local w = CYOXWindow:new()
local bar = IRender:CreateRender("HorzScrollBar")
eq(bar:GetID(), "HorzScrollBar", "GetID")
eq(w:AddRender(bar), true, "AddRender")
eq(attr(bar, "HorzScrollBar:ScrollInfo:Max"), "100", "default Max")
set(bar, "HorzScrollBar:ScrollInfo:Max", "40")

-- "OnSetScrollPosition" moves the bar, kept within Min..Max.
local m = CYOXMessage:new_local()
m:int(75)
m:setMode(SM_READ)
w:ProcMessage("OnSetScrollPosition", m, w)
eq(attr(bar, "HorzScrollBar:ScrollInfo:Pos"), "40", "Pos kept within Min..Max")
local again = CYOXMessage:new_local()
again:int(-3)
again:setMode(SM_READ)
w:ProcMessage("OnSetScrollPosition", again, w)
eq(attr(bar, "HorzScrollBar:ScrollInfo:Pos"), "0", "Pos kept at Min")

local progress = IRender:CreateRender("ProgressControl")
eq(w:AddRender(progress), true, "AddRender progress")
eq(attr(progress, "ProgressControl:mode"), "2", "default mode (JionX)")
set(progress, "ProgressControl:nCurrentProgress", "25")
eq(attr(progress, "ProgressControl:nCurrentProgress"), "25", "progress value")

for _, name in ipairs({"Frame", "FrameHorz", "FrameVert", "Link", "VertScrollBar", "Window",
                       "Context", "UserRender", "Particle", "Animate", "EffectLogic"}) do
    local ro = IRender:CreateRender(name)
    if not ro then error("cannot create " .. name) end
    eq(ro:GetID(), name, "class of " .. name)
    w:AddRender(ro)
end

local fx = w:GetRenderByIndex(10)
eq(fx:GetID(), "Particle", "the particle object")
set(fx, "Particle:Info:nEmission", "120")
eq(attr(fx, "Particle:Info:nEmission"), "120", "emission rate")
eq(attr(fx, "Particle:IsMoveParticle"), "true", "IsMoveParticle")

w:Delete()
print("ok widgets_test")
