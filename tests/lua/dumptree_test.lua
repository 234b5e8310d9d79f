-- --dump-tree writes the window tree at exit in the structure-export format: the design
-- as the scripts left it (one window deleted, one added with a render object).
-- args: @ROOT@/traffic.ui --dump-tree @ROOT@/tree.Txt
-- expect-file: tree.Txt traffic_tree.Txt
-- ticks: 2

local root = CYOXWindowMgr:Instance():GetRoot()
assert(root:GetName() == "Root", "the design is the root")
root:GetChild("target"):Delete()
local added = CYOXWindow:new()
added:SetName("added")
local ro = IRender:CreateRender("LuaLogic")
ro:SetName("late")
assert(added:AddRender(ro), "AddRender")
assert(root:AddChild(added), "AddChild")

function OnPlayerExit()
    print("ok dumptree_test")
end
