-- ZIP files from a script: create, add, close, open, unzip, with and without a password;
-- names that would leave the base folder are refused.

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local function write(name, bytes)
    local f = assert(io.open(name, "wb"))
    f:write(bytes)
    f:close()
end

local function read(name)
    local f = io.open(name, "rb")
    if not f then return nil end
    local bytes = f:read("*a")
    f:close()
    return bytes
end

local big = {}
for i = 1, 20000 do big[i] = string.char(i % 251) end
big = table.concat(big)
write("svc_a.txt", "alpha alpha alpha")
write("svc_big.bin", big)

for _, password in ipairs({false, "secret"}) do
    local zipName = password and "svc_locked.zip" or "svc_plain.zip"
    local z = password and YOXAPI_CreateZip(zipName, password) or YOXAPI_CreateZip(zipName)
    eq(type(z), "userdata", "create " .. zipName)
    eq(YOXAPI_AddZip(z, "svc_a.txt", "a.txt"), true, "add a.txt")
    eq(YOXAPI_AddZip(z, "svc_big.bin", "dir/big.bin"), true, "add big.bin")
    eq(YOXAPI_AddZip(z, "svc_missing.txt", "m.txt"), false, "add a missing file")
    eq(YOXAPI_AddZip(z, "svc_a.txt", "../a.txt"), false, "add under a climbing name")
    eq(YOXAPI_CloseZip(z), true, "close")
    eq(pcall(YOXAPI_CloseZip, z), false, "a closed handle")
    local bytes = read(zipName)
    eq(string.find(bytes, "alpha alpha", 1, true), nil, "deflated or encrypted")

    local out = password and "svc_out_locked" or "svc_out_plain"
    local u = password and YOXAPI_OpenZip(zipName, password) or YOXAPI_OpenZip(zipName)
    eq(YOXAPI_SetUnzipBaseDir(u, out), true, "base folder")
    eq(YOXAPI_UnZip(u), true, "unzip " .. zipName)
    YOXAPI_CloseZip(u)
    eq(read(out .. "/a.txt"), "alpha alpha alpha", "a.txt of " .. zipName)
    eq(read(out .. "/dir/big.bin"), big, "big.bin of " .. zipName)
end

-- A wrong password extracts nothing.
local u = YOXAPI_OpenZip("svc_locked.zip", "wrong")
YOXAPI_SetUnzipBaseDir(u, "svc_out_wrong")
eq(YOXAPI_UnZip(u), false, "wrong password")
YOXAPI_CloseZip(u)
eq(read("svc_out_wrong/a.txt"), nil, "nothing written with a wrong password")

-- Entries named "../x", "/abs", "a\..\..\b" are refused; the others are extracted.
u = YOXAPI_OpenZip("svc_evil_names.zip")
YOXAPI_SetUnzipBaseDir(u, "svc_evil/inner")
eq(YOXAPI_UnZip(u), false, "refusals are reported")
YOXAPI_CloseZip(u)
eq(read("svc_evil/inner/ok.txt"), "fine", "safe entry")
eq(read("svc_evil/inner/d/e.txt"), "e", "safe entry in a folder")
eq(read("svc_evil/x"), nil, "../x refused")
eq(read("svc_evil/b"), nil, "a\\..\\..\\b refused")
eq(YOXAPI_OpenZip("svc_missing.zip"), nil, "missing archive")

print("ok bind_service_zip_test")
