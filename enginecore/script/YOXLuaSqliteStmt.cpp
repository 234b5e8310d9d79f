// Statement handles of the SQLite binding: creation, values, binding, row iterators.

#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include "script/YOXLuaSqliteHandles.h"

namespace yox::sqlite {

namespace {

// Pushes the open statement's result code as a Lua number.
int PushCode(lua_State* L, int rc) {
    // Each statement method that reports a SQLite code returns this one number to Lua.
    lua_pushinteger(L, rc);
    return 1;
}

// A handle without prev is the list head, so the database's head pointer moves to its next.
// Clearing prev, next and owner afterwards means a second call changes nothing.
void Unlink(StmtHandle* s) {
    if (s->prev)
        s->prev->next = s->next;
    else if (s->owner)
        s->owner->statements = s->next;
    if (s->next) s->next->prev = s->prev;
    s->prev = s->next = nullptr;
    s->owner = nullptr;
}

int StmtStep(lua_State* L) {
    // CheckOpenStmt raises before a finalized statement reaches sqlite3_step; the raw code
    // (SQLITE_ROW, SQLITE_DONE or an error) goes back to Lua.
    return PushCode(L, sqlite3_step(CheckOpenStmt(L, 1)->vm));
}
int StmtReset(lua_State* L) {
    return PushCode(L, sqlite3_reset(CheckOpenStmt(L, 1)->vm));
}
int StmtFinalize(lua_State* L) {
    // Uses CheckStmt rather than CheckOpenStmt, so finalizing an already finalized statement is
    // accepted and returns SQLITE_OK.
    return PushCode(L, FinalizeStmt(CheckStmt(L, 1)));
}

int StmtIsOpen(lua_State* L) {
    lua_pushboolean(L, CheckStmt(L, 1)->vm != nullptr);
    return 1;
}

int StmtBind(lua_State* L) {
    StmtHandle* s = CheckOpenStmt(L, 1);
    // Argument 2 is the 1-based parameter number and argument 3 the value; an omitted argument 3
    // binds NULL.
    return PushCode(L, BindValue(L, s->vm, luaL_checkint(L, 2), 3));
}

int StmtBindBlob(lua_State* L) {
    StmtHandle* s = CheckOpenStmt(L, 1);
    const int n = luaL_checkint(L, 2);
    size_t length = 0;
    const char* bytes = luaL_checklstring(L, 3, &length);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Lua string may be collected after the
    // call.
    return PushCode(L, sqlite3_bind_blob64(s->vm, n, bytes, length, SQLITE_TRANSIENT));
}

// bind_values(v1, ..., vn): exactly one value per parameter, in order.
int StmtBindValues(lua_State* L) {
    StmtHandle* s = CheckOpenStmt(L, 1);
    // Argument n+1 binds to parameter n: bind_values(7, 'x') on a statement with two parameters
    // binds 7 to 1 and 'x' to 2.
    const int given = lua_gettop(L) - 1;
    const int wanted = sqlite3_bind_parameter_count(s->vm);
    if (given != wanted)
        return luaL_error(L, "incorrect number of parameters to bind (%d given, %d to bind)", given,
                          wanted);
    for (int n = 1; n <= wanted; ++n) {
        const int rc = BindValue(L, s->vm, n, n + 1);
        // Stops at the first failing code; parameters bound before it keep their values.
        if (rc != SQLITE_OK) return PushCode(L, rc);
    }
    return PushCode(L, SQLITE_OK);
}

// bind_names(t): a named parameter (:name, @name, $name) takes t.name; a numbered
// one (?NNN) takes t[NNN]; an anonymous one (?) takes t[position]. Missing values
// bind NULL.
int StmtBindNames(lua_State* L) {
    StmtHandle* s = CheckOpenStmt(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    const int count = sqlite3_bind_parameter_count(s->vm);
    for (int n = 1; n <= count; ++n) {
        const char* name = sqlite3_bind_parameter_name(s->vm, n);
        // A null name marks an anonymous ? parameter, which takes its value by position.
        if (!name) {
            lua_rawgeti(L, 2, n);
        } else if (name[0] == '?') {
            // atoi starts after the ?, so ?3 reads t[3].
            lua_rawgeti(L, 2, atoi(name + 1));
        } else {
            // Skipping the one prefix character turns :id, @id or $id into the key id; unlike the
            // raw reads above, this lookup can run an __index metamethod.
            lua_getfield(L, 2, name + 1);
        }
        const int rc = BindValue(L, s->vm, n, lua_gettop(L));
        // The looked-up value is popped after binding, so the table stays at index 2 and the stack
        // does not grow with each parameter.
        lua_pop(L, 1);
        if (rc != SQLITE_OK) return PushCode(L, rc);
    }
    return PushCode(L, SQLITE_OK);
}

int StmtParameterCount(lua_State* L) {
    lua_pushinteger(L, sqlite3_bind_parameter_count(CheckOpenStmt(L, 1)->vm));
    return 1;
}

int StmtParameterName(lua_State* L) {
    StmtHandle* s = CheckOpenStmt(L, 1);
    // Null comes back for an anonymous or out-of-range parameter, and both give nil.
    const char* name = sqlite3_bind_parameter_name(s->vm, luaL_checkint(L, 2));
    if (name)
        lua_pushstring(L, name);
    else
        lua_pushnil(L);
    return 1;
}

int StmtColumns(lua_State* L) {
    lua_pushinteger(L, sqlite3_column_count(CheckOpenStmt(L, 1)->vm));
    return 1;
}

// Column indexes of get_value and get_name start at 0, as in SQLite.
int CheckColumn(lua_State* L, sqlite3_stmt* vm, int arg) {
    const int column = luaL_checkint(L, arg);
    // For a statement with three columns only 0, 1 and 2 pass; any other value raises an argument
    // error on argument arg.
    luaL_argcheck(L, column >= 0 && column < sqlite3_column_count(vm), arg,
                  "column index out of range");
    return column;
}

int StmtGetValue(lua_State* L) {
    StmtHandle* s = CheckOpenStmt(L, 1);
    PushColumn(L, s->vm, CheckColumn(L, s->vm, 2));
    return 1;
}

int StmtGetName(lua_State* L) {
    StmtHandle* s = CheckOpenStmt(L, 1);
    lua_pushstring(L, sqlite3_column_name(s->vm, CheckColumn(L, s->vm, 2)));
    return 1;
}

int StmtGetValues(lua_State* L) {
    return PushRow(L, CheckOpenStmt(L, 1)->vm, RowKind::Array);
}
int StmtGetNamedValues(lua_State* L) {
    return PushRow(L, CheckOpenStmt(L, 1)->vm, RowKind::Names);
}
int StmtGetUValues(lua_State* L) {
    return PushRow(L, CheckOpenStmt(L, 1)->vm, RowKind::Values);
}

int PushNames(lua_State* L, bool asTable) {
    sqlite3_stmt* vm = CheckOpenStmt(L, 1)->vm;
    const int n = sqlite3_column_count(vm);
    if (asTable)
        lua_createtable(L, n, 0);
    else
        luaL_checkstack(L, n, "too many columns");
    for (int i = 0; i < n; ++i) {
        lua_pushstring(L, sqlite3_column_name(vm, i));
        if (asTable) lua_rawseti(L, -2, i + 1);
    }
    return asTable ? 1 : n;
}

int StmtGetNames(lua_State* L) {
    return PushNames(L, true);
}
int StmtGetUNames(lua_State* L) {
    return PushNames(L, false);
}

int StmtNRows(lua_State* L) {
    CheckOpenStmt(L, 1);
    // The iterator resets the statement when the rows end instead of finalizing it, so the
    // statement can be iterated again.
    PushRowIterator(L, 1, RowKind::Names, false);
    return 1;
}
int StmtRows(lua_State* L) {
    CheckOpenStmt(L, 1);
    PushRowIterator(L, 1, RowKind::Array, false);
    return 1;
}
int StmtURows(lua_State* L) {
    CheckOpenStmt(L, 1);
    PushRowIterator(L, 1, RowKind::Values, false);
    return 1;
}

int StmtLastInsertRowid(lua_State* L) {
    sqlite3_stmt* vm = CheckOpenStmt(L, 1)->vm;
    // The connection is asked, so the result is its last inserted rowid, whichever statement
    // inserted it.
    lua_pushnumber(L, lua_Number(sqlite3_last_insert_rowid(sqlite3_db_handle(vm))));
    return 1;
}

int StmtGc(lua_State* L) {
    // __gc receives this type's own userdata, so no type check is made; FinalizeStmt skips a
    // statement already finalized.
    FinalizeStmt(static_cast<StmtHandle*>(lua_touserdata(L, 1)));
    return 0;
}

int StmtToString(lua_State* L) {
    StmtHandle* s = CheckStmt(L, 1);
    if (s->vm)
        lua_pushfstring(L, "%s (%p)", kStmtType, static_cast<void*>(s));
    else
        lua_pushfstring(L, "%s (closed)", kStmtType);
    return 1;
}

// Upvalues: 1 statement, 2 row kind, 3 finalize at end, 4 rows ended and finalized.
int RowIteratorStep(lua_State* L) {
    // After a finalizing iterator has ended, further calls return nothing instead of raising on
    // the finalized statement.
    if (lua_toboolean(L, lua_upvalueindex(4))) return 0;
    auto* s = static_cast<StmtHandle*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (!s->vm) return luaL_error(L, "attempt to use closed %s", kStmtType);
    const auto kind = static_cast<RowKind>(lua_tointeger(L, lua_upvalueindex(2)));
    const bool finalizeAtEnd = lua_toboolean(L, lua_upvalueindex(3));
    const int rc = sqlite3_step(s->vm);
    if (rc == SQLITE_ROW) return PushRow(L, s->vm, kind);
    // The message is pushed before the finalize or reset, which can change what sqlite3_errmsg
    // reports.
    if (rc != SQLITE_DONE) lua_pushstring(L, sqlite3_errmsg(sqlite3_db_handle(s->vm)));
    if (finalizeAtEnd) {
        FinalizeStmt(s);
        lua_pushboolean(L, 1);
        lua_replace(L, lua_upvalueindex(4));
    } else {
        // After the reset, the next call starts over from the first row.
        sqlite3_reset(s->vm);
    }
    // Returning no values ends a generic for loop; any other code raises with the message pushed
    // above as the error value.
    return rc == SQLITE_DONE ? 0 : lua_error(L);
}

const luaL_Reg kStmtMethods[] = {
    {"step", StmtStep},
    {"reset", StmtReset},
    {"finalize", StmtFinalize},
    {"isopen", StmtIsOpen},
    {"bind", StmtBind},
    {"bind_blob", StmtBindBlob},
    {"bind_values", StmtBindValues},
    {"bind_names", StmtBindNames},
    {"bind_parameter_count", StmtParameterCount},
    {"bind_parameter_name", StmtParameterName},
    {"columns", StmtColumns},
    {"get_value", StmtGetValue},
    {"get_values", StmtGetValues},
    {"get_named_values", StmtGetNamedValues},
    {"get_uvalues", StmtGetUValues},
    {"get_name", StmtGetName},
    {"get_names", StmtGetNames},
    {"get_unames", StmtGetUNames},
    {"nrows", StmtNRows},
    {"rows", StmtRows},
    {"urows", StmtURows},
    {"last_insert_rowid", StmtLastInsertRowid},
    {"__gc", StmtGc},
    {"__tostring", StmtToString},
    {nullptr, nullptr},
};

}  // namespace

StmtHandle* CheckStmt(lua_State* L, int index) {
    return static_cast<StmtHandle*>(luaL_checkudata(L, index, kStmtType));
}

StmtHandle* CheckOpenStmt(lua_State* L, int index) {
    StmtHandle* s = CheckStmt(L, index);
    if (!s->vm) luaL_error(L, "attempt to use closed %s", kStmtType);
    return s;
}

int PushNewStmt(lua_State* L, int dbIndex, const char* sql, size_t length, const char** tail) {
    // A relative index is made absolute because the pushes below would shift it; -1 with three
    // values on the stack becomes 3.
    if (dbIndex < 0) dbIndex = lua_gettop(L) + dbIndex + 1;
    auto* db = static_cast<DbHandle*>(lua_touserdata(L, dbIndex));
    // sqlite3_prepare_v2 takes the length as an int, so longer text is refused before the userdata
    // is created.
    if (length > size_t(INT_MAX)) luaL_error(L, "SQL text too long");
    // The userdata exists (and owns the statement) before SQLite allocates anything.
    auto* s = new (lua_newuserdata(L, sizeof(StmtHandle))) StmtHandle{};
    luaL_getmetatable(L, kStmtType);
    lua_setmetatable(L, -2);
    // The environment table holds the database userdata at [1], keeping the database alive while
    // this statement is reachable.
    lua_createtable(L, 1, 0);
    lua_pushvalue(L, dbIndex);
    lua_rawseti(L, -2, 1);
    lua_setfenv(L, -2);

    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v2(db->db, sql, int(length), &s->vm, &rest);
    // tail is set whether or not preparing succeeded.
    if (tail) *tail = rest;
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s->vm);
        s->vm = nullptr;
        return rc;
    }
    // Text holding only whitespace or comments prepares with SQLITE_OK but a null vm; such a
    // statement stays out of the database's list.
    if (s->vm) {
        s->owner = db;
        // Prepending makes the newest statement the list head.
        s->next = db->statements;
        if (s->next) s->next->prev = s;
        db->statements = s;
    }
    return SQLITE_OK;
}

