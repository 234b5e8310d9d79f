#pragma once
// Internals of the SQLite binding: the two handle kinds as Lua full userdata and
// the helpers shared by the database and statement methods.
//
// A statement's userdata environment holds its database's userdata, so a database
// lives at least as long as its statements. The database keeps its open statements
// in a list and finalizes them before it closes; a finalized statement leaves the
// list. Both structs are plain data inside Lua-owned memory.

#include <sqlite3.h>

#include <lua.hpp>

namespace yox::sqlite {

struct StmtHandle;

struct DbHandle {
    sqlite3* db = nullptr;             // null once closed
    StmtHandle* statements = nullptr;  // open statements of this database
    int execDepth = 0;                 // exec callbacks running (close is refused)
};

struct StmtHandle {
    sqlite3_stmt* vm = nullptr;  // null once finalized
    DbHandle* owner = nullptr;
    StmtHandle* prev = nullptr;
    StmtHandle* next = nullptr;
};

inline constexpr const char* kDbType = "sqlite3 database";
inline constexpr const char* kStmtType = "sqlite3 statement";

// Argument checks: raise a Lua error for a wrong type or a closed handle.
DbHandle* CheckDb(lua_State* L, int index);  // open or closed
DbHandle* CheckOpenDb(lua_State* L, int index);
StmtHandle* CheckStmt(lua_State* L, int index);  // open or finalized
StmtHandle* CheckOpenStmt(lua_State* L, int index);

// Prepares the first statement of sql on the database at dbIndex and pushes its
// userdata. Returns the SQLite result code; on failure (or when sql holds no
// statement) the pushed statement is already finalized. *tail receives the rest of sql.
int PushNewStmt(lua_State* L, int dbIndex, const char* sql, size_t length, const char** tail);
// Finalizes once and leaves the database's list; returns sqlite3_finalize's code.
int FinalizeStmt(StmtHandle* stmt);

// Column value of the current row: integer and float as number, text and blob as
// string, NULL as nil.
void PushColumn(lua_State* L, sqlite3_stmt* vm, int column);
// Binds the Lua value at valueIndex to parameter n: nil (or none) as NULL, number
// as integer when integral else as double, boolean as 1/0, string as text. Raises
// an argument error for other types. Returns the SQLite result code.
int BindValue(lua_State* L, sqlite3_stmt* vm, int n, int valueIndex);

// Row iterators. kind: names (table by column name), array (table 1..n), values
// (the values themselves). The statement at stmtIndex is finalized when the rows
// end when finalizeAtEnd is set, else reset.
enum class RowKind { Names, Array, Values };
void PushRowIterator(lua_State* L, int stmtIndex, RowKind kind, bool finalizeAtEnd);
// Pushes the current row of vm in the given shape; returns the number of values.
int PushRow(lua_State* L, sqlite3_stmt* vm, RowKind kind);

// Creates the metatables of both handle kinds (once per state).
void RegisterDbType(lua_State* L);
void RegisterStmtType(lua_State* L);

}  // namespace yox::sqlite
