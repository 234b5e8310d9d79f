-- The window manager, window dictionaries and the dictionary manager from a script in a
-- running engine.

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

-- Key values and bookings.
eq(mgr:GetKeyValue("bind_core"), "", "a missing key")
mgr:SetKeyValue("bind_core", "1")
eq(mgr:GetKeyValue("bind_core"), "1", "SetKeyValue")
local listener = CYOXWindow:new()
eq(mgr:BookMessage(listener, "OnBindCore"), 1, "BookMessage")
eq(mgr:BookMessage(listener, "OnBindCore"), 0, "BookMessage twice")
eq(mgr:ProcessMessage("OnBindCore", CYOXMessage:new_local(), nil), 0, "ProcessMessage")
eq(mgr:UnBookMessage(listener, "OnBindCore"), 0, "UnBookMessage")

-- The cursor window.
local cursor = CYOXWindow:new()
eq(mgr:SetCursor(cursor), nil, "SetCursor")
eq(mgr:GetCursor(), cursor, "GetCursor")
eq(mgr:SetCursor(nil), cursor, "SetCursor answers the previous one")

-- A design saved and loaded as the root.
local root = CYOXWindow:new()
root:SetName("saved")
local kid = CYOXWindow:new()
kid:SetName("kid")
root:AddChild(kid)
mgr:SetRoot(root)
eq(mgr:Save("bind_core.ui"), true, "Save")
eq(mgr:Load("bind_core.ui"), true, "Load")
eq(mgr:GetRoot():GetName(), "saved", "the loaded root")
eq(mgr:GetRoot():GetChild("kid") ~= nil, true, "the loaded child")
eq(mgr:Load("no_such_design.ui"), false, "Load of a missing file")
local single = CYOXWindow:LoadWindow("bind_core.ui")
eq(single:GetName(), "saved", "LoadWindow")
single:Delete()

-- Dictionaries: templates known by class name, cloned on request.
local holder = CYOXWindow:new()
local template = CYOXWindow:new()
template:SetClassName("Card")
template:SetName("card")
holder:AddChild(template)
eq(holder:SaveChildsToFile("bind_core.cls"), true, "SaveChildsToFile")
local dic = CYOXWindowDic:new()
eq(dic:Load("bind_core.cls"), true, "CYOXWindowDic Load")
eq(dic:GetName(), "bind_core.cls", "CYOXWindowDic GetName")
local card = dic:CloneClass("Card")
eq(card:GetName(), "card", "CloneClass")
eq(dic:CloneClass("Nothing"), nil, "CloneClass of an unknown class")
dic:delete()
local shared = CYOXWindowDicMgr:GetDicByName("bind_core.cls")
eq(shared, CYOXWindowDicMgr:GetDicByName("bind_core.cls"), "GetDicByName loads once")
eq(CYOXWindowDicMgr:CloneClass("bind_core.cls:Card"):GetClassName(), "Card", "CloneClass by text")
fails(function() shared:delete() end, "belongs to the engine", "delete of the manager's dictionary")

function OnPlayerExit()
    eq(mgr:GetRoot():GetName(), "saved", "the root stays")
    print("ok bind_core_manager_test")
end
