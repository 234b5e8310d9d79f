-- Timers seen from a script on the player's virtual clock (33 ms frames): the frames at
-- which a timer fires and ends, the message it carries (its handle in the system data
-- word), counts as unsigned numbers, a timer killed by its own handler, a sub-timer that
-- takes over, and an end handler that re-arms its timer with YOXAPI_SetTimer1.
-- ticks: 12

local function same(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

local frame = 0
local fired = {}  -- "frame name message-name arg"
local timers = CYOXTimerSystem:Instance()
local handles = {}

function TimerHandler(w, name, msg, sender)
    if name == "OnLoad" then return end
    local arg = "-"
    if msg:getMsgSize() >= 4 then arg = tostring(msg:int(0)) end
    fired[#fired + 1] = table.concat({frame + 1, w:GetName(), name, arg}, " ")
    same(sender, w, "sender of " .. name)
    if name == "OnSelfKill" then
        same(msg:getSystemData(), handles.selfKill, "system data word")
        timers:KillTimer(msg:getSystemData())
    elseif name == "OnTimerEnd" and w:GetName() == "again" and not handles.rearmed then
        handles.rearmed = true
        YOXAPI_SetTimer1(handles.again, 66, 2)
    end
end

local root = CYOXWindow:new()
root:SetName("root")
CYOXWindowMgr:Instance():SetRoot(root)
local function window(name)
    local w = CYOXWindow:new()
    w:SetName(name)
    local ro = IRender:CreateRender("LuaLogic")
    assert(w:AddRender(ro), "AddRender")
    ro:SetAttribute(ro:GetAttributeNameRef("LuaLogic:callback"), "TimerHandler")
    assert(root:AddChild(w), "AddChild")
    return w
end

local main = window("main")
local msg = CYOXMessage:new()
msg:int(42)
-- Interval 100, three firings, first at once: frames 1, 4 and 7.
handles.main = YOXAPI_SetTimer(main, "OnTick", 100, 3, 0, msg)
msg:delete()
same(timers:GetTimerLeftCount(handles.main), 3, "count before the first tick")
same(timers:IsTimerEnd(handles.main), false, "IsTimerEnd before")

-- Without end: the count shows as an unsigned number.
local endless = window("endless")
handles.endless = timers:SetTimer(endless, "OnForever", 1000, -1, 1000)
same(timers:GetTimerLeftCount(handles.endless), 4294967295, "endless count")

-- Killed by its own handler at its first firing (frame 2).
local selfKill = window("selfkill")
handles.selfKill = YOXAPI_SetTimer(selfKill, "OnSelfKill", 50, 5, 66)

-- A sub-timer that takes over when its parent ends at frame 1.
local chain = window("chain")
handles.parent = timers:SetTimer(chain, "OnParent", 10, 1, 0)
handles.sub = timers:AddSubTimer(handles.parent, chain, "OnSub", 33, 1, 0)
same(timers:AddSubTimer(12345, chain, "OnSub", 1, 1, 0), 0, "sub-timer of a bad handle")

-- Ends at frame 1; its end handler re-arms it for two more firings, 66 ms apart.
local again = window("again")
handles.again = YOXAPI_SetTimer(again, "OnAgain", 10, 1, 0)

local expected = {
    "1 main OnTick 42",
    "1 chain OnParent -",
    "1 chain OnTimerEnd -",
    "1 again OnAgain -",
    "1 again OnTimerEnd -",
    "2 selfkill OnSelfKill -",
    "2 chain OnSub -",
    "2 chain OnTimerEnd -",
    "3 again OnAgain -",
    "4 main OnTick 42",
    "5 again OnAgain -",
    "5 again OnTimerEnd -",
    "7 main OnTick 42",
    "7 main OnTimerEnd 42",
}

function OnPlayerFrame(n)
    frame = n
    if n == 1 then
        same(timers:GetTriggeredCount(handles.main), 1, "triggered after frame 1")
        same(timers:GetTimerLeftCount(handles.main), 2, "left after frame 1")
        same(timers:GetTimerLeftCount(handles.parent), 0, "ended parent")
    elseif n == 2 then
        same(timers:IsTimerEnd(handles.selfKill), true, "killed by its handler")
        same(timers:GetTriggeredCount(handles.selfKill), 0, "stale handle")
    elseif n == 7 then
        same(timers:IsTimerEnd(handles.main), true, "main ended")
    end
end

function OnPlayerExit()
    if #fired ~= #expected then print(table.concat(fired, "\n")) end
    same(#fired, #expected, "firings")
    for i, line in ipairs(expected) do same(fired[i], line, "firing " .. i) end
    same(timers:GetTriggeredCount(handles.endless), 0, "endless not fired yet")
    same(timers:GetTimerLeftCount(handles.endless), 4294967295, "endless count at exit")
    print("ok timer_test")
end
