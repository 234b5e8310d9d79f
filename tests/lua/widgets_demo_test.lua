-- A design built by the script: a scrolling list moved by clicks and a drag on its scroll
-- bar (timed input), a progress bar filling frame by frame and a particle effect.
-- ticks: 12
-- args: --input @ROOT@/widgets_demo.input
local mgr = CYOXWindowMgr:Instance()
local root = mgr:GetRoot()
if not root then
    root = CYOXWindow:new()
    root:SetName("root")
    root:SetWidth(320)
    root:SetHeight(160)
    mgr:SetRoot(root)
end
local function set(ro, path, text) ro:SetAttribute(ro:GetAttributeNameRef(path, -1), text) end
local function window(parent, name, x, y, w, h)
    local win = CYOXWindow:new()
    win:SetName(name)
    parent:AddChild(win)
    win:SetPos(YOXPoint(x, y))
    win:SetWidth(w)
    win:SetHeight(h)
    return win
end
local function add(win, class)
    local ro = IRender:CreateRender(class)
    win:AddRender(ro)
    return ro
end
local back = add(root, "Rectangle")
set(back, "Rect:IsFill", "1")

list = window(root, "list", 10, 10, 140, 100)
list:SetBit(STATUS_IsClipChildren)
rows = {}
for i = 1, 12 do
    local row = window(list, "row" .. i, 0, (i - 1) * 20, 120, 18)
    local pic = add(row, "Picture")
    set(pic, "Picture:Sprite:file", "widgets_row.png")
    rows[i] = row
end
bar = add(list, "VertScrollBar")
set(bar, "VertScrollBar:Base:BlendMode", "1")
set(bar, "VertScrollBar:Top:file", "widgets_arrow.png")
set(bar, "VertScrollBar:Bottom:file", "widgets_arrow.png")
set(bar, "VertScrollBar:VerThumbFile:file", "widgets_thumb.png")
set(bar, "VertScrollBar:ScrollInfo:Max", "140")

local pw = window(root, "progress", 10, 130, 200, 16)
progress = add(pw, "ProgressControl")
set(progress, "ProgressControl:Sprite:file", "widgets_step.png")

local fxw = window(root, "fx", 200, 20, 100, 100)
fx = add(fxw, "Particle")
set(fx, "Particle:psiFile", "widgets_burst.psi")
set(fx, "Particle:Sprite:file", "widgets_spark.png")
set(fx, "Particle:Base:BlendMode", "1")
fxw:ProcMessage("OnFireParticle", CYOXMessage:new_local(), fxw)

function OnPlayerFrame(n)
    set(progress, "ProgressControl:nCurrentProgress", tostring(math.min(100, n * 5)))
    local pos = tonumber(bar:GetAttribute(bar:GetAttributeNameRef("VertScrollBar:ScrollInfo:Pos", -1)))
    for i, row in ipairs(rows) do row:SetPos(YOXPoint(0, (i - 1) * 20 - pos)) end
end
local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end
function OnPlayerExit()
    local function attr(ro, path) return ro:GetAttribute(ro:GetAttributeNameRef(path, -1)) end
    eq(attr(progress, "ProgressControl:nCurrentProgress"), "60", "progress after 12 frames")
    -- The track click puts the thumb's lower edge on the pointer; the drag ends at Max.
    eq(attr(bar, "VertScrollBar:ScrollInfo:Pos"), "140", "scroll position")
    eq(rows[1]:GetPos().y, -140, "the list moved with the bar")
    eq(attr(fx, "Particle:IsLoaded"), "true", "the particle file was loaded")
    print("ok widgets_demo_test")
end
