-- sqlite3.lua: a thin layer over the engine's SQLite binding (LuaSQLite3).
--   local db, err = SQLite.Open("save.db")        opens or creates a database file
--   SQLite.Exec(db, sql, ...)                     runs one statement; the values after
--                                                  sql fill its "?" marks (bound, never
--                                                  pasted into the text) -> true or nil, err
--   SQLite.Rows(db, sql, ...)                     the result rows as tables of columns
--   SQLite.Close(db)
-- When the engine has no SQLite binding, SQLite.Available is false and every function
-- returns nil with a message.
SQLite = SQLite or {}

local lib = type(sqlite3) == "table" and sqlite3 or nil
if not lib and type(luaopen_sqlite3) == "function" then
    local ok, result = pcall(luaopen_sqlite3)
    if ok and type(result) == "table" then lib = result end
    if not lib and type(sqlite3) == "table" then lib = sqlite3 end
end
SQLite.Available = lib ~= nil

local function unavailable()
    return nil, "SQLite is not available in this engine"
end

local function prepare(db, sql, ...)
    local stmt = db:prepare(sql)
    if not stmt then return nil, db:errmsg() end
    if select("#", ...) > 0 and stmt:bind_values(...) ~= lib.OK then
        local err = db:errmsg()
        stmt:finalize()
        return nil, err
    end
    return stmt
end

function SQLite.Open(path)
    if not lib then return unavailable() end
    local db, _, err = lib.open(path)
    return db, err
end

function SQLite.Exec(db, sql, ...)
    if not lib then return unavailable() end
    local stmt, err = prepare(db, sql, ...)
    if not stmt then return nil, err end
    local status = stmt:step()
    stmt:finalize()
    if status ~= lib.DONE and status ~= lib.ROW then return nil, db:errmsg() end
    return true
end

function SQLite.Rows(db, sql, ...)
    if not lib then return unavailable() end
    local stmt, err = prepare(db, sql, ...)
    if not stmt then return nil, err end
    local rows = {}
    for row in stmt:nrows() do rows[#rows + 1] = row end
    stmt:finalize()
    return rows
end

function SQLite.Close(db)
    if lib and db then db:close() end
end

return SQLite
