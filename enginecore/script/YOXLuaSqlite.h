#pragma once
// SQLite for scripts with the lsqlite3 interface, on the system's libsqlite3.
//
//   local sqlite3 = luaopen_sqlite3()
//   local db = sqlite3.open_memory()            -- or sqlite3.open(path)
//   db:exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)")
//   local stmt = db:prepare("INSERT INTO t(name) VALUES(?)")
//   stmt:bind_values("x"); stmt:step(); stmt:reset()
//   for row in db:nrows("SELECT * FROM t") do print(row.id, row.name) end
//   db:close()
//
// Module: open, open_memory, version, complete and the result codes (OK, ERROR, ...,
// ROW, DONE). Database: exec, prepare, nrows, rows, urows, close, isopen, errcode,
// errmsg, last_insert_rowid, changes, total_changes, busy_timeout. Statement: step,
// reset, finalize, bind, bind_blob, bind_values, bind_names, bind_parameter_count,
// bind_parameter_name, get_value, get_values, get_named_values, get_uvalues, get_name,
// get_names, get_unames, columns, nrows, rows, urows, isopen, last_insert_rowid.
//
// Handles are freed exactly once, by close/finalize or by the garbage collector.
// Closing a database finalizes its statements; using a closed handle raises a Lua
// error. Values reach SQL only through bound parameters.

struct lua_State;

// Returns the module table (one per Lua state; later calls return the same table).
extern "C" int luaopen_sqlite3(lua_State* L);
