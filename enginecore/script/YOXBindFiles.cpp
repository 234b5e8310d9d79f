/*
 * File-system calls for scripts, each made on the file system of the calling script's context.
 * Without a context, each returns a default: an empty path, -1, nil, or no action.
 */
#include "script/YOXBindFiles.h"

#include <lua.hpp>

#include <algorithm>
#include <string>

#include "common/CYOXContext.h"
#include "script/YOXBindSupport.h"
#include "services/CFileSystem.h"
#include "services/DebugTrace.h"

namespace {

CFileSystem* FileSystem(lua_State* L) {
    CYOXContext* context = yox::BindContext(L);
    return context ? &context->GetFileSystem() : nullptr;
}

}  // namespace

const char* YOXBind_GetWritePath(lua_State* L) {
    CFileSystem* fs = FileSystem(L);
    // The pointer is the file system's own string; without a context, it is an empty literal.
    return fs ? fs->GetWritePath().c_str() : "";
}

void YOXBind_AddSearchPath(lua_State* L, const char* path) {
    if (CFileSystem* fs = FileSystem(L); fs && path) fs->AddSearchPath(path);
}

double YOXBind_GetFileSize(lua_State* L, const char* path, int viaResources) {
    CFileSystem* fs = FileSystem(L);
    if (!fs || !path) return -1;
    // viaResources is a stack index, and 0 means the argument was not given.
    const bool via = viaResources > 0 && lua_type(L, viaResources) == LUA_TBOOLEAN &&
                     lua_toboolean(L, viaResources);
    return static_cast<double>(fs->GetFileSize(path, via));
}

int YOXBind_GetFileContent(lua_State* L, const char* path) {
    CFileSystem* fs = FileSystem(L);
    if (!fs || !path) return yox::PushNil(L);
    YOXFilePtr file = fs->OpenResource(path, true);
    if (!file) return yox::PushNil(L);
    // Counts the bytes from the opened file's current position to its end.
    const int64_t size = file->GetSize() - file->Tell();
    if (size <= 0) return yox::PushNil(L);
    if (size > kMaxScriptFileContent) {
        DebugTrace("YOXAPI_GetFileContent: %s is too large", path);
        return yox::PushNil(L);
    }
    std::string content(static_cast<size_t>(size), '\0');
    int64_t done = 0;
    while (done < size) {
        // Each read asks for at most 1 MiB, so the int cast cannot overflow: a 3 MiB file takes
        // three reads of 1048576 bytes.
        const int want = static_cast<int>(std::min<int64_t>(size - done, 1 << 20));
        const int got = file->Read(content.data() + done, want);
        // A failed or empty read stops the loop, and whatever was read before it is still
        // returned.
        if (got <= 0) break;
        done += got;
    }
    if (done == 0) return yox::PushNil(L);
    content.resize(static_cast<size_t>(done));
    return yox::PushBytes(L, content);
}
