// The module table of the SQLite binding: open, open_memory, version, complete and
// the result codes.

#include "script/YOXLuaSqlite.h"

#include <iterator>
#include <new>

#include "script/YOXLuaSqliteHandles.h"

namespace yox::sqlite {

namespace {

char g_moduleKey;  // registry key of the module table (its address)

// Returns db, or nil, error code, message.
int OpenDatabase(lua_State* L, const char* name) {
    // The handle is built in the userdata with a null db and gets its metatable before opening, so
    // on failure the collector finds a closed handle.
    auto* h = new (lua_newuserdata(L, sizeof(DbHandle))) DbHandle{};
    luaL_getmetatable(L, kDbType);
    lua_setmetatable(L, -2);
    // READWRITE with CREATE: a missing file is created rather than reported.
    const int rc =
        sqlite3_open_v2(name, &h->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) return 1;
    lua_pushnil(L);
    lua_pushinteger(L, rc);
    // errmsg needs a handle; without one the message comes from the code alone.
    lua_pushstring(L, h->db ? sqlite3_errmsg(h->db) : sqlite3_errstr(rc));
    sqlite3_close(h->db);  // SQLite may hand out a handle even when opening failed
    h->db = nullptr;
    // The three results sit above the handle userdata, which is left to the collector.
    return 3;
}

int ModuleOpen(lua_State* L) {
    return OpenDatabase(L, luaL_checkstring(L, 1));
}
int ModuleOpenMemory(lua_State* L) {
    // ":memory:" is SQLite's name for a private database held in memory.
    return OpenDatabase(L, ":memory:");
}

int ModuleVersion(lua_State* L) {
    lua_pushstring(L, sqlite3_libversion());
    return 1;
}

int ModuleComplete(lua_State* L) {
    // True when the text ends in at least one complete SQL statement, as judged by
    // sqlite3_complete.
    lua_pushboolean(L, sqlite3_complete(luaL_checkstring(L, 1)) != 0);
    return 1;
}

const luaL_Reg kModuleFunctions[] = {
    {"open", ModuleOpen},       {"open_memory", ModuleOpenMemory},
    {"version", ModuleVersion}, {"complete", ModuleComplete},
    {nullptr, nullptr},
};

struct Constant {
    const char* name;
    int value;
};

const Constant kResultCodes[] = {
    {"OK", SQLITE_OK},
    {"ERROR", SQLITE_ERROR},
    {"INTERNAL", SQLITE_INTERNAL},
    {"PERM", SQLITE_PERM},
    {"ABORT", SQLITE_ABORT},
    {"BUSY", SQLITE_BUSY},
    {"LOCKED", SQLITE_LOCKED},
    {"NOMEM", SQLITE_NOMEM},
    {"READONLY", SQLITE_READONLY},
    {"INTERRUPT", SQLITE_INTERRUPT},
    {"IOERR", SQLITE_IOERR},
    {"CORRUPT", SQLITE_CORRUPT},
    {"NOTFOUND", SQLITE_NOTFOUND},
    {"FULL", SQLITE_FULL},
    {"CANTOPEN", SQLITE_CANTOPEN},
    {"PROTOCOL", SQLITE_PROTOCOL},
    {"EMPTY", SQLITE_EMPTY},
    {"SCHEMA", SQLITE_SCHEMA},
    {"TOOBIG", SQLITE_TOOBIG},
    {"CONSTRAINT", SQLITE_CONSTRAINT},
    {"MISMATCH", SQLITE_MISMATCH},
    {"MISUSE", SQLITE_MISUSE},
    {"NOLFS", SQLITE_NOLFS},
    {"AUTH", SQLITE_AUTH},
    {"FORMAT", SQLITE_FORMAT},
    {"RANGE", SQLITE_RANGE},
    {"NOTADB", SQLITE_NOTADB},
    {"ROW", SQLITE_ROW},
    {"DONE", SQLITE_DONE},
};

}  // namespace

}  // namespace yox::sqlite

extern "C" int luaopen_sqlite3(lua_State* L) {
    using namespace yox::sqlite;
    // The cached table is returned first, so later calls in the same state give the same table and
    // do not register the types again.
    lua_pushlightuserdata(L, &g_moduleKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return 1;
    lua_pop(L, 1);

    RegisterDbType(L);
    RegisterStmtType(L);
    // Room for every result code plus the four module functions.
    lua_createtable(L, 0, int(std::size(kResultCodes)) + 4);
    luaL_register(L, nullptr, kModuleFunctions);
    for (const Constant& c : kResultCodes) {
        lua_pushinteger(L, c.value);
        lua_setfield(L, -2, c.name);
    }
    // Stores a second reference to the new table under the key; the original stays on top as the
    // result.
    lua_pushlightuserdata(L, &g_moduleKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return 1;
}
