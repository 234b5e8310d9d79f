-- Fonts, the edit box and the emoji functions from a script: a font file with a system
-- face, an edit box typed into through its messages, and the emoji dictionary functions.
-- ticks: 3

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local function i32(v)
    if v < 0 then v = v + 4294967296 end
    return string.char(v % 256, math.floor(v / 256) % 256, math.floor(v / 65536) % 256,
                       math.floor(v / 16777216) % 256)
end
local function str(s) return i32(#s + 1) .. i32(#s + 1) .. s .. "\0" end
local function nested(b)
    if #b == 0 then return i32(0) end
    return i32(#b) .. i32(#b) .. b
end

-- A font file naming the system face "Microsoft YaHei" (found as an installed face).
local glyphSet = str("") .. string.rep(i32(0), 8)
local body = i32(16) .. i32(16) .. i32(0) .. str("Microsoft YaHei") .. i32(0) .. nested(glyphSet)
             .. i32(0) .. str("") .. i32(0) .. i32(0)
local f = assert(io.open("ui.fnt", "wb"))
f:write(nested(body))
f:close()

local mgr = CYOXWindowMgr:Instance()
local root = mgr:GetRoot()
if not root then
    root = CYOXWindow:new()
    root:SetName("Root")
    mgr:SetRoot(root)
end
local box = CYOXWindow:new()
box:SetName("box")
root:AddChild(box)
box:SetWidth(200)
box:SetHeight(40)
box:SetBit(STATUS_IsCanFocus)

local edit = IRender:CreateRender("EditBox")
if not edit then error("EditBox cannot be created") end
eq(edit:GetID(), "EditBox", "GetID")
eq(box:AddRender(edit), true, "AddRender")
local function ref(name)
    local r = edit:GetAttributeNameRef("EditBox:" .. name)
    if r < 0 then error("no attribute " .. name, 2) end
    return r
end
local function set(name, value) edit:SetAttribute(ref(name), value) end
local function get(name) return edit:GetAttribute(ref(name)) end
set("FontFile", "ui.fnt")
eq(get("readOnly"), "true", "a new box is read-only")
set("readOnly", "false")
set("maxTextLen", "3")

local changes, full = 0, 0
function OnBoxMessage(window, name) end

box:SetCapture()
local function char(c)
    local m = CYOXMessage:new_local()
    m:uint32(c)
    box:ProcMessage("OnChar", m, box)
end
char(string.byte("a"))
char(0x4E2D)  -- a Chinese character, as the input method delivers it
char(string.byte("b"))
char(string.byte("c"))  -- beyond the maximum length
eq(get("Text"), "a\214\208b\n", "typed text (GB2312 bytes)")
eq(tonumber(get("lineCount")), 1, "lineCount")
local width = tonumber(get("scrollInfo:TextWidth"))
if not width or width <= 0 then error("TextWidth " .. tostring(width)) end

-- Emoji dictionaries.
eq(YOXAPI_LoadEmoji("no_such.cls"), false, "LoadEmoji of a missing file")
local smile = CYOXWindow:new()
smile:SetClassName("smile")
eq(YOXAPI_AddEmoji(smile), false, "AddEmoji without a dictionary")
smile:Delete()

print("ok text_editbox_test")
