-- The picture family from a script: objects made by type name, their properties as
-- attributes, "OnZoom" through the window, "SetWindowSize" with a texture the script
-- makes, and image names of an image set.

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local function attr(ro, path)
    local ref = ro:GetAttributeNameRef(path)
    if ref < 0 then error("no attribute " .. path, 2) end
    return ref
end

local mgr = CYOXWindowMgr:Instance()
local root = mgr:GetRoot()
if not root then
    root = CYOXWindow:new()
    root:SetName("Root")
    mgr:SetRoot(root)
end

local wnd = CYOXWindow:new()
wnd:SetName("pic")
root:AddChild(wnd)
wnd:SetWidth(10)
wnd:SetHeight(10)

local pic = IRender:CreateRender("Picture")
eq(pic:GetID(), "Picture", "a real Picture")
eq(pic.nBlendMode, 1, "pictures blend")
eq(wnd:AddRender(pic), true, "AddRender")
eq(pic:GetAttribute(attr(pic, "Picture:IsClip")), "true", "clips by default")
eq(pic:GetAttribute(attr(pic, "Picture:Sprite:nAlign")), "2", "centred by default")

-- "OnZoom" twice with 2 gives scales of 4.
for _ = 1, 2 do
    local m = CYOXMessage:new_local()
    m:float(2)
    wnd:ProcMessage("OnZoom", m)
end
eq(tonumber(pic:GetAttribute(attr(pic, "Picture:Sprite:fScaleX"))), 4, "fScaleX after two zooms")
eq(tonumber(pic:GetAttribute(attr(pic, "Picture:Sprite:fScaleY"))), 4, "fScaleY after two zooms")
pic:SetAttribute(attr(pic, "Picture:Sprite:fScaleX"), "1")
pic:SetAttribute(attr(pic, "Picture:Sprite:fScaleY"), "1")

-- A 64 x 32 picture file; "SetWindowSize" makes the window its size on the next frame.
local function le(n, bytes)
    local t = {}
    for i = 1, bytes do
        t[i] = string.char(n % 256)
        n = math.floor(n / 256)
    end
    return table.concat(t)
end
local w, h = 64, 32
local bmp = "BM" .. le(54 + w * h * 3, 4) .. le(0, 4) .. le(54, 4) .. le(40, 4) .. le(w, 4)
    .. le(h, 4) .. le(1, 2) .. le(24, 2) .. le(0, 4) .. le(w * h * 3, 4) .. le(2835, 4)
    .. le(2835, 4) .. le(0, 4) .. le(0, 4) .. string.rep("\0\128\255", w * h)
local f = assert(io.open(YOXAPIGetWritePath() .. "orange.bmp", "wb"))
f:write(bmp)
f:close()
pic:SetAttribute(attr(pic, "Picture:Sprite:file"), "orange.bmp")
pic:SetAttribute(attr(pic, "Picture:SetWindowSize"), "true")

local frame = IRender:CreateRender("PictureFrame")
eq(frame:GetID(), "PictureFrame", "a real PictureFrame")
frame:SetAttribute(attr(frame, "PictureFrame:type"), "2")
eq(frame:GetAttribute(attr(frame, "PictureFrame:type")), "2", "PictureFrame type")
eq(IRender:CreateRender("PictureMix"):GetID(), "PictureMix", "a real PictureMix")

function OnPlayerExit()
    eq(wnd:GetWidth(), 64, "window width from the image")
    eq(wnd:GetHeight(), 32, "window height from the image")
    -- The sprite named its whole texture in the texture's image set.
    eq(pic:GetAttribute(attr(pic, "Picture:Sprite:ImageName")), "orange.bmp", "image name")
    print("ok picture_test")
end
