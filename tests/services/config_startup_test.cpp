// Start-up file: sections and key lines, and the copy of section "Game".
#include <gtest/gtest.h>

#include <string>

#include "services/CYOXStartupCfg.h"
#include "services/DebugTrace.h"
#include "services/LoadStartupCfg.h"
#include "services/YOXCoreCfg.h"
#include "services/config_test_helpers.h"

namespace {

// Lines may end in CRLF or LF. A key and its value are split at the last '=', so "url=a=b" gives
// key "url=a".
TEST(StartupCfg, SectionsAndKeyLines) {
    CYOXStartupCfg t;
    EXPECT_TRUE(
        t.Parse("text before any section = ignored\r\n"
                "[Game]\r\n"
                "width = 640\r\n"
                "height=960\n"
                "\r\n"
                "   \t  indented = \t value with blanks \t \r\n"
                "url=a=b\r\n"
                "tabkey\t= v\r\n"
                "[Log]\n"
                "Debug=debug.log\n"
                "[Game]\n"
                "width=720\n"
                "[Empty]"));
    // A second [Game] header reopens the same section, and width=720 overwrites the earlier 640.
    EXPECT_EQ(t.Get("Game", "width"), "720");  // repeated key replaces
    EXPECT_EQ(t.Get("Game", "height"), "960");
    EXPECT_EQ(t.Get("Game", "indented"), "value with blanks");
    EXPECT_EQ(t.Get("Game", "url=a"), "b");
    // Leading tabs are stripped from a key, as "indented" shows, but a trailing tab stays part of
    // the key.
    EXPECT_EQ(t.Get("Game", "tabkey\t"), "v");  // only blanks end a key
    EXPECT_EQ(t.Get("Log", "Debug"), "debug.log");
    // Text that comes before the first header is ignored.
    EXPECT_EQ(t.Get("Game", "text before any section"), "");
    // Names compare with case.
    EXPECT_EQ(t.Get("game", "width"), "");
    EXPECT_EQ(t.Get("Game", "Width"), "");
    EXPECT_EQ(t.Get("Missing", "width"), "");
    EXPECT_EQ(t.Get("Empty", "x"), "");
}

TEST(StartupCfg, HeaderAndLineLayout) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    };
    // These cases cover a key on the header line, a bare CR as a line end, an empty value, inner
    // blanks kept while a trailing tab is dropped, and "#" or ";" keys that are plain keys because
    // the line has an '='.
    const Case cases[] = {
        {"[Game]width=1", "width", "1"},
        {"[Game] \t\r\n\r\n width=2 ", "width", "2"},
        {"[Game]\rwidth=3\rheight=4", "height", "4"},
        {"[Game]\nk=\n", "k", ""},
        {"[Game]\nk=a b  c\t\n", "k", "a b  c"},
        {"[Game]\nk =   [x]\n", "k", "[x]"},
        {"[Game]\n==v\n", "=", "v"},
        {"[Game]\n#x=1\n", "#x", "1"},
        {"[Game]\n; note=1\n", "; note", "1"},
        {"[Ga me]\nk=1\n", "", ""},  // section "Ga me", not "Game"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CYOXStartupCfg t;
        t.Parse(c.text);
        EXPECT_EQ(t.Get("Game", c.key), c.value);
    }
    CYOXStartupCfg spaced;
    // The blank stays inside the section name, so "Ga me" finds k.
    spaced.Parse("[Ga me]\nk=1\n");
    EXPECT_EQ(spaced.Get("Ga me", "k"), "1");
}

