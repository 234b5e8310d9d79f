// Database handles of the SQLite binding.

#include <new>

#include "script/YOXLuaSqliteHandles.h"

namespace yox::sqlite {

namespace {

int CloseDb(DbHandle* h) {
    while (h->statements)
        FinalizeStmt(h->statements);
    // No statement is left, so close_v2 frees the connection now.
    const int rc = sqlite3_close_v2(h->db);
    h->db = nullptr;
    return rc;
}

// close(): finalizes the database's statements, then closes it. A second close
// returns OK. Refused with BUSY while an exec callback of this database runs.
int DbClose(lua_State* L) {
    DbHandle* h = CheckDb(L, 1);
    if (!h->db) {
        lua_pushinteger(L, SQLITE_OK);
    } else if (h->execDepth > 0) {
        lua_pushinteger(L, SQLITE_BUSY);
    } else {
        lua_pushinteger(L, CloseDb(h));
    }
    return 1;
}

int DbIsOpen(lua_State* L) {
    lua_pushboolean(L, CheckDb(L, 1)->db != nullptr);
    return 1;
}

int DbErrCode(lua_State* L) {
    lua_pushinteger(L, sqlite3_errcode(CheckOpenDb(L, 1)->db));
    return 1;
}

int DbErrMsg(lua_State* L) {
    lua_pushstring(L, sqlite3_errmsg(CheckOpenDb(L, 1)->db));
    return 1;
}

int DbLastInsertRowid(lua_State* L) {
    lua_pushnumber(L, lua_Number(sqlite3_last_insert_rowid(CheckOpenDb(L, 1)->db)));
    return 1;
}

int DbChanges(lua_State* L) {
    lua_pushinteger(L, sqlite3_changes(CheckOpenDb(L, 1)->db));
    return 1;
}

int DbTotalChanges(lua_State* L) {
    lua_pushinteger(L, sqlite3_total_changes(CheckOpenDb(L, 1)->db));
    return 1;
}

int DbBusyTimeout(lua_State* L) {
    DbHandle* h = CheckOpenDb(L, 1);
    lua_pushinteger(L, sqlite3_busy_timeout(h->db, luaL_optint(L, 2, 0)));
    return 1;
}

// exec(sql [, func [, udata]]): stack slots while SQLite runs the statements.
enum ExecSlot { kExecDb = 1, kExecSql, kExecFunc, kExecData, kExecCall };

struct ExecRow {
    int columns;
    char** values;
    char** names;
};

struct ExecState {
    lua_State* L;
    bool failed;
};

// Runs protected: func(udata, columns, values, names) with text values (nil for
// NULL); returns func's first result.
int ExecCallRow(lua_State* L) {
    const auto* row = static_cast<const ExecRow*>(lua_touserdata(L, 3));
    lua_pop(L, 1);  // func, udata
    lua_pushinteger(L, row->columns);
    lua_createtable(L, row->columns, 0);
    lua_createtable(L, row->columns, 0);
    for (int i = 0; i < row->columns; ++i) {
        if (row->values[i]) {
            lua_pushstring(L, row->values[i]);
            lua_rawseti(L, -3, i + 1);
        }
        lua_pushstring(L, row->names[i] ? row->names[i] : "");
        lua_rawseti(L, -2, i + 1);
    }
    lua_call(L, 4, 1);
    return 1;
}

// Called by sqlite3_exec for every row. Everything that may raise a Lua error runs
// inside lua_pcall, so no error unwinds through SQLite's frames; a failure stops
// the exec and leaves the error value on the stack. A non-zero number returned by
// the script aborts the exec (SQLITE_ABORT).
int ExecRowCallback(void* data, int columns, char** values, char** names) {
    auto* state = static_cast<ExecState*>(data);
    lua_State* L = state->L;
    ExecRow row{columns, values, names};
    lua_pushvalue(L, kExecCall);
    lua_pushvalue(L, kExecFunc);
    lua_pushvalue(L, kExecData);
    lua_pushlightuserdata(L, &row);
    if (lua_pcall(L, 3, 1, 0) != 0) {
        state->failed = true;
        return 1;
    }
    const bool abort = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) != 0;
    lua_pop(L, 1);
    return abort ? 1 : 0;
}

int DbExec(lua_State* L) {
    DbHandle* h = CheckOpenDb(L, 1);
    const char* sql = luaL_checkstring(L, 2);
    const bool hasCallback = !lua_isnoneornil(L, 3);
    if (hasCallback) luaL_checktype(L, 3, LUA_TFUNCTION);
    lua_settop(L, kExecData);
    lua_pushcfunction(L, ExecCallRow);
    luaL_checkstack(L, 8, "exec");

    ExecState state{L, false};
    ++h->execDepth;
    const int rc =
        sqlite3_exec(h->db, sql, hasCallback ? ExecRowCallback : nullptr, &state, nullptr);
    --h->execDepth;
    if (state.failed) return lua_error(L);
    lua_pushinteger(L, rc);
    return 1;
}

// prepare(sql) -> statement, or nil, error code, message.
int DbPrepare(lua_State* L) {
    DbHandle* h = CheckOpenDb(L, 1);
    size_t length = 0;
    const char* sql = luaL_checklstring(L, 2, &length);
    const int rc = PushNewStmt(L, 1, sql, length, nullptr);
    if (rc == SQLITE_OK && static_cast<StmtHandle*>(lua_touserdata(L, -1))->vm) return 1;
    lua_pushnil(L);
    if (rc == SQLITE_OK) {
        lua_pushinteger(L, SQLITE_ERROR);
        lua_pushliteral(L, "no SQL statement");
    } else {
        lua_pushinteger(L, rc);
        lua_pushstring(L, sqlite3_errmsg(h->db));
    }
    return 3;
}

// nrows/rows/urows(sql): iterators over a statement of their own, finalized when the
// rows end (or by the collector when the loop is left early). Bad SQL raises an error.
int DbRows(lua_State* L, RowKind kind) {
    DbHandle* h = CheckOpenDb(L, 1);
    size_t length = 0;
    const char* sql = luaL_checklstring(L, 2, &length);
    const int rc = PushNewStmt(L, 1, sql, length, nullptr);
    if (rc != SQLITE_OK) return luaL_error(L, "%s", sqlite3_errmsg(h->db));
    if (!static_cast<StmtHandle*>(lua_touserdata(L, -1))->vm)
        return luaL_error(L, "no SQL statement");
    PushRowIterator(L, -1, kind, true);
    return 1;
}

int DbNRows(lua_State* L) {
    return DbRows(L, RowKind::Names);
}
int DbRowsArray(lua_State* L) {
    return DbRows(L, RowKind::Array);
}
int DbURows(lua_State* L) {
    return DbRows(L, RowKind::Values);
}

int DbGc(lua_State* L) {
    auto* h = static_cast<DbHandle*>(lua_touserdata(L, 1));
    if (h && h->db) CloseDb(h);
    return 0;
}

int DbToString(lua_State* L) {
    DbHandle* h = CheckDb(L, 1);
    if (h->db)
        lua_pushfstring(L, "%s (%p)", kDbType, static_cast<void*>(h));
    else
        lua_pushfstring(L, "%s (closed)", kDbType);
    return 1;
}

const luaL_Reg kDbMethods[] = {
    {"close", DbClose},
    {"isopen", DbIsOpen},
    {"errcode", DbErrCode},
    {"error_code", DbErrCode},
    {"errmsg", DbErrMsg},
    {"error_message", DbErrMsg},
    {"last_insert_rowid", DbLastInsertRowid},
    {"changes", DbChanges},
    {"total_changes", DbTotalChanges},
    {"busy_timeout", DbBusyTimeout},
    {"exec", DbExec},
    {"prepare", DbPrepare},
    {"nrows", DbNRows},
    {"rows", DbRowsArray},
    {"urows", DbURows},
    {"__gc", DbGc},
    {"__tostring", DbToString},
    {nullptr, nullptr},
};

}  // namespace

DbHandle* CheckDb(lua_State* L, int index) {
    return static_cast<DbHandle*>(luaL_checkudata(L, index, kDbType));
}

DbHandle* CheckOpenDb(lua_State* L, int index) {
    DbHandle* h = CheckDb(L, index);
    if (!h->db) luaL_error(L, "attempt to use closed %s", kDbType);
    return h;
}

void RegisterDbType(lua_State* L) {
    if (luaL_newmetatable(L, kDbType)) {
        luaL_register(L, nullptr, kDbMethods);
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
}

}  // namespace yox::sqlite