int FinalizeStmt(StmtHandle* s) {
    // A null or already finalized handle returns SQLITE_OK without calling SQLite, so the finalize
    // method, the row iterator and __gc may all reach the same handle.
    if (!s || !s->vm) return SQLITE_OK;
    const int rc = sqlite3_finalize(s->vm);
    s->vm = nullptr;
    Unlink(s);
    return rc;
}

void PushColumn(lua_State* L, sqlite3_stmt* vm, int column) {
    // The type is read per row, so one column can give a number in one row and a string in
    // another.
    switch (sqlite3_column_type(vm, column)) {
        case SQLITE_INTEGER:
            lua_pushnumber(L, lua_Number(sqlite3_column_int64(vm, column)));
            break;
        case SQLITE_FLOAT:
            lua_pushnumber(L, sqlite3_column_double(vm, column));
            break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(vm, column));
            // Empty text or blob may come back as a null pointer, in which case "" is pushed with
            // length 0; the explicit length keeps embedded zero bytes.
            lua_pushlstring(L, text ? text : "", size_t(sqlite3_column_bytes(vm, column)));
            break;
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(vm, column));
            lua_pushlstring(L, bytes ? bytes : "", size_t(sqlite3_column_bytes(vm, column)));
            break;
        }
        default:
            // SQLITE_NULL, and any other type code, becomes nil.
            lua_pushnil(L);
            break;
    }
}