// In every case, a line without '=', a line with an empty key or a broken header makes Parse
// return false. Keys read before that line are kept, and any later lines are dropped.
TEST(StartupCfg, MalformedLineEndsReading) {
    struct Case {
        const char* text;
        bool complete;
    };
    // Each text holds a=1 before the damage and b=2 after it.
    const Case cases[] = {
        {"[Game]\na=1\nno equals sign\nb=2\n", false},
        {"[Game]\na=1\n; a comment\nb=2\n", false},
        {"[Game]\na=1\n=2\nb=2\n", false},
        {"[Game]\na=1\n[Other\nb=2\n", false},
        {"[Game]\na=1\n[Ot[her]\nb=2\n", false},
        {"[Game]\na=1\n[Other]\nnothing\n[Game]\nb=2\n", false},
        {"[Game]\na=1\n[Other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CYOXStartupCfg t;
        EXPECT_EQ(t.Parse(c.text), c.complete);
        EXPECT_EQ(t.Get("Game", "a"), "1");
        EXPECT_EQ(t.Get("Game", "b"), "");
    }
    // Lines before the first section are never read as keys.
    CYOXStartupCfg before;
    // Before the first header no line is checked, so a line without '=' still lets Parse return
    // true.
    EXPECT_TRUE(before.Parse("; comment\nno section at all\n"));
    EXPECT_EQ(before.Get("", "no section at all"), "");
    CYOXStartupCfg unfinished;
    // A header that the end of the text cuts off before ']' fails the parse.
    EXPECT_FALSE(unfinished.Parse("[Game"));
}

TEST(StartupCfg, TextEndsAtNul) {
    CYOXStartupCfg t;
    // The length 16 covers "[Game]\na=1\n" (11 bytes), the NUL, and "b=2\n" (4 bytes). Reading
    // stops at the NUL, so b is never seen.
    t.Parse(std::string("[Game]\na=1\n\0b=2\n", 16));
    EXPECT_EQ(t.Get("Game", "a"), "1");
    EXPECT_EQ(t.Get("Game", "b"), "");
}

// Has looks only in section "Game" and treats an empty value as absent. Set adds a key or
// overwrites it.
TEST(StartupCfg, SetGetHas) {
    CYOXStartupCfg t;
    t.Set("Game", "Packet", "data");
    t.Set("Game", "Empty", "");
    t.Set("Log", "Warn", "w.log");
    EXPECT_EQ(t.Get("Game", "Packet"), "data");
    EXPECT_TRUE(t.Has("Packet"));
    EXPECT_FALSE(t.Has("Empty"));
    EXPECT_FALSE(t.Has("Warn"));  // only section "Game"
    EXPECT_FALSE(t.Has("Missing"));
    t.Set("Game", "Packet", "other");
    EXPECT_EQ(t.Get("Game", "Packet"), "other");
}

// With no path, default.cfg is asked for. The fake file system does not have it, so the load
// returns false and the store gets only these defaults.
TEST(StartupCfg, MissingFileGivesDefaults) {
    cfgtest::FakeFileSystem fs;
    CYOXStartupCfg table;
    YOXCoreCfg cfg;
    EXPECT_FALSE(LoadStartupCfg(nullptr, fs, table, cfg));
    EXPECT_EQ(fs.requests, std::vector<std::string>{"default.cfg"});
    // SaveText writes "i" before an int, true or false for a bool, and quotes around text, with
    // each line ending in CRLF.
    EXPECT_EQ(cfg.SaveText(),
              "locale=\"GB2312\"\r\n"
              "IsDebuging=true\r\n"
              "landscape=false\r\n"
              "notcaption=false\r\n"
              "nDPI=i163\r\n"
              "nWinDPI=i163\r\n"
              "language=\"zh\"\r\n"
              "DefaultLanguage=\"zh\"\r\n"
              "IsAutoScale=false\r\n");
}

// Keys of section "Game" go into the store under other names, and language fills both language and
// DefaultLanguage. Keys of other sections stay in the table only.
TEST(StartupCfg, GameKeysCopiedIntoStore) {
    cfgtest::FakeFileSystem fs;
    fs.files["game.cfg"] =
        "[Game]\r\n"
        "iconv = UTF-8\r\n"
        "homedir = /home/player\r\n"
        "Debug = false\r\n"
        "landscape = 1\r\n"
        "notcaption = true\r\n"
        "DPI = 326\r\n"
        "WinDPI = 96\r\n"
        "width = 640\r\n"
        "height=960\r\n"
        "language = en\r\n"
        "AutoScale = true\r\n"
        "Packet = data\r\n"
        "[Log]\r\n"
        "Debug = debug.log\r\n";
    CYOXStartupCfg table;
    YOXCoreCfg cfg;
    EXPECT_TRUE(LoadStartupCfg("game.cfg", fs, table, cfg));
    EXPECT_EQ(cfg.SaveText(),
              "locale=\"UTF-8\"\r\n"
              "homedir=\"/home/player\"\r\n"
              "IsDebuging=false\r\n"
              "landscape=true\r\n"
              "notcaption=true\r\n"
              "nDPI=i326\r\n"
              "nWinDPI=i96\r\n"
              "nScreenWidth=i640\r\n"
              "nScreenHeight=i960\r\n"
              "language=\"en\"\r\n"
              "DefaultLanguage=\"en\"\r\n"
              "IsAutoScale=true\r\n");
    EXPECT_EQ(table.Get("Game", "Packet"), "data");
    EXPECT_EQ(table.Get("Log", "Debug"), "debug.log");
}

// Debug is true only for "true", and empty keeps the default true. landscape takes a number equal
// to 1 ("01" works, "true" does not). notcaption and AutoScale need exactly lowercase "true". DPI
// takes leading digits, keeps negatives, clamps at 2147483647, and falls back to 163 when there
// are no digits.
TEST(StartupCfg, ValueRules) {
    struct Case {
        const char* game;  // lines of section "Game"
        const char* key;   // global key to check
        const char* saved;
    };
    const Case cases[] = {
        {"Debug=\n", "IsDebuging", "IsDebuging=true\r\n"},
        {"Debug=yes\n", "IsDebuging", "IsDebuging=false\r\n"},
        {"Debug=true\n", "IsDebuging", "IsDebuging=true\r\n"},
        {"landscape=2\n", "landscape", "landscape=false\r\n"},
        {"landscape=01\n", "landscape", "landscape=true\r\n"},
        {"landscape=true\n", "landscape", "landscape=false\r\n"},
        {"notcaption=TRUE\n", "notcaption", "notcaption=false\r\n"},
        {"AutoScale=1\n", "IsAutoScale", "IsAutoScale=false\r\n"},
        {"iconv=\n", "locale", "locale=\"GB2312\"\r\n"},
        {"DPI=240dpi\n", "nDPI", "nDPI=i240\r\n"},
        {"DPI=high\n", "nDPI", "nDPI=i163\r\n"},
        {"DPI=-5\n", "nDPI", "nDPI=i-5\r\n"},
        {"DPI=99999999999\n", "nDPI", "nDPI=i2147483647\r\n"},
        {"WinDPI=\n", "nWinDPI", "nWinDPI=i163\r\n"},
        {"width=640\n", "nScreenHeight", "nScreenHeight=i0\r\n"},
        {"language=\n", "DefaultLanguage", "DefaultLanguage=\"zh\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        CYOXStartupCfg table;
        ASSERT_TRUE(table.Parse(std::string("[Game]\n") + c.game));
        YOXCoreCfg cfg;
        ApplyStartupCfg(table, cfg);
        // Only the checked entry is copied into a fresh store in its own type, so SaveText shows
        // that single line.
        YOXCoreCfg one;
        const YOXCfgEntry* e = cfg.EntryAt(cfg.Ref(c.key));
        ASSERT_NE(e, nullptr);
        switch (e->type) {
            case eCfgInt:
                one.SetInt(e->name.c_str(), nullptr, e->value.i);
                break;
            case eCfgBool:
                one.SetBool(e->name.c_str(), nullptr, e->value.b);
                break;
            default:
                one.SetCString(e->name.c_str(), nullptr, e->text.c_str());
                break;
        }
        EXPECT_EQ(one.SaveText(), c.saved);
    }
    // Height without width sets neither; homedir only when present.
    CYOXStartupCfg table;
    table.Parse("[Game]\nheight=960\nhomedir=\n");
    YOXCoreCfg cfg;
    ApplyStartupCfg(table, cfg);
    EXPECT_EQ(cfg.Ref("nScreenWidth"), -1);
    EXPECT_EQ(cfg.Ref("nScreenHeight"), -1);
    EXPECT_EQ(cfg.Ref("homedir"), -1);
}

// null, "" and the five-character "a.cfg" all make the loader open default.cfg, while the
// six-character "ab.cfg" and longer paths are opened as given.
TEST(StartupCfg, FileNameRule) {
    struct Case {
        const char* path;
        const char* opened;
    };
    const Case cases[] = {{nullptr, "default.cfg"},
                          {"", "default.cfg"},
                          {"a.cfg", "default.cfg"},
                          {"ab.cfg", "ab.cfg"},
                          {"cfg/game.cfg", "cfg/game.cfg"}};
    for (const Case& c : cases) {
        cfgtest::FakeFileSystem fs;
        CYOXStartupCfg table;
        YOXCoreCfg cfg;
        LoadStartupCfg(c.path, fs, table, cfg);
        EXPECT_EQ(fs.requests, std::vector<std::string>{c.opened}) << (c.path ? c.path : "null");
    }
}

TEST(StartupCfg, DamagedFileKeepsKeysBeforeTheDamage) {
    cfgtest::FakeFileSystem fs;
    // The line "screen size follows" has no '=', so parsing stops there. The file still loads
    // (true), and DPI=200, which comes before that line, is applied, while width is lost.
    fs.files["default.cfg"] = "[Game]\r\nDPI=200\r\nscreen size follows\r\nwidth=640\r\n";
    CYOXStartupCfg table;
    YOXCoreCfg cfg;
    EXPECT_TRUE(LoadStartupCfg("default.cfg", fs, table, cfg));
    EXPECT_EQ(cfg.GetInt("nDPI"), 200);
    EXPECT_EQ(cfg.Ref("nScreenWidth"), -1);
}

TEST(StartupCfg, MissingFileIsTracedOnceDebugIsKnown) {
    cfgtest::SinkCapture sink;
    cfgtest::FakeFileSystem fs;
    CYOXStartupCfg table;
    YOXCoreCfg cfg;
    // The trace reads IsDebuging from the very store being loaded. The expected message shows it
    // was written, which the defaults with IsDebuging=true allow.
    SetDebugTraceCfgSource([&] { return static_cast<IYOXCoreCfg*>(&cfg); });
    ResetDebugTrace();
    LoadStartupCfg("missing.cfg", fs, table, cfg);
    // The source is removed and the answer cleared, so later tests do not trace into this local
    // store.
    SetDebugTraceCfgSource({});
    ResetDebugTrace();
    EXPECT_EQ(sink.text, "can not load missing.cfg\n");
}

}  // namespace
