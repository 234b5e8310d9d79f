-- The file-system functions from a script (the player runs in the test's root).

local function eq(got, want, what)
    if got ~= want then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

local root = YOXAPIGetWritePath()
eq(string.sub(root, -1), "/", "write path ends with /")
local f = assert(io.open(root .. "svc_data.bin", "wb"))
f:write("a\0b\0c")
f:close()
eq(YOXAPI_GetFileContent("svc_data.bin"), "a\0b\0c", "content with NUL bytes")
eq(YOXAPI_GetFileSize("svc_data.bin", true), 5, "size through the resources")
eq(YOXAPI_GetFileSize(root .. "svc_data.bin", false), 5, "size of a path")
eq(YOXAPI_GetFileSize("svc_missing.bin", true), -1, "missing")
eq(YOXAPI_GetFileContent("svc_missing.bin"), nil, "missing content")

-- A search path outside the root.
local extra = os.tmpname()
os.remove(extra)
eq(YOXAPI_CallDosCommand("mkdir -p '" .. extra .. "'"), 0, "mkdir")
f = assert(io.open(extra .. "/svc_found.txt", "wb"))
f:write("from the search path")
f:close()
eq(YOXAPI_GetFileContent("svc_found.txt"), nil, "not found before")
YOXAPI_AddSearchPath(extra)
eq(YOXAPI_GetFileContent("svc_found.txt"), "from the search path", "found through the search path")
YOXAPI_CallDosCommand("rm -rf '" .. extra .. "'")

print("ok bind_service_files_test")
