-- Builds the text demo design: a title, a wrapped Chinese and English paragraph and an
-- edit box, saved as text_demo.ui with its font files.
local function i32(v)
    if v < 0 then v = v + 4294967296 end
    return string.char(v % 256, math.floor(v / 256) % 256, math.floor(v / 65536) % 256,
                       math.floor(v / 16777216) % 256)
end
local function str(s) return i32(#s + 1) .. i32(#s + 1) .. s .. "\0" end
local function nested(b) if #b == 0 then return i32(0) end return i32(#b) .. i32(#b) .. b end
local function font(name, face, size)
    local set = str("") .. string.rep(i32(0), 8)
    local body = i32(size) .. i32(size) .. i32(0) .. str(face) .. i32(0) .. nested(set)
                 .. i32(0) .. str("") .. i32(0) .. i32(0)
    local f = assert(io.open(name, "wb")); f:write(nested(body)); f:close()
end
font("title.fnt", "Microsoft YaHei", 28)
font("body.fnt", "SimSun", 16)
font("input.fnt", "WenQuanYi Micro Hei", 20)

local function mb(utf8) local s = CYOXString:new_local(); s:ConstructWithUtf8(utf8); return s:GetMBString() end

local mgr = CYOXWindowMgr:Instance()
local root = CYOXWindow:new()
root:SetName("Root")
mgr:SetRoot(root)
root:SetWidth(480)
root:SetHeight(320)

local function attr(ro, name, value)
    local ref = ro:GetAttributeNameRef(name)
    if ref < 0 then error("no attribute " .. name) end
    ro:SetAttribute(ref, value)
end
local function colour(ro, group, r, g, b)
    attr(ro, group .. ":red", tostring(r)); attr(ro, group .. ":green", tostring(g)); attr(ro, group .. ":blue", tostring(b))
end

local bg = IRender:CreateRender("Rectangle")
attr(bg, "Rect:IsFill", "true")
colour(bg, "Rect:FillColor", 24, 32, 56)
root:AddRender(bg)

local function box(name, x, y, w, h)
    local win = CYOXWindow:new()
    win:SetName(name)
    root:AddChild(win)
    win:SetPos(YOXPoint(x, y))
    win:SetWidth(w)
    win:SetHeight(h)
    return win
end

local title = box("title", 0, 10, 480, 40)
local t = IRender:CreateRender("EditBox")
title:AddRender(t)
attr(t, "EditBox:FontFile", "title.fnt")
attr(t, "EditBox:Aligned", "2")
attr(t, "EditBox:Text", mb("文本演示 Text demo"))
colour(t, "EditBox:normalTextColour", 255, 220, 90)

local para = box("paragraph", 20, 60, 440, 150)
local p = IRender:CreateRender("EditBox")
para:AddRender(p)
attr(p, "EditBox:FontFile", "body.fnt")
attr(p, "EditBox:Aligned", "4")
attr(p, "EditBox:Text", mb("这是一段中文与 English 混排的文字，宽度固定时会自动换行。" ..
    "Words wrap at the edge of the box, and Chinese characters break between any two of them."))

local frame = box("inputFrame", 20, 230, 440, 44)
local r = IRender:CreateRender("Rectangle")
attr(r, "Rect:IsFill", "true")
colour(r, "Rect:FillColor", 250, 250, 250)
frame:AddRender(r)
local input = box("input", 28, 240, 424, 28)
input:SetBit(STATUS_IsCanFocus)
local e = IRender:CreateRender("EditBox")
input:AddRender(e)
attr(e, "EditBox:FontFile", "input.fnt")
attr(e, "EditBox:readOnly", "false")
attr(e, "EditBox:symContent", mb("在此输入 / type here"))
colour(e, "EditBox:normalTextColour", 10, 10, 10)
colour(e, "EditBox:cursorColour", 200, 0, 0)
colour(e, "EditBox:inactiveColour", 150, 150, 150)

if not mgr:Save("text_demo.ui") then error("could not save the design") end
print("saved")
