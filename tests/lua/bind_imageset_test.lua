-- Image sets from a script: images, rectangles, the name list through a save and load,
-- and the missing cases.

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

-- YOXRect:new_local takes left, top, right, bottom.
local set = CYOXImageSet:new()
set:SetPicture("ui.png")
eq(set:GetPicture(), "ui.png", "GetPicture")
local a = set:AddImage("a", YOXRect:new_local(0, 0, 10, 20))
eq(a.name, "a", "AddImage gives the image")
eq(a.rect.right, 10, "its rect")
set:AddImage("b", YOXRect:new_local(10, 0, 30, 8))
local again = set:AddImage("a", YOXRect:new_local(1, 3, 2, 4))
eq(again.rect.bottom, 4, "AddImage of a known name changes its rect")

local list = set:GetImageList()
eq(#list, 2, "two images")
eq(list[1].name, "a", "order kept")
eq(list[1].rect.left, 1, "changed rect")
eq(list[2].name, "b", "second")

local r = set:GetImageRect("b")
eq(r:Width(), 20, "GetImageRect")
eq(r:Height(), 8, "GetImageRect height")
eq(set:GetImageRect("nope"), nil, "GetImageRect of a missing image")

eq(set:Save("ui.png.set"), true, "Save")
local back = CYOXImageSet:new_local()
eq(back:Load("ui.png.set"), true, "Load")
eq(back:GetPicture(), "ui.png", "picture loaded")
list = back:GetImageList()
eq(#list, 2, "loaded images")
eq(list[2].rect.right, 30, "loaded rect")

eq(back:RemoveImage("a"), true, "RemoveImage")
eq(back:RemoveImage("a"), false, "RemoveImage twice")
eq(#back:GetImageList(), 1, "one left")
back:Clear()
eq(#back:GetImageList(), 0, "Clear")

-- A copy outlives its set.
local kept = set:GetImageList()[1]
set:delete()
eq(kept.name, "a", "a kept image stays readable")

local missing = CYOXImageSet:new()
eq(missing:Load("no_such.set"), false, "Load of a missing file")
eq(#missing:GetImageList(), 0, "empty")
missing:delete()

print("ok bind_imageset_test")
