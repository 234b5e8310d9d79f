-- Global functions of the platform, the texture functions and tousertype from a script.

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

eq(YOXAPIGetOS(), "WIN32", "YOXAPIGetOS")
eq(getCurrentLanguage(), "cn", "getCurrentLanguage")
AndroidPowerOff()
CallAndroidStaticAPI("a", "b", 1)
SetScreenBrightness(50)
YOXAPI_PostWin32Message(1, 2, 3)
YOXAPI_Win32SetCursor(true)
eq(GetScreenBrightness(), 0, "GetScreenBrightness")
setIMEState(false, "")
eq(YOXAPI_CallDosCommand("exit 4"), 4, "command status")
eq(YOXAPI_CallDosCommand("printf shell > svc_cmd.txt"), 0, "command")
local f = assert(io.open("svc_cmd.txt", "rb"))
eq(f:read("*a"), "shell", "command output")
f:close()

-- tousertype: only conversions that can be checked; anything else is nil.
local g = YOXGetCfg()
eq(rawequal(tousertype(g, "IYOXCoreCfg"), g), true, "same class")
eq(tousertype(g, "IYOXAlloc"), nil, "unrelated class")
eq(tolua.type(g), "IYOXCoreCfg", "type kept")

-- A 2 x 1 BMP written byte by byte (32 bits, bottom-up): red, then half-transparent blue.
local function le32(v)
    return string.char(v % 256, math.floor(v / 256) % 256, math.floor(v / 65536) % 256,
                       math.floor(v / 16777216) % 256)
end
local bmp = "BM" .. le32(54 + 8) .. le32(0) .. le32(54) .. le32(40) .. le32(2) .. le32(1) ..
            "\1\0\32\0" .. le32(0) .. le32(8) .. le32(2835) .. le32(2835) .. le32(0) .. le32(0) ..
            "\0\0\255\255" .. "\255\0\0\128"
f = assert(io.open("svc_two.bmp", "wb"))
f:write(bmp)
f:close()
eq(YOXAPI_PreloadImageFile("svc_two.bmp"), true, "preload")
eq(table.concat({GetTexturePixelColor("svc_two.bmp", 0, 0)}, " "), "255 0 0 255", "pixel 0")
eq(table.concat({GetTexturePixelColor("svc_two.bmp", 1, 0)}, " "), "0 0 255 128", "pixel 1")
eq(select("#", GetTexturePixelColor("svc_two.bmp", 9, 9)), 0, "outside")
local red = 255 + 255 * 16777216
eq(SumTextureColor("svc_two.bmp", red), 1, "count red")
eq(SumTextureColor("svc_missing.bmp", red), 4294967295, "count in a missing texture")
eq(ReplaceTextureColor("svc_two.bmp", red, 65280 + 255 * 16777216), 1, "red to green")
eq(table.concat({GetTexturePixelColor("svc_two.bmp", 0, 0)}, " "), "0 255 0 255", "pixel 0 green")
eq(CloneTexture("svc_two.bmp", "svc_copy"), true, "clone")
eq(RemoveTexture("svc_copy"), true, "remove")
eq(RemoveTexture("svc_copy"), false, "removed before")

-- The platform functions are registered when the engine starts.
for _, name in ipairs({"getDPI", "getCurrentLanguage", "OpenWebView", "getMac"}) do
    eq(YOXAPI_FindSystemAPI(name), true, "system function " .. name)
end
eq(YOXAPI_FindSystemAPI("noSuchFunction"), false, "unknown system function")
local buf = IYOXAlloc:new()
YOXAPI_CallSystemAPI("getDPI", "", buf)
eq(buf:size(), 4, "getDPI writes an int32")
buf:destroy()

print("ok bind_service_system_test")
