-- Windows and render objects from a script in a running engine: the tree, fields,
-- geometry, the render list, and windows and render objects that go away between frames.

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local function fails(fn, pattern, what)
    local ok, message = pcall(fn)
    if ok then error(what .. ": no error", 2) end
    if pattern and not string.find(tostring(message), pattern, 1, true) then
        error(what .. ": unexpected error " .. tostring(message), 2)
    end
end

local mgr = CYOXWindowMgr:Instance()
eq(mgr, CYOXWindowMgr:Instance(), "Instance")
local root = mgr:GetRoot()
if not root then
    root = CYOXWindow:new()
    root:SetName("Root")
    mgr:SetRoot(root)
end

-- Tree and fields.
local panel = CYOXWindow:new()
panel:SetName("panel")
panel:SetClassName("Panel")
eq(root:AddChild(panel), true, "AddChild")
local button = CYOXWindow:new()
button:SetName("button")
panel:AddChild(button)
eq(root:GetYOXWindow("panel:button"), button, "GetYOXWindow")
eq(button:GetLongName(), "panel:button", "GetLongName")
eq(button:GetParent(), panel, "GetParent")
eq(panel:GetChildCount(), 1, "GetChildCount")
eq(CYOXWindow:FromHandle(button:GetWindowHandle()), button, "FromHandle")
eq(panel:GetClassName(), "Panel", "GetClassName")
button:SetAddData(-1)
eq(button:GetAddData(), 4294967295, "SetAddData(-1)")

-- Geometry: a new window is 50 x 50 at (20, 20) in its parent.
eq(button:GetWidth(), 50, "GetWidth")
eq(button:GetPos().x, 20, "GetPos")
button:SetPos(YOXPoint(5, 6))
local p = button:GetPos()
eq(p.x .. "," .. p.y, "5,6", "SetPos")
eq(button:GetScreenPos().x - panel:GetScreenPos().x, 5, "GetScreenPos")
button:SetWidth(30)
eq(button:GetRect():Width(), 30, "SetWidth")

-- Status bits and state.
button:SetBit(STATUS_IsActive)
eq(button:IsBitSet(STATUS_IsActive), true, "SetBit")
button:SetState(2, 1)
eq(button:GetState(), 2, "SetState")
button:Hide()
eq(button:IsVisible(), false, "Hide")
button:Show()

-- Attributes.
local nameRef = button:GetAttributeNameRef("CYOXWindow:Attribute:name")
eq(nameRef, 2, "GetAttributeNameRef")
button:SetAttribute(nameRef, "button2")
eq(button:GetName(), "button2", "SetAttribute")
button:SetName("button")

-- The render list: an object the script makes goes to a window.
local ro
for _, name in ipairs({"Rectangle", "Line", "LuaLogic", "Picture", "Frame"}) do
    ro = IRender:CreateRender(name)
    if ro then break end
end
if not ro then error("no render-object class can be created") end
eq(IRender:CreateRender("NoSuchClass"), nil, "CreateRender of an unknown class")
ro:SetName("body")
eq(button:AddRender(ro), true, "AddRender")
eq(button:AddRender(ro), false, "AddRender twice")
eq(button:GetRender("body"), ro, "GetRender")
eq(button:GetRenderByIndex(0), ro, "GetRenderByIndex")
eq(#button:GetRenderList(), 1, "GetRenderList")
eq(ro:GetOwner(), button, "GetOwner")
ro.nLayer = 2
eq(ro.nLayer, 2, "nLayer")
local copy = ro:Clone()
eq(copy:GetName(), "body", "Clone")
eq(copy:GetOwner(), nil, "a clone has no owner")
button:AddRender(copy)
eq(button:DelRender(copy), true, "DelRender")
fails(function() return copy:GetName() end, "deleted", "a deleted render object")

-- Wrong types fail the way tolua++ reports them.
fails(function() button:SetPos("x", 1) end, "error in function 'SetPos'", "SetPos('x')")
fails(function() button:AddChild(5) end, "error in function 'AddChild'", "AddChild(5)")

-- Windows and render objects that go away: a deleted window still answers until the
-- next frame flushes it; then the script's handles are dead, never freed memory.
local doomed = CYOXWindow:new()
doomed:SetName("doomed")
panel:AddChild(doomed)
local doomedRo = IRender:CreateRender(ro:GetID())
doomed:AddRender(doomedRo)
local handle = doomed:GetWindowHandle()
local doomedCfg = doomed:GetCfg()
doomedCfg:SetInt("nLives", -1, 7)
eq(doomedCfg:GetInt("nLives"), 7, "window store before the flush")
local list = WndArray:new_local()
list:push(doomed)

local deletedAt = nil
local checked = false

function OnPlayerFrame(n)
    if n == 1 then
        doomed:Delete()
        eq(doomed:IsDeleted(), true, "IsDeleted")
        eq(panel:GetChild("doomed"), nil, "unlinked")
        deletedAt = n
    elseif deletedAt and not checked then
        eq(CYOXWindow:FromHandle(handle), nil, "stale handle")
        eq(list:get(0), nil, "WndArray entry of a flushed window")
        fails(function() return doomedRo:GetName() end, nil, "render object of a flushed window")
        fails(function() return doomed:GetName() end, nil, "flushed window")
        fails(function() return doomedCfg:GetInt("nLives") end, nil, "store of a flushed window")
        checked = true
    end
end

function OnPlayerExit()
    if not checked then error("the player ran too few frames for the flush check") end
    eq(root:GetChild("panel"), panel, "the tree survives the frames")
    print("ok bind_core_window_test")
end
