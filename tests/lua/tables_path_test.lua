-- Configuration tables, path lines and path finding from a script: typed lookups, groups
-- and union fields of a loaded table, a path-line table, and exact A* routes on a small
-- map held in an IYOXAlloc buffer (which the script may free after loading it).

local function same(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

local function write(name, text)
    local f = assert(io.open(name, "wb"))
    f:write(text)
    f:close()
end

-- ---- Tables.
write("items.csv", 'id,name,price,\r\n1,"Sword",2.5,\r\n2,"Shield",10,\r\n3,Axe,1,\r\n')
local tables = CYOXDBCfgSystem:Instance()
tables:CreateIndex(4)
local id = tables:Load("items.csv")
same(id, 0, "first table ID")
local t = tables:GetDBCfgByID(id)
assert(t, "table by ID")
same(tables:GetDBCfgByName("items.csv"), t, "table by name")
same(t:GetName(), "items.csv", "name")
same(t:GetFieldNums(), 3, "fields")
same(t:GetRowNums(), 3, "rows")
same(t:GetIntValue(1, 2), 2, "int")
same(t:GetStringValue(2, 1), "Sword", "text")
same(t:GetFloatValue(3, 1), 2.5, "float")
same(t:GetStringValue(3, 2), "10", "int as text")
same(t:GetStringValue(3, 1), "2.500000", "float as text")
same(t:GetIntValue(2, 3), 0, "unquoted word")
same(t:GetStringValue(9, 9), "", "outside")
same(t:GetFieldIndex("price"), 3, "field index")
same(t:GetFieldIndex("Price"), -1, "field index, other case")
same(t:GetFieldIndex("price", 7), 7, "field index hint")
local rows = t:GroupField(1, "2")
same(rows:size(), 1, "group size")
same(rows:get(0), 2, "group row")
same(t:GroupField(1, "nine"), nil, "missing key")
same(t:UnionFieldIndex(1, 2, 3), 4, "union field")
same(t:GroupField(4, "1Sword2.500000"):get(0), 1, "union group")
same(t:UnionFieldIndex(1, 2, 3), 4, "union field again")
same(tables:Load("items.csv"), id, "loaded once")
same(tables:Load("missing.csv"), 0, "missing file")
same(tables:GetDBCfgByName("missing.csv"), nil, "missing file not registered")
same(tables:GetDBCfgByID(99), nil, "empty slot")

-- ---- Path lines.
local lines = CYOXPathLineMgr:Instance()
same(lines:CreatePathID(), 1, "first path ID")
same(lines:CreatePathID(), 2, "second path ID")
write("paths.csv", 'id,data,a,b,\n7,0,"10|20","30|40",\n')
lines:LoadCfg("paths.csv")
local line = lines:GetPathLine(7)
assert(line, "path 7")
same(line.nPathID, 7, "nPathID")
same(line.vecPt:size(), 2, "points")
same(line.vecPt:get(1).x, 30, "second point x")
same(line.vecPt:get(1).y, 40, "second point y")
local mine = YOXPathLine:new()
mine.nPathID = 8
mine.nAddData = 42
same(lines:AddPathLine(mine), true, "add")
same(lines:AddPathLine(mine), false, "add again")
mine:delete()
same(lines:GetPathLine(8).nAddData, 42, "the manager's line outlives the script's")
lines:LoadCfg("missing.csv")
same(lines:GetPathLine(0), nil, "nothing from a missing file")

-- ---- Path finding: a 10 x 10 map whose column 1 is blocked except at row 5.
local function route(finder)
    local list, out = finder:GetPathList(), {}
    local it = list:begin()
    while it ~= list["end"](list) do
        local p = list:data(it)
        out[#out + 1] = p.x .. "," .. p.y
        it = list:next(it)
    end
    return table.concat(out, " ")
end
local cells = {}
for row = 0, 9 do
    for column = 0, 9 do
        local v = (column == 1 and row ~= 5) and 1 or 0
        cells[#cells + 1] = string.char(v, 0, 0, 0)
    end
end
local map = IYOXAlloc:new()
map:set(table.concat(cells))
local finder = CYOXAStarFinder:new()
same(finder:loadMapFromMemory(map, 10, 10, 0), true, "load map")
same(finder:loadMapFromMemory(map, 11, 10, 0), false, "map larger than the buffer")
same(finder:loadMapFromMemory(map, 10, 10, 0), true, "load map again")
map:destroy()
finder:setStart(0, 0)
finder:setGoal(2, 0)
same(finder:find(false), true, "detour")
same(route(finder), "0,0 0,1 0,2 0,3 0,4 0,5 1,5 2,5 2,4 2,3 2,2 2,1 2,0", "detour route")
same(finder:find(false), true, "again")
same(route(finder), "0,0 0,1 0,2 0,3 0,4 0,5 1,5 2,5 2,4 2,3 2,2 2,1 2,0", "same route")
finder:setGoal(1, 0)
same(finder:find(true), false, "blocked goal")
same(route(finder), "", "no route")
finder:setCollision(1)
same(finder:find(false), true, "threshold 1 frees the column")
same(route(finder), "0,0 1,0", "straight")
finder:delete()

function OnPlayerExit()
    print("ok tables_path_test")
end
