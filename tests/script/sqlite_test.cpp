// The SQLite module with the lsqlite3 interface, driven from Lua.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "script/lua_helpers.h"

using luatest::Eval;
using luatest::LuaPtr;
using luatest::NewScriptState;
using luatest::RunLua;

namespace {

// SQLite counts its allocations only with memory statistics on; they must be switched
// on before SQLite initializes, so before any test runs.
const bool g_memStatus = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1) == SQLITE_OK;

// Every test gets a fresh state whose sqlite3 global holds the module. Ok and Fails record a
// failed expectation but let the test go on, returning the result or the error text.
class ScriptSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        L = NewScriptState();
        // An ASSERT in SetUp ends the test when the module cannot be stored, so no test body runs
        // against a missing global.
        ASSERT_TRUE(RunLua(L.get(), "sqlite3 = luaopen_sqlite3()").ok);
    }

    // Runs a chunk that must succeed and returns its first result.
    std::string Ok(const std::string& code) {
        const auto run = RunLua(L.get(), code);
        EXPECT_TRUE(run.ok) << code << "\n-> " << run.error;
        return run.value;
    }

    // Runs a chunk that must fail and returns its error message.
    std::string Fails(const std::string& code) {
        const auto run = RunLua(L.get(), code);
        EXPECT_FALSE(run.ok) << code << "\n-> returned " << run.value;
        // When the chunk unexpectedly succeeds, the error text is empty, so a caller's search for
        // a message fails too.
        return run.error;
    }

    // A table t(id, name, score) with three rows, through a reused prepared statement.
    void MakeTable() {
        // db is a global so later chunks can reach it. INTEGER PRIMARY KEY gives the rows ids 1, 2
        // and 3 in order, and reset after each step lets the one statement run again with the next
        // row's values.
        Ok(R"lua(
            db = sqlite3.open_memory()
            assert(db:exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, score REAL)") == sqlite3.OK)
            local ins = db:prepare("INSERT INTO t(name, score) VALUES(?, ?)")
            for _, row in ipairs({{"ann", 1.5}, {"bob", 2}, {"cy", -3.25}}) do
                assert(ins:bind_values(row[1], row[2]) == sqlite3.OK)
                assert(ins:step() == sqlite3.DONE)
                assert(ins:reset() == sqlite3.OK)
            end
            assert(ins:finalize() == sqlite3.OK)
        )lua");
    }

    // The fixture owns the state, and resetting this pointer closes the state through LuaCloser,
    // which the collector test relies on.
    LuaPtr L;
};

TEST_F(ScriptSqlite, ResultCodesAndModuleFunctions) {
    struct Case {
        const char* name;
        int value;
    };
    const Case codes[] = {
        {"OK", 0},        {"ERROR", 1},    {"INTERNAL", 2},  {"PERM", 3},     {"ABORT", 4},
        {"BUSY", 5},      {"LOCKED", 6},   {"NOMEM", 7},     {"READONLY", 8}, {"INTERRUPT", 9},
        {"IOERR", 10},    {"CORRUPT", 11}, {"NOTFOUND", 12}, {"FULL", 13},    {"CANTOPEN", 14},
        {"PROTOCOL", 15}, {"EMPTY", 16},   {"SCHEMA", 17},   {"TOOBIG", 18},  {"CONSTRAINT", 19},
        {"MISMATCH", 20}, {"MISUSE", 21},  {"NOLFS", 22},    {"AUTH", 23},    {"FORMAT", 24},
        {"RANGE", 25},    {"NOTADB", 26},  {"ROW", 100},     {"DONE", 101},
    };
    for (const Case& c : codes)
        EXPECT_EQ(Eval(L.get(), std::string("sqlite3.") + c.name), std::to_string(c.value))
            << c.name;
    // version() must report the very library that the test is linked against.
    EXPECT_EQ(Eval(L.get(), "sqlite3.version()"), sqlite3_libversion());
    EXPECT_EQ(Eval(L.get(), "sqlite3.complete('SELECT 1;')"), "true");
    EXPECT_EQ(Eval(L.get(), "sqlite3.complete('SELECT 1')"), "false");
    // complete() needs a terminating semicolon outside any literal; the semicolon inside ';' is
    // string content, so this statement is still incomplete.
    EXPECT_EQ(Eval(L.get(), "sqlite3.complete(\"SELECT ';'\")"), "false");
}

