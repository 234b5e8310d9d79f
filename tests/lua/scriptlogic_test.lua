-- A LuaLogic built by a script: its fallback function set through the attribute table,
-- its script file run when "strLuaFile" is set, "OnLoad" answered when the window joins
-- the tree, messages sent from Lua delivered with (window, name, message, sender), a
-- message the script made itself still usable after the call, and a function that
-- deletes its own window while the message is delivered.

local function same(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

local seen = {}
function Fallback(w, name, msg, sender)
    local arg = msg and msg:getMsgSize() > 0 and msg:int(0) or "-"
    seen[#seen + 1] = table.concat({w:GetName(), name, tostring(arg),
                                    sender and sender:GetName() or "nil"}, " ")
    if name == "OnKill" then w:Delete() end
end

local f = io.open("logic_file.lua", "w")
f:write("fileRuns = (fileRuns or 0) + 1\n")
f:close()

local root = CYOXWindow:new()
root:SetName("root")
CYOXWindowMgr:Instance():SetRoot(root)

local w = CYOXWindow:new()
w:SetName("w")
local ro = IRender:CreateRender("LuaLogic")
assert(w:AddRender(ro), "AddRender")
ro:SetAttribute(ro:GetAttributeNameRef("LuaLogic:callback"), "Fallback")
same(ro:GetAttribute(ro:GetAttributeNameRef("LuaLogic:callback")), "Fallback", "callback")
ro:SetAttribute(ro:GetAttributeNameRef("LuaLogic:strLuaFile"), "logic_file.lua")
same(fileRuns, 1, "runs of the script file after setting strLuaFile")

-- Joining the tree sends "OnLoad": the hook is installed and the fallback answers it.
assert(root:AddChild(w), "AddChild")
same(fileRuns, 1, "an unchanged file does not run again on OnLoad")
same(seen[1], "w OnLoad - w", "OnLoad")

local msg = CYOXMessage:new()
msg:int(7)
w:ProcMessage("OnPing", msg, root)
same(seen[2], "w OnPing 7 root", "a message sent from Lua")
same(msg:getMsgSize(), 4, "the script's own message after the call")
msg:delete()

-- The function deletes its window while the message is delivered.
local handle = w:GetWindowHandle()
w:ProcMessage("OnKill", CYOXMessage:new_local(), nil)
same(seen[3], "w OnKill - nil", "the deleting call")
same(w:IsDeleted(), true, "window deleted")
-- "OnDelete" reached the fallback during the deletion.
same(seen[4], "w OnDelete - w", "OnDelete")

function OnPlayerFrame(n)
    if n == 1 then
        same(CYOXWindow:FromHandle(handle), nil, "the handle after the flush")
        same(#seen, 4, "nothing after the deletion")
    end
end

function OnPlayerExit()
    print("ok scriptlogic_test")
end