int BindValue(lua_State* L, sqlite3_stmt* vm, int n, int valueIndex) {
    switch (lua_type(L, valueIndex)) {
        // LUA_TNONE covers an index beyond the arguments, so an omitted value binds NULL.
        case LUA_TNONE:
        case LUA_TNIL:
            return sqlite3_bind_null(vm, n);
        case LUA_TNUMBER: {
            const double d = lua_tonumber(L, valueIndex);
            // 2^63 bounds the int64 range; integral values keep INTEGER storage.
            if (std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
                return sqlite3_bind_int64(vm, n, sqlite3_int64(d));
            // 2.5, NaN, infinities and values such as 1e19 outside the int64 range bind as
            // doubles, while 3.0 binds as the integer 3.
            return sqlite3_bind_double(vm, n, d);
        }
        case LUA_TBOOLEAN:
            return sqlite3_bind_int(vm, n, lua_toboolean(L, valueIndex) ? 1 : 0);
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, valueIndex, &length);
            return sqlite3_bind_text64(vm, n, text, length, SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        default:
            // luaL_argerror does not return; the message names the Lua type, as in "cannot bind a
            // table".
            return luaL_argerror(
                L, valueIndex,
                lua_pushfstring(L, "cannot bind a %s", luaL_typename(L, valueIndex)));
    }
}

int PushRow(lua_State* L, sqlite3_stmt* vm, RowKind kind) {
    const int n = sqlite3_column_count(vm);
    switch (kind) {
        case RowKind::Names:
            lua_createtable(L, 0, n);
            for (int i = 0; i < n; ++i) {
                const char* name = sqlite3_column_name(vm, i);
                // A column without a name is left out, and when two columns share a name the later
                // one overwrites the earlier key.
                if (!name) continue;
                PushColumn(L, vm, i);
                lua_setfield(L, -2, name);
            }
            return 1;
        case RowKind::Array:
            lua_createtable(L, n, 0);
            for (int i = 0; i < n; ++i) {
                PushColumn(L, vm, i);
                lua_rawseti(L, -2, i + 1);
            }
            return 1;
        case RowKind::Values:
            luaL_checkstack(L, n, "too many columns");
            for (int i = 0; i < n; ++i)
                PushColumn(L, vm, i);
            return n;
    }
    return 0;
}

void PushRowIterator(lua_State* L, int stmtIndex, RowKind kind, bool finalizeAtEnd) {
    // The four pushes become upvalues 1 to 4 of RowIteratorStep in this order; upvalue 1 keeps the
    // statement userdata alive during the loop, and upvalue 4 starts false.
    lua_pushvalue(L, stmtIndex);
    lua_pushinteger(L, static_cast<lua_Integer>(kind));
    lua_pushboolean(L, finalizeAtEnd);
    lua_pushboolean(L, 0);
    lua_pushcclosure(L, RowIteratorStep, 4);
}

void RegisterStmtType(lua_State* L) {
    // luaL_newmetatable returns 0 when the metatable already exists, so the methods are registered
    // only once per state.
    if (luaL_newmetatable(L, kStmtType)) {
        luaL_register(L, nullptr, kStmtMethods);
        // The metatable serves as its own __index, so method lookups on a statement userdata find
        // the functions registered above.
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
    }
    lua_pop(L, 1);
}

}  // namespace yox::sqlite