TEST_F(ScriptSqlite, InsertWithBindThenSelectEveryWay) {
    MakeTable();
    EXPECT_EQ(Eval(L.get(), "db:last_insert_rowid()"), "3");
    // changes() counts the rows of the last statement only, one insert, while total_changes() sums
    // all three inserts on this connection.
    EXPECT_EQ(Eval(L.get(), "db:changes()"), "1");
    EXPECT_EQ(Eval(L.get(), "db:total_changes()"), "3");

    // nrows yields one table per row keyed by column name, and bob's REAL score 2 concatenates as
    // 2 in this Lua.
    EXPECT_EQ(Ok(R"lua(
        local out = {}
        for row in db:nrows("SELECT id, name, score FROM t ORDER BY id") do
            out[#out + 1] = row.id .. ":" .. row.name .. ":" .. row.score
        end
        return table.concat(out, ",")
    )lua"),
              "1:ann:1.5,2:bob:2,3:cy:-3.25");
    // rows yields arrays in select order, so #row is 2 and row[1] is the name, here walked from id
    // 3 down to id 1.
    EXPECT_EQ(Ok(R"lua(
        local out = {}
        for row in db:rows("SELECT name, id FROM t ORDER BY id DESC") do
            out[#out + 1] = #row .. "=" .. row[1] .. "/" .. row[2]
        end
        return table.concat(out, ",")
    )lua"),
              "2=cy/3,2=bob/2,2=ann/1");
    // urows hands each column to the loop as its own value; the id stays a number, and cy is
    // filtered out by her negative score.
    EXPECT_EQ(Ok(R"lua(
        local out = {}
        for id, name in db:urows("SELECT id, name FROM t WHERE score > 0 ORDER BY id") do
            out[#out + 1] = type(id) .. id .. name
        end
        return table.concat(out, ",")
    )lua"),
              "number1ann,number2bob");
    // The statements of finished loops are gone: closing has nothing left to finalize.
    EXPECT_EQ(Eval(L.get(), "db:close()"), "0");
}

TEST_F(ScriptSqlite, ValuesKeepTheirTypes) {
    Ok("db = sqlite3.open_memory(); db:exec('CREATE TABLE v(x)')");
    struct Case {
        const char* value;     // Lua expression bound to the parameter
        const char* sqlType;   // typeof(x) stored
        const char* readBack;  // tostring of the value read back
    };
    // 2^53 is a Lua number without a fraction, so it is stored as an integer, yet it reads back as
    // a number printed to 14 significant digits. Booleans are stored as 1 and 0, and nil binds
    // NULL.
    const Case cases[] = {
        {"42", "integer", "42"},
        {"-7", "integer", "-7"},
        {"2^53", "integer", "9.007199254741e+15"},
        {"1.5", "real", "1.5"},
        {"1e300", "real", "1e+300"},
        {"'text'", "text", "text"},
        {"''", "text", ""},
        {"true", "integer", "1"},
        {"false", "integer", "0"},
        {"nil", "null", "nil"},
    };
    for (const Case& c : cases) {
        // Each case deletes the old row first, so the SELECT sees only the value just bound; the
        // value is spliced in as the initializer of local value.
        const std::string code = std::string(R"lua(
            db:exec("DELETE FROM v")
            local s = db:prepare("INSERT INTO v VALUES(?)")
            local value = )lua") +
                                 c.value + R"lua(
            assert(s:bind(1, value) == sqlite3.OK)
            assert(s:step() == sqlite3.DONE)
            s:finalize()
            local q = db:prepare("SELECT typeof(x), x FROM v")
            assert(q:step() == sqlite3.ROW)
            local t, x = q:get_value(0), q:get_value(1)
            q:finalize()
            return t .. "|" .. tostring(x)
        )lua";
        // The expected text joins the SQL type and the read-back text with a bar, for example
        // integer|42.
        EXPECT_EQ(Ok(code), std::string(c.sqlType) + "|" + c.readBack) << c.value;
    }
    // Text with a zero byte and blobs keep every byte.
    EXPECT_EQ(Ok(R"lua(
        db:exec("DELETE FROM v")
        local s = db:prepare("INSERT INTO v VALUES(?)")
        s:bind(1, "a\0b"); s:step(); s:reset()
        s:bind_blob(1, "\1\0\255"); s:step(); s:finalize()
        local out = {}
        for t, x in db:urows("SELECT typeof(x), x FROM v ORDER BY rowid") do
            out[#out + 1] = t .. #x .. x:byte(2) .. x:byte(3)
        end
        return table.concat(out, ",")
    )lua"),
              "text3098,blob30255");
}

// quote() in the SELECTs shows strings in single quotes and numbers bare, so the expected text
// tells the stored types apart.
TEST_F(ScriptSqlite, BindingForms) {
    Ok("db = sqlite3.open_memory(); db:exec('CREATE TABLE p(a, b, c, d)')");
    // bind_names: :name, @name, $name by name; ? by position.
    EXPECT_EQ(Ok(R"lua(
        local s = db:prepare("INSERT INTO p VALUES(:a, @b, $c, ?)")
        assert(s:bind_parameter_count() == 4)
        assert(s:bind_parameter_name(1) == ":a" and s:bind_parameter_name(4) == nil)
        assert(s:bind_names({a = 1, b = "two", c = 3.5, [4] = "four"}) == sqlite3.OK)
        assert(s:step() == sqlite3.DONE)
        s:reset()
        assert(s:bind_names({a = "only a"}) == sqlite3.OK)  -- the rest bind NULL
        assert(s:step() == sqlite3.DONE)
        s:finalize()
        local out = {}
        for a, b, c, d in db:urows("SELECT quote(a), quote(b), quote(c), quote(d) FROM p ORDER BY rowid") do
            out[#out + 1] = table.concat({a, b, c, d}, " ")
        end
        return table.concat(out, ",")
    )lua"),
              "1 'two' 3.5 'four','only a' NULL NULL NULL");
    // Numbered parameters take the matching array index.
    EXPECT_EQ(Ok(R"lua(
        local s = db:prepare("SELECT ?2 || ?1")
        s:bind_names({"x", "y"})
        s:step()
        local v = s:get_value(0)
        s:finalize()
        return v
    )lua"),
              "yx");
    // Wrong counts and types are errors; an index out of range is a result code.
    EXPECT_NE(Fails("local s = db:prepare('SELECT ?, ?'); s:bind_values(1)")
                  .find("incorrect number of parameters to bind (1 given, 2 to bind)"),
              std::string::npos);
    // A table has no SQL form, so binding one raises a Lua error instead of returning a code.
    EXPECT_NE(Fails("local s = db:prepare('SELECT ?'); s:bind(1, {})").find("cannot bind a table"),
              std::string::npos);
    // Binding parameter 2 of a one-parameter statement returns 25, SQLite's range code, without
    // raising an error.
    EXPECT_EQ(Ok("local s = db:prepare('SELECT ?'); return s:bind(2, 1)"), "25");  // RANGE
}

TEST_F(ScriptSqlite, ValuesAreNeverSpliced) {
    MakeTable();
    // The text holds a quote, a statement separator and a comment start; because it is bound as a
    // value, it is stored as written.
    const std::string hostile = "x'); DROP TABLE t; --";
    // A count of 4 shows that table t still exists and gained exactly one new row.
    EXPECT_EQ(
        Ok("local s = db:prepare('INSERT INTO t(name) VALUES(?)'); s:bind_values(\"" + hostile +
           "\"); assert(s:step() == sqlite3.DONE); s:finalize(); "
           "local n; for c in db:urows('SELECT count(*) FROM t') do n = c end; "
           "return n"),
        "4");
    // Returning from inside the urows loop ends it early, and row 4 must hold the text byte for
    // byte.
    EXPECT_EQ(Ok("for name in db:urows('SELECT name FROM t WHERE id = 4') do return name end"),
              hostile);
}

TEST_F(ScriptSqlite, StatementReadersAndReuse) {
    MakeTable();
    // get_name and get_value take 0-based column indexes, while the tables from get_names and
    // get_values are 1-based. Binding 2 makes the rows start at bob.
    EXPECT_EQ(Ok(R"lua(
        local s = db:prepare("SELECT id, name AS who, score FROM t WHERE id >= ? ORDER BY id")
        assert(s:columns() == 3)
        assert(s:get_name(1) == "who")
        local names = s:get_names()
        local n1, n2, n3 = s:get_unames()
        assert(#names == 3 and names[2] == "who" and n3 == "score")
        s:bind_values(2)
        assert(s:step() == sqlite3.ROW)
        local values = s:get_values()
        local named = s:get_named_values()
        local a, b, c = s:get_uvalues()
        assert(values[1] == 2 and values[2] == "bob" and named.who == "bob" and c == 2)
        assert(s:step() == sqlite3.ROW and s:get_value(1) == "cy")
        assert(s:step() == sqlite3.DONE)
        -- reuse with a new binding
        assert(s:reset() == sqlite3.OK)
        s:bind_values(3)
        assert(s:step() == sqlite3.ROW and s:get_value(0) == 3)
        s:reset()
        -- statement iterators reset at the end, so they can run again
        s:bind_values(1)
        local rounds = {}
        for round = 1, 2 do
            local ids = {}
            for row in s:nrows() do ids[#ids + 1] = row.id end
            rounds[round] = table.concat(ids, "")
        end
        local arr = {}
        for row in s:rows() do arr[#arr + 1] = row[2] end
        local u = {}
        for id, who in s:urows() do u[#u + 1] = id .. who end
        s:finalize()
        return rounds[1] .. "/" .. rounds[2] .. "/" .. table.concat(arr, "") .. "/" .. table.concat(u, "")
    )lua"),
              "123/123/annbobcy/1ann2bob3cy");
    // Column indexes run from 0 to columns-1, so 2 on a two-column row and -1 are both rejected as
    // Lua errors.
    EXPECT_NE(Fails("local s = db:prepare('SELECT 1, 2'); s:step(); s:get_value(2)")
                  .find("column index out of range"),
              std::string::npos);
    EXPECT_NE(Fails("local s = db:prepare('SELECT 1'); s:get_value(-1)")
                  .find("column index out of range"),
              std::string::npos);
}

// The callback gets udata, the column count, the values and the names. Values arrive as text, so
// id is the string 1, bob's REAL prints as 2.0 and the NULL row gives nil. Returning 1 gives ABORT
// (4) after one call. Returning nothing lets exec go on, so three rows from two statements give a
// count of 3. An error raised in the callback propagates, and close inside the callback returns
// BUSY (5) while the database stays open.
TEST_F(ScriptSqlite, ExecWithCallback) {
    MakeTable();
    // func(udata, columns, values, names): values as text, NULL as nil.
    EXPECT_EQ(Ok(R"lua(
        db:exec("INSERT INTO t(name) VALUES(NULL)")
        local seen = {}
        local rc = db:exec("SELECT id, name, score FROM t ORDER BY id", function(ud, n, values, names)
            seen[#seen + 1] = ud .. n .. names[1] .. names[2] .. names[3] .. ":" ..
                type(values[1]) .. values[1] .. tostring(values[2]) .. tostring(values[3])
            return 0
        end, "u")
        return rc .. " " .. table.concat(seen, ",")
    )lua"),
              "0 u3idnamescore:string1ann1.5,u3idnamescore:string2bob2.0,"
              "u3idnamescore:string3cy-3.25,u3idnamescore:string4nilnil");
    // A non-zero number stops the exec with ABORT.
    EXPECT_EQ(Ok(R"lua(
        local calls = 0
        local rc = db:exec("SELECT * FROM t", function() calls = calls + 1; return 1 end)
        return rc .. " " .. calls .. " " .. db:errcode()
    )lua"),
              "4 1 4");
    // Several statements; rows of all of them reach the callback.
    EXPECT_EQ(Ok(R"lua(
        local n = 0
        local rc = db:exec("SELECT 1; SELECT 2 UNION SELECT 3;", function() n = n + 1 end)
        return rc .. " " .. n
    )lua"),
              "0 3");
    // An error in the callback stops the exec and reaches the caller as a Lua error.
    EXPECT_NE(
        Fails("db:exec('SELECT * FROM t', function() error('stop here') end)").find("stop here"),
        std::string::npos);
    // The database stays usable and holds no leftover statement.
    EXPECT_EQ(Eval(L.get(), "db:exec('SELECT 1')"), "0");
    // Closing inside a callback is refused (BUSY); the database closes afterwards.
    EXPECT_EQ(Ok(R"lua(
        local inner
        local rc = db:exec("SELECT 1", function() inner = db:close() end)
        return rc .. " " .. inner .. " " .. tostring(db:isopen()) .. " " .. db:close()
    )lua"),
              "0 5 true 0");
}

// Inserting id 1 again makes step return 19; reset returns the same code and errcode still holds
// it. A json('{') failure on row 2 raises partway through the iteration.
TEST_F(ScriptSqlite, ErrorCodesAndMessages) {
    MakeTable();
    // A syntax error makes exec return code 1 rather than raise, and errcode, errmsg and their
    // long-name aliases all report it.
    EXPECT_EQ(Ok("return db:exec('SELEKT 1')"), "1");
    EXPECT_EQ(Eval(L.get(), "db:errcode()"), "1");
    EXPECT_EQ(Eval(L.get(), "db:error_code()"), "1");
    EXPECT_EQ(Eval(L.get(), "db:errmsg()"), "near \"SELEKT\": syntax error");
    EXPECT_EQ(Eval(L.get(), "db:error_message()"), "near \"SELEKT\": syntax error");
    // A failed prepare returns nil followed by the code and SQLite's message instead of raising an
    // error.
    EXPECT_EQ(Ok("local s, code, msg = db:prepare('SELECT * FROM missing'); "
                 "return tostring(s) .. ' ' .. code .. ' ' .. msg"),
              "nil 1 no such table: missing");
    // Text that holds only a comment compiles to no statement, and prepare reports this as an
    // error with code 1.
    EXPECT_EQ(Ok("local s, code, msg = db:prepare('  -- nothing'); "
                 "return tostring(s) .. ' ' .. code .. ' ' .. msg"),
              "nil 1 no SQL statement");
    // The row iterators raise instead: an unknown column inside nrows becomes a Lua error.
    EXPECT_NE(Fails("for r in db:nrows('SELECT nope FROM t') do end").find("no such column: nope"),
              std::string::npos);
    // A constraint failure while stepping is a result code.
    EXPECT_EQ(Ok(R"lua(
        local s = db:prepare("INSERT INTO t(id, name) VALUES(1, 'dup')")
        local rc = s:step()
        local reset = s:reset()
        s:finalize()
        return rc .. " " .. reset .. " " .. db:errcode()
    )lua"),
              "19 19 19");
    // An error in the middle of rows raises a Lua error carrying SQLite's message.
    EXPECT_NE(Fails("for x in db:urows(\"SELECT CASE WHEN id = 2 THEN json('{') ELSE id END "
                    "FROM t ORDER BY id\") do end")
                  .find("malformed JSON"),
              std::string::npos);
}

TEST_F(ScriptSqlite, OpenFilesAndFailures) {
    // The folder name carries the process id so that runs at the same time do not collide.
    const auto dir =
        std::filesystem::temp_directory_path() / ("yox_sqlite_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "data.db").string();
    // A file database that is written and then closed with code 0 must exist on disk afterwards.
    EXPECT_EQ(Ok("local db = sqlite3.open('" + file +
                 "'); db:exec('CREATE TABLE k(v)'); "
                 "db:exec('INSERT INTO k VALUES(7)'); return db:close()"),
              "0");
    EXPECT_TRUE(std::filesystem::exists(file));
    // Reopening reads the stored 7 back, and closing the database inside the loop before returning
    // still lets the chunk succeed.
    EXPECT_EQ(Ok("local db = sqlite3.open('" + file +
                 "'); "
                 "for v in db:urows('SELECT v FROM k') do db:close(); return v end"),
              "7");
    // A path under a missing folder fails with nil, CANTOPEN (14) and SQLite's message.
    EXPECT_EQ(Ok("local db, code, msg = sqlite3.open('" + (dir / "no/such/dir.db").string() +
                 "'); return tostring(db) .. ' ' .. code .. ' ' .. msg"),
              "nil 14 unable to open database file");
    // open_memory returns its database handle as a userdata value.
    EXPECT_EQ(Ok("return type(sqlite3.open_memory())"), "userdata");
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptSqlite, ClosedHandlesAreLuaErrors) {
    MakeTable();
    // iter is advanced one row before the close, so its statement is still live when the database
    // closes.
    Ok(R"lua(
        stmt = db:prepare("SELECT id FROM t ORDER BY id")
        iter = db:urows("SELECT id FROM t ORDER BY id")
        assert(iter() == 1)
        assert(db:close() == sqlite3.OK)
    )lua");
    EXPECT_EQ(Eval(L.get(), "db:isopen()"), "false");
    EXPECT_EQ(Eval(L.get(), "stmt:isopen()"), "false");
    EXPECT_EQ(Eval(L.get(), "db:close()"), "0");       // a second close is harmless
    EXPECT_EQ(Eval(L.get(), "stmt:finalize()"), "0");  // so is finalizing a finalized one
    // tostring marks a closed handle as closed instead of raising an error.
    EXPECT_EQ(Eval(L.get(), "tostring(db)"), "sqlite3 database (closed)");
    EXPECT_EQ(Eval(L.get(), "tostring(stmt)"), "sqlite3 statement (closed)");
    const char* closedDb = "attempt to use closed sqlite3 database";
    const char* closedStmt = "attempt to use closed sqlite3 statement";
    struct Case {
        const char* code;
        const char* message;
    };
    // Each method of a closed handle raises the matching closed message, and passing a handle of
    // the other kind raises a type error.
    const Case cases[] = {
        {"db:exec('SELECT 1')", closedDb},
        {"db:prepare('SELECT 1')", closedDb},
        {"db:nrows('SELECT 1')", closedDb},
        {"db:errcode()", closedDb},
        {"db:last_insert_rowid()", closedDb},
        {"stmt:step()", closedStmt},
        {"stmt:reset()", closedStmt},
        {"stmt:bind(1, 2)", closedStmt},
        {"stmt:bind_values()", closedStmt},
        {"stmt:get_value(0)", closedStmt},
        {"stmt:get_names()", closedStmt},
        {"stmt:nrows()", closedStmt},
        {"iter()", closedStmt},  // the loop's own statement went with the database
        {"db.exec(stmt, 'SELECT 1')", "sqlite3 database expected"},
        {"stmt.step(db)", "sqlite3 statement expected"},
    };
    for (const Case& c : cases)
        EXPECT_NE(Fails(c.code).find(c.message), std::string::npos) << c.code;
}

// The database from the chained call can be reached only through stmt, yet the statement still
// steps after two full collections, so the statement keeps its database alive.
TEST_F(ScriptSqlite, StatementKeepsItsDatabaseAlive) {
    EXPECT_EQ(Ok(R"lua(
        stmt = luaopen_sqlite3().open_memory():prepare("SELECT 40 + 2")
        collectgarbage("collect")
        collectgarbage("collect")
        assert(stmt:step() == sqlite3.ROW)
        return stmt:get_value(0)
    )lua"),
              "42");
}

// Handles left to the collector are freed, whatever order the collector picks; SQLite's
// own allocation count comes back to where it was.
TEST_F(ScriptSqlite, CollectorFreesUnclosedHandles) {
    // Without memory statistics, sqlite3_memory_used cannot track the allocations, so the test
    // stops here.
    ASSERT_TRUE(g_memStatus);
    Ok("local w = sqlite3.open_memory(); w:exec('CREATE TABLE w(x)'); w:close()");  // warm-up
    Ok("collectgarbage('collect')");
    // The baseline is taken after a first open, close and collection, so anything SQLite keeps
    // after its first use is already part of it.
    const sqlite3_int64 before = sqlite3_memory_used();
    // Each round leaves an unclosed database behind with three handles: a stepped statement,
    // dropped in even rounds; a bound statement that never stepped; and an iterator abandoned by
    // break. All of them are left to the collector.
    Ok(R"lua(
        for i = 1, 20 do
            local db = sqlite3.open_memory()
            db:exec("CREATE TABLE t(x); INSERT INTO t VALUES(1), (2), (3)")
            local a = db:prepare("SELECT x FROM t")
            a:step()
            local b = db:prepare("INSERT INTO t VALUES(?)")
            b:bind_values(i)
            for x in db:urows("SELECT x FROM t") do break end  -- loop left early
            if i % 2 == 0 then a = nil end
        end
        collectgarbage("collect")
        collectgarbage("collect")
    )lua");
    // The check needs equality, not just a drop, so every allocation made in the 20 rounds must be
    // given back.
    EXPECT_EQ(sqlite3_memory_used(), before);

    // Handles still open when the state closes are freed by lua_close.
    Ok(R"lua(
        keep = {}
        for i = 1, 5 do
            local db = sqlite3.open_memory()
            keep[#keep + 1] = db:prepare("SELECT 1")
            keep[#keep + 1] = db
        end
    )lua");
    // Five databases and their statements stay reachable from the global keep, so memory stays
    // above the baseline.
    EXPECT_GT(sqlite3_memory_used(), before);
    // Resetting the fixture pointer runs lua_close, which has to free the handles that are still
    // referenced.
    L.reset();
    EXPECT_EQ(sqlite3_memory_used(), before);
}

}  // namespace
