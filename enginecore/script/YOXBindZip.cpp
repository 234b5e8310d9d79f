/*
 * Keeps the ZIP archives a script opens in a per-state table of handles, keyed by the address of
 * each handle object; that address is what scripts get back as light user data. Create and Open
 * build a handle holding a writer or a reader and register it only when that succeeds. The other
 * calls resolve the pointer through Find, which raises a Lua error for an unknown pointer. Closing
 * takes the handle out of the table and destroys it.
 */
#include "script/YOXBindZip.h"

#include <lua.hpp>

#include <map>
#include <memory>
#include <new>
#include <string>

#include "script/YOXBindSupport.h"
#include "services/CYOXZipReader.h"
#include "services/CYOXZipWriter.h"

namespace {

// CreateZip sets only writer and OpenZip only reader, so a call that needs the other member
// answers false.
struct ZipHandle {
    std::unique_ptr<CYOXZipWriter> writer;
    std::unique_ptr<CYOXZipReader> reader;
};

// The open archives of one Lua state, kept in a userdata in its registry; collecting it
// (when the state closes) closes what is left.
struct ZipTable {
    std::map<void*, std::unique_ptr<ZipHandle>> handles;
};

// Only its address matters: it is the registry key under which the ZipTable userdata is stored.
char g_tableKey;

// Runs the destructor in place because the table was built with placement new in memory Lua owns;
// Lua frees the block itself afterwards.
int CollectTable(lua_State* L) {
    static_cast<ZipTable*>(lua_touserdata(L, 1))->~ZipTable();
    return 0;
}

ZipTable& Table(lua_State* L) {
    lua_pushlightuserdata(L, &g_tableKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* table = static_cast<ZipTable*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (table) return *table;
    lua_pushlightuserdata(L, &g_tableKey);
    // Placement new into Lua's userdata block; the __gc metatable set next makes collecting the
    // block destroy the map and every handle still in it.
    table = new (lua_newuserdata(L, sizeof(ZipTable))) ZipTable();
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, CollectTable);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return *table;
}

// The key is the raw address of the handle object, which stays the same while the unique_ptr is
// held in the map.
void* Add(lua_State* L, std::unique_ptr<ZipHandle> handle) {
    void* key = handle.get();
    Table(L).handles.emplace(key, std::move(handle));
    return key;
}

ZipHandle& Find(lua_State* L, void* handle, const char* function) {
    ZipTable& table = Table(L);
    auto it = table.handles.find(handle);
    // A null or unknown handle raises here, so the dereference below only runs for a found entry.
    if (!handle || it == table.handles.end())
        yox::BindError(L, "%s: not an open zip handle", function);
    return *it->second;
}

std::string Password(const char* password) {
    return password ? password : "";
}

}  // namespace

void* YOXBind_CreateZip(lua_State* L, const char* path, const char* password) {
    if (!path || !*path) return nullptr;
    auto handle = std::make_unique<ZipHandle>();
    handle->writer = CYOXZipWriter::Create(path, Password(password));
    // On failure the handle is dropped with the empty writer and nothing is registered, so nil
    // never leaves a dead entry behind.
    return handle->writer ? Add(L, std::move(handle)) : nullptr;
}

void* YOXBind_OpenZip(lua_State* L, const char* path, const char* password) {
    if (!path || !*path) return nullptr;
    auto handle = std::make_unique<ZipHandle>();
    handle->reader = CYOXZipReader::Open(path, Password(password));
    return handle->reader ? Add(L, std::move(handle)) : nullptr;
}

bool YOXBind_AddZip(lua_State* L, void* handle, const char* file, const char* name) {
    ZipHandle& zip = Find(L, handle, "YOXAPI_AddZip");
    if (!zip.writer || !file) return false;
    return zip.writer->AddFile(file, name ? name : file);
}

bool YOXBind_SetUnzipBaseDir(lua_State* L, void* handle, const char* dir) {
    ZipHandle& zip = Find(L, handle, "YOXAPI_SetUnzipBaseDir");
    return zip.reader && dir && zip.reader->SetBaseDir(dir);
}

bool YOXBind_UnZip(lua_State* L, void* handle) {
    ZipHandle& zip = Find(L, handle, "YOXAPI_UnZip");
    return zip.reader && zip.reader->ExtractAll().ok();
}

bool YOXBind_CloseZip(lua_State* L, void* handle) {
    // Called only for its check: an unknown handle raises before the iterator below is used.
    Find(L, handle, "YOXAPI_CloseZip");
    ZipTable& table = Table(L);
    auto it = table.handles.find(handle);
    std::unique_ptr<ZipHandle> zip = std::move(it->second);
    table.handles.erase(it);
    // Only a writer reports a close result; a reader handle is simply destroyed with zip and
    // answers true.
    return zip->writer ? zip->writer->Close() : true;
}
