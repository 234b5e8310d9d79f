-- Logic components through the player: a click starts a tween whose positions follow the
-- easing equation frame by frame and end on the final value; an array lays out its
-- children; a timer started at load sends its message three times; a resize follows a
-- child. The click comes from the input file.
-- ticks: 16
-- args: --input @ROOT@/logic_components.input

dofile("logic_support.lua")
local eq, near = logic.eq, logic.near

local stage = logic.root(320, 240)
local panel = logic.window(stage, "panel", 100, 100, 80, 40, {
    {"TweenLogic", {
        ["Tween:TriggerEvent"] = "OnLClickDown",
        ["Tween:EraseType"] = tween.QUAD,
        ["Tween:EraseFunc"] = 2,  -- in and out
        ["Tween:InitTime"] = 10,
        ["Tween:Property0:IsValid"] = "true",
        ["Tween:Property0:NotReset"] = "true",
        ["Tween:Property0:attribute"] = "CYOXWindow:Hot:HotPosX",
        ["Tween:Property0:finalValue"] = 150,
    }},
    logic.observer("panel", {"OnTweenBegin", "OnTweeOne", "OnTweenEnd"}),
})

local list = logic.window(stage, "list", 0, 200, 320, 40, {
    {"ArrayLogic", {["Array:mode"] = 0, ["Array:FixWidth"] = 30, ["Array:MarginX"] = 5,
                    ["Array:FrameMargin:left"] = 2}},
})
for i = 1, 4 do logic.window(list, "item" .. i, nil, nil, 30, 30) end

logic.window(stage, "ticker", 0, 0, 10, 10, {
    {"TimerLogic", {["TimerLogic:TriggerMsg"] = "OnLoad", ["TimerLogic:TransMsg"] = "OnTick",
                    ["TimerLogic:Interval"] = 66, ["TimerLogic:Count"] = 3}},
    logic.observer("ticker", {"OnTick"}),
})

local box = logic.window(stage, "box", 200, 0, 100, 10, {
    {"ResizeLogic", {["Resize:ExtRect:top"] = 3, ["Resize:ExtRect:bottom"] = 4}},
})
local inner = logic.window(box, "inner", 0, 0, 20, 30)

logic.show(stage)

-- Each added item arranged the list: 2, 37, 72, 107.
for i = 1, 4 do
    eq(list:GetChild("item" .. i):GetPos().x, 2 + (i - 1) * 35, "array position of item" .. i)
end
eq(box:GetHeight(), 37, "sized to the child when it was added")

local function panelX()
    return tonumber(panel:GetAttribute(panel:GetAttributeNameRef("CYOXWindow:Hot:HotPosX")))
end
local x0 = panelX()

-- The click is delivered before frame 2: that frame is step 0 of the tween.
function OnPlayerFrame(n)
    if n == 1 then
        eq(panelX(), x0, "before the click")
        -- A drawn frame renewed the resize budget.
        inner:SetHeight(50)
        eq(box:GetHeight(), 57, "resized to the grown child")
    elseif n >= 2 and n <= 11 then
        local want = x0 + tween.easeInOut(tween.QUAD, n - 2, 0, 150, 10)
        near(panelX(), want, 1, "tween position at frame " .. n)
    elseif n >= 12 then
        eq(panelX(), x0 + 150, "final position at frame " .. n)
    end
end

function OnPlayerExit()
    eq(logic.count("panel:OnTweenBegin"), 1, "OnTweenBegin")
    eq(logic.count("panel:OnTweeOne"), 1, "OnTweeOne")
    eq(logic.count("panel:OnTweenEnd"), 1, "OnTweenEnd")
    eq(logic.count("ticker:OnTick"), 3, "timer messages")
    print("ok logic_components_test")
end
