-- Helpers of the logic-component tests: a root window at (0, 0), windows at given places,
-- render objects made by type name with their properties set by path, and a record of the
-- messages windows receive (through a LuaLogic fallback function).

logic = {}
logic.seen = {}

function logic.eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

function logic.near(got, want, tolerance, what)
    if math.abs(got - want) > tolerance then
        error(string.format("%s: expected %s (within %s), got %s", what, tostring(want),
                            tostring(tolerance), tostring(got)), 2)
    end
end

-- A w x h stage at (0, 0), not yet in the tree: build the design in it, then logic.show
-- puts it under the root, which loads every window of it.
function logic.root(w, h)
    local stage = CYOXWindow:new()
    stage:SetName("stage")
    stage:SetWidth(w)
    stage:SetHeight(h)
    stage:SetPos(YOXPoint(0, 0))
    return stage
end

function logic.show(stage)
    local mgr = CYOXWindowMgr:Instance()
    local root = mgr:GetRoot()
    if not root then
        root = CYOXWindow:new()
        root:SetName("Root")
        mgr:SetRoot(root)
    end
    root:SetPos(YOXPoint(0, 0))
    root:SetWidth(stage:GetWidth())
    root:SetHeight(stage:GetHeight())
    root:AddChild(stage)
    root:OnLoad()
    stage:SetPos(YOXPoint(0, 0))
end

-- A window named name of size w x h with the render objects of objects (each {type,
-- {path = value, ...}}), added to parent (which loads it, so the objects see "OnLoad"), then
-- placed at (x, y) unless x is nil.
function logic.window(parent, name, x, y, w, h, objects)
    local win = CYOXWindow:new()
    win:SetName(name)
    win:SetWidth(w)
    win:SetHeight(h)
    for _, o in ipairs(objects or {}) do
        logic.add(win, o[1], o[2])
    end
    parent:AddChild(win)
    if x then win:SetPos(YOXPoint(x, y)) end
    return win
end

-- A render object of type on window, with properties {path = value, ...}.
function logic.add(win, type, props)
    local ro = IRender:CreateRender(type)
    if not ro then error("cannot create " .. type, 2) end
    win:AddRender(ro)
    for path, value in pairs(props or {}) do
        logic.set(ro, path, value)
    end
    return ro
end

function logic.set(ro, path, value)
    local i = ro:GetAttributeNameRef(path, -1)
    if i < 0 then error("no property " .. path, 2) end
    ro:SetAttribute(i, tostring(value))
end

function logic.get(ro, path)
    local i = ro:GetAttributeNameRef(path, -1)
    if i < 0 then error("no property " .. path, 2) end
    return ro:GetAttribute(i)
end

-- An object for logic.window that records every message of the window named name whose
-- name is in names, as "window:name" in logic.seen.
function logic.observer(name, names)
    local wanted = {}
    for _, n in ipairs(names) do wanted[n] = true end
    logic.filters = logic.filters or {}
    logic.filters[name] = wanted
    return {"LuaLogic", {["LuaLogic:callback"] = "LogicObserved"}}
end

function LogicObserved(win, name, msg, sender)
    local wanted = logic.filters[win:GetName()]
    if wanted and wanted[name] then
        logic.seen[#logic.seen + 1] = win:GetName() .. ":" .. name
    end
end

function logic.count(entry)
    local n = 0
    for _, s in ipairs(logic.seen) do
        if s == entry then n = n + 1 end
    end
    return n
end
