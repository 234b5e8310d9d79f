// Configuration text: reading, writing, round trips and damaged input.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "services/YOXCfgText.h"
#include "services/YOXCoreCfg.h"
#include "services/config_test_helpers.h"

namespace {

// The line end that saving writes.
const std::string CRLF = "\r\n";

// One written line: name, '=', value text, CR LF.
std::string Line(const std::string& name, const std::string& value) {
    return name + '=' + value + CRLF;
}

// i holds both int and bool values, so Bool(true) stores 1.
struct Expect {
    YOXCfgType type;
    long long i = 0;  // int, bool
    double f = 0;
    std::string s;
};

Expect Int(long long v) {
    return {eCfgInt, v, 0, {}};
}
Expect Float(double v) {
    return {eCfgFloat, 0, v, {}};
}
Expect Bool(bool v) {
    return {eCfgBool, v, 0, {}};
}
Expect Str(std::string v) {
    return {eCfgString, 0, 0, std::move(v)};
}

void CheckEntry(const YOXCfgEntry& e, const Expect& x) {
    // A failed ASSERT returns from this function only, which keeps the union from being read
    // through the wrong member.
    ASSERT_EQ(e.type, x.type);
    switch (x.type) {
        case eCfgInt:
            EXPECT_EQ(e.value.i, x.i);
            break;
        case eCfgBool:
            EXPECT_EQ(e.value.b, x.i != 0);
            break;
        case eCfgFloat:
            // NaN never equals itself, so it is checked by kind.
            if (std::isnan(x.f)) {
                EXPECT_TRUE(std::isnan(e.value.f));
            } else {
                // The expected double is narrowed first because entries hold a float.
                EXPECT_EQ(e.value.f, float(x.f));
            }
            break;
        case eCfgString:
            EXPECT_EQ(e.text, x.s);
            break;
        // Expect never builds a uint or object entry, so any other type fails.
        default:
            FAIL();
    }
}

// Lines follow insertion order. Each value has a prefix: i, u or f, quotes for text, or bare
// true/false. The object entry writes nothing.
TEST(ConfigText, SaveWritesOneLinePerEntryByteExact) {
    YOXCoreCfg cfg;
    int obj = 0;
    cfg.SetInt("nA", nullptr, 7);
    cfg.SetInt("neg", nullptr, INT_MIN);
    cfg.SetFloat("f", nullptr, 2.5f);
    cfg.SetFloat("small", nullptr, 0.0000004f);
    cfg.SetCString("s", nullptr, "hello");
    cfg.SetObj("hwnd", nullptr, &obj);  // objects have no line
    cfg.SetBool("yes", nullptr, true);
    cfg.SetBool("no", nullptr, false);
    cfg.SetUint("u", nullptr, 4294967295u);
    cfg.SetCString("empty", nullptr, "");

    std::string expected;
    expected += std::string("nA") + '=' + 'i' + '7' + '\r' + '\n';
    expected += std::string("neg") + '=' + 'i' + "-2147483648" + '\r' + '\n';
    expected += std::string("f") + '=' + 'f' + "2.500000" + '\r' + '\n';
    // Six decimals: 0.0000004 prints as 0.000000.
    expected += std::string("small") + '=' + 'f' + "0.000000" + '\r' + '\n';
    expected += std::string("s") + '=' + '"' + "hello" + '"' + '\r' + '\n';
    expected += std::string("yes") + '=' + "true" + '\r' + '\n';
    expected += std::string("no") + '=' + "false" + '\r' + '\n';
    expected += std::string("u") + '=' + 'u' + "4294967295" + '\r' + '\n';
    expected += std::string("empty") + '=' + '"' + '"' + '\r' + '\n';
    EXPECT_EQ(cfg.SaveText(), expected);
}

TEST(ConfigText, SaveEscapesQuotesAndKeepsBackslashes) {
    struct Case {
        const char* text;
        std::string written;
    };
    // Each quote gains a backslash and other backslashes stay as they are, so a\"b is written
    // "a\\"b". A final backslash gets no closing quote, since \" would read back as an escaped
    // quote.
    const Case cases[] = {
        {"say\"hi\"", std::string("\"say") + '\\' + '"' + "hi" + '\\' + '"' + '"'},
        {"C:\\dir\\file", std::string("\"C:") + '\\' + "dir" + '\\' + "file" + '"'},
        // A final backslash is written without the closing quote.
        {"C:\\dir\\", std::string("\"C:") + '\\' + "dir" + '\\'},
        {"\\", std::string("\"") + '\\'},
        {"a\\\"b", std::string("\"a") + '\\' + '\\' + '"' + "b" + '"'},
    };
    for (const Case& c : cases) {
        YOXCoreCfg cfg;
        cfg.SetCString("k", nullptr, c.text);
        EXPECT_EQ(cfg.SaveText(), Line("k", c.written)) << c.text;
        // And the text reads back unchanged.
        YOXCoreCfg back;
        back.LoadText(cfg.SaveText());
        EXPECT_STREQ(back.GetCString("k"), c.text);
    }
}

TEST(ConfigText, LoadDecodesValues) {
    struct Case {
        std::string line;
        Expect expect;
    };
    // Bare values are typed by shape. Digits alone are int, digits with one dot are float, and
    // lowercase true/false are bool. i, f and u take a number with an optional sign. Anything
    // else, including bare signs and exponents, stays text. Overflow clamps: 99999999999 gives
    // INT_MAX, and u99999999999 gives the all-ones pattern, read as -1.
    const Case cases[] = {
        {"a=1.5", Float(1.5)},
        {"b=42", Int(42)},
        {"c=true", Bool(true)},
        {"c=false", Bool(false)},
        {"e=i7", Int(7)},
        {"f=f2.5", Float(2.5)},
        {"g=u9", Int(9)},  // stored through the int setter
        {"h=hello", Str("hello")},
        {"q=\"x\"", Str("x")},
        {"v=1.2.3", Str("1.2.3")},
        {"s=", Str("")},
        {"t=True", Str("True")},
        {"t=TRUE", Str("TRUE")},
        {"i=i7.9", Int(7)},
        {"i=i.5", Int(0)},
        {"f=f.5", Float(0.5)},
        {"f=f3.", Float(3.0)},
        {"d=.25", Float(0.25)},
        {"d=7.", Float(7.0)},
        {"big=99999999999", Int(INT_MAX)},
        {"big=i99999999999", Int(INT_MAX)},
        {"u=u4294967295", Int(-1)},
        {"u=u99999999999", Int(-1)},
        {"bare=-5", Str("-5")},
        {"plus=+5", Str("+5")},
        {"x=i", Str("i")},
        {"x=f", Str("f")},
        {"x=u", Str("u")},
        {"x=i5x", Str("i5x")},
        {"x=u-5", Str("u-5")},
        {"x=i+5", Str("i+5")},
        {"x=i-", Str("i-")},
        {"x=1e5", Str("1e5")},
        {"x=f1e5", Str("f1e5")},
        {"x=abc\"def\"", Str("abc\"def\"")},
        // Negative numbers as save writes them.
        {"n=i-5", Int(-5)},
        {"n=i-2147483648", Int(INT_MIN)},
        {"n=i-99999999999", Int(INT_MIN)},
        {"n=f-2.500000", Float(-2.5)},
        {"n=finf", Float(INFINITY)},
        {"n=f-inf", Float(-INFINITY)},
        {"n=fnan", Float(NAN)},
        {"n=f-nan", Float(NAN)},
        // Quoted text.
        {"q=\"a\\\"b\"", Str("a\"b")},
        {"q=\"a\\b\"", Str("a\\b")},
        {"q=\"unterminated", Str("unterminated")},
        {"q=\"ab\"cd", Str("ab")},
        {"q=\"C:\\dir\\", Str("C:\\dir\\")},
        {"q=\"", Str("")},
        {"q=\"\"", Str("")},
        {"q=\"a=b\"", Str("a=b")},
        // The name ends at the first '='.
        {"url=a=b", Str("a=b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        YOXCoreCfg cfg;
        cfg.LoadText(c.line + CRLF);
        // Each case must produce exactly one entry.
        ASSERT_EQ(cfg.Count(), 1);
        CheckEntry(*cfg.EntryAt(0), c.expect);
    }
}

TEST(ConfigText, LoadUsesFirstTokenOfEachLine) {
    YOXCoreCfg cfg;
    // Leading blanks are skipped, and the value ends at the first blank, tab or lone CR, with the
    // rest of the line ignored. So f=i6 after a lone CR is lost, and the quoted "two words" keeps
    // only "two". An empty name is kept.
    cfg.LoadText(
        "  a=i1 trailing words b=i2\r\n"
        "\tb=i3\r\n"
        "no equals sign here\r\n"
        "\r\n"
        "   \r\n"
        "c=\"two words\"\r\n"
        "d=i4\tafter-tab\r\n"
        "e=i5\rf=i6\r\n"
        "=i8\r\n"
        "last=i9");  // no line end
    EXPECT_EQ(cfg.SaveText(), Line("a", "i1") + Line("b", "i3") + Line("c", "\"two\"") +
                                  Line("d", "i4") + Line("e", "i5") + Line("", "i8") +
                                  Line("last", "i9"));
}

TEST(ConfigText, LoadAcceptsLfLineEnds) {
    YOXCoreCfg cfg;
    // Both LF and CRLF end a line, and the empty line between them adds nothing.
    cfg.LoadText("a=i1\nb=i2\r\nc=i3\n\nd=i4\n");
    EXPECT_EQ(cfg.Count(), 4);
    EXPECT_EQ(cfg.GetInt("a"), 1);
    EXPECT_EQ(cfg.GetInt("d"), 4);
}

TEST(ConfigText, LoadMergesIntoExistingEntries) {
    YOXCoreCfg cfg;
    cfg.SetUint("nLongClickTime", nullptr, 1000u);
    cfg.SetFloat("fScreenScale", nullptr, 1.0f);
    cfg.SetCString("keep", nullptr, "kept");
    cfg.SetCString("name", nullptr, "old");
    // Names match ignoring case, and the stored spelling stays. An existing entry keeps its type
    // and converts the value (int 2 into float 2.0). A number aimed at a text entry is dropped, so
    // name stays "new".
    cfg.LoadText(
        "NLONGCLICKTIME=u400\r\n"  // uint entry stays uint
        "fScreenScale=2\r\n"       // int value converted into the float entry
        "name=new\r\n"
        "name=i5\r\n"  // a number does not go into a text entry
        "added=i1\r\n");
    EXPECT_EQ(cfg.Count(), 5);
    EXPECT_EQ(cfg.GetUint("nLongClickTime"), 400u);
    EXPECT_EQ(cfg.EntryAt(0)->name, "nLongClickTime");
    EXPECT_EQ(cfg.GetFloat("fScreenScale"), 2.0f);
    EXPECT_STREQ(cfg.GetCString("keep"), "kept");
    EXPECT_STREQ(cfg.GetCString("name"), "new");
    EXPECT_EQ(cfg.GetInt("added"), 1);
}

TEST(ConfigText, LongLinesAreSkippedNotFatal) {
    // A line of kCfgMaxLine bytes fits, and one byte more does not. The unterminated quote makes
    // the value every x.
    const std::string fits = "a=\"" + std::string(kCfgMaxLine - 3, 'x');     // 1022 bytes
    const std::string tooLong = "b=\"" + std::string(kCfgMaxLine - 2, 'y');  // 1023 bytes
    ASSERT_EQ(fits.size(), 1022u);
    ASSERT_EQ(tooLong.size(), 1023u);
    YOXCoreCfg cfg;
    cfg.LoadText("first=i1\r\n" + fits + CRLF + tooLong + CRLF + "after=i2\r\n" + tooLong);
    // first, a and after. A skipped line, including one at the end without a line end, only drops
    // that line.
    EXPECT_EQ(cfg.Count(), 3);
    EXPECT_EQ(std::string(cfg.GetCString("a")).size(), kCfgMaxLine - 3);
    EXPECT_EQ(cfg.Ref("b"), -1);
    EXPECT_EQ(cfg.GetInt("after"), 2);

    // Names longer than 255 characters are kept whole.
    YOXCoreCfg names;
    const std::string longName(600, 'n');
    names.LoadText(longName + "=i3\r\n");
    EXPECT_EQ(names.GetInt(longName.c_str()), 3);
}

TEST(ConfigText, SaveLeavesOutWhatCannotBeReadBack) {
    YOXCoreCfg cfg;
    cfg.SetInt("before", nullptr, 1);
    cfg.SetCString("multi", nullptr, "x\r\nnDPI=i999");  // would add nDPI on reading
    cfg.SetCString("lf", nullptr, "a\nb=i5");
    cfg.SetCString("cr", nullptr, "a\rb");
    cfg.SetInt("has=eq", nullptr, 2);
    cfg.SetInt("has blank", nullptr, 3);
    cfg.SetInt("has\ttab", nullptr, 4);
    cfg.SetCString("huge", nullptr, std::string(2000, 'z').c_str());
    cfg.SetInt("after", nullptr, 5);

    // An entry is left out when its text holds CR or LF, its name holds '=', a blank or a tab, or
    // its line would be too long. Later entries are still written.
    const std::string text = cfg.SaveText();
    EXPECT_EQ(text, Line("before", "i1") + Line("after", "i5"));
    YOXCoreCfg back;
    back.LoadText(text);
    EXPECT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Ref("nDPI"), -1);
}

TEST(ConfigText, SaveKeepsTextsWithBlanksButReadingStopsAtTheBlank) {
    YOXCoreCfg cfg;
    cfg.SetCString("title", nullptr, "two words");
    cfg.SetInt("next", nullptr, 1);
    EXPECT_EQ(cfg.SaveText(), Line("title", "\"two words\"") + Line("next", "i1"));
    YOXCoreCfg back;
    back.LoadText(cfg.SaveText());
    // The blank is written inside the quotes, but reading stops at it.
    EXPECT_STREQ(back.GetCString("title"), "two");
    EXPECT_EQ(back.GetInt("next"), 1);
}

TEST(ConfigText, RoundTripKeepsValues) {
    YOXCoreCfg cfg;
    cfg.SetInt("i0", nullptr, 0);
    cfg.SetInt("iMax", nullptr, INT_MAX);
    cfg.SetInt("iMin", nullptr, INT_MIN);
    cfg.SetInt("iNeg", nullptr, -5);
    cfg.SetFloat("fHalf", nullptr, 0.5f);
    cfg.SetFloat("fNeg", nullptr, -1234.125f);
    // 2^24 prints exactly with six decimals.
    cfg.SetFloat("fBig", nullptr, 16777216.0f);
    cfg.SetFloat("fInf", nullptr, -INFINITY);
    cfg.SetBool("bT", nullptr, true);
    cfg.SetBool("bF", nullptr, false);
    cfg.SetCString("sQuote", nullptr, "a\"b\"");
    cfg.SetCString("sSlash", nullptr, "\\\\server\\share\\");
    cfg.SetCString("sEmpty", nullptr, "");
    cfg.SetCString("sDigits", nullptr, "42");
    cfg.SetCString("sTrue", nullptr, "true");
    // Non-ASCII bytes pass through unchanged.
    cfg.SetCString("sGb", nullptr, "\xC4\xE3\xBA\xC3");
    cfg.SetUint("uMax", nullptr, UINT_MAX);
    const std::string text = cfg.SaveText();

    // Into a fresh store: same values; uint entries come back as int (same bits).
    YOXCoreCfg fresh;
    fresh.LoadText(text);
    ASSERT_EQ(fresh.Count(), cfg.Count());
    for (int i = 0; i < cfg.Count(); ++i) {
        const YOXCfgEntry& a = *cfg.EntryAt(i);
        const YOXCfgEntry& b = *fresh.EntryAt(i);
        SCOPED_TRACE(a.name);
        EXPECT_EQ(b.name, a.name);
        // A fresh store has no uint entry to merge into, so u lines load as int.
        EXPECT_EQ(b.type, a.type == eCfgUint ? eCfgInt : a.type);
        EXPECT_EQ(b.text, a.text);
        if (a.type != eCfgString) {
            // Comparing value.u checks the raw bits for ints, floats and bools, -INFINITY
            // included.
            EXPECT_EQ(b.value.u, a.value.u);
        }
    }
    // Into the store it came from: nothing changes at all.
    cfg.LoadText(text);
    // Merging keeps every existing type, so saving again gives identical bytes.
    EXPECT_EQ(cfg.SaveText(), text);
    EXPECT_EQ(cfg.EntryAt(cfg.Count() - 1)->type, eCfgUint);
}

TEST(ConfigText, DamagedInputNeverFails) {
    const std::string inputs[] = {
        std::string("a=i1\0b=i2\r\nc=i3", 16),
        "\r\n\r\n\r\n",
        "=",
        "==",
        "\"",
        "a==b",
        std::string(5000, '='),
        std::string(3000, '\n'),
        "\xFF\xFE\x00\x01=\x80\r\n",
        "a=\"\\",
        "a=\"\\\\\\\"",
    };
    for (const std::string& in : inputs) {
        YOXCoreCfg cfg;
        cfg.LoadText(in);
        // Whatever was read saves and reads back to the same text.
        YOXCoreCfg back;
        back.LoadText(cfg.SaveText());
        // Whatever was read must survive a second save and load unchanged.
        EXPECT_EQ(back.SaveText(), cfg.SaveText());
    }
    YOXCoreCfg nul;
    nul.LoadText(std::string("a=i1\0b=i2\r\nc=i3", 16));
    EXPECT_EQ(nul.GetInt("a"), 1);
    EXPECT_EQ(nul.Ref("b"), -1);
    EXPECT_EQ(nul.GetInt("c"), 3);
}

TEST(ConfigText, SaveAndLoadFiles) {
    cfgtest::TempDir dir;
    const std::string path = dir.File("user.cfg");
    YOXCoreCfg cfg;
    cfg.SetInt("a", nullptr, 1);
    cfg.SetCString("s", nullptr, "x");
    // save returns true once the file is written.
    ASSERT_TRUE(cfg.save(path.c_str()));
    EXPECT_EQ(cfgtest::ReadBytes(path), Line("a", "i1") + Line("s", "\"x\""));

    // Saving again replaces the file whole and leaves no temporary file.
    cfg.SetInt("a", nullptr, 2);
    ASSERT_TRUE(cfg.save(path.c_str()));
    EXPECT_EQ(cfgtest::ReadBytes(path), Line("a", "i2") + Line("s", "\"x\""));
    // Only user.cfg remains in the folder.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"user.cfg"});

    // Without a file system, load reads the host path ('\' works as '/').
    YOXCoreCfg back;
    back.SetInt("own", nullptr, 9);
    std::string dosPath = path;
    std::replace(dosPath.begin(), dosPath.end(), '/', '\\');
    // Loading merges: the existing own entry survives alongside a and s.
    EXPECT_TRUE(back.load(dosPath.c_str()));
    EXPECT_EQ(back.GetInt("a"), 2);
    EXPECT_EQ(back.GetInt("own"), 9);  // merged, not cleared

    // A folder that does not exist: nothing written, false.
    EXPECT_FALSE(cfg.save(dir.File("missing/x.cfg").c_str()));
    EXPECT_FALSE(cfg.save(""));
    EXPECT_FALSE(back.load(dir.File("missing.cfg").c_str()));
    // own, a and s: a failed load leaves the store as it was.
    EXPECT_EQ(back.Count(), 3);
}

TEST(ConfigText, LoadGoesThroughFileSystem) {
    cfgtest::FakeFileSystem fs;
    fs.files["cfg/user.cfg"] = "a=i1\r\nb=i2";
    fs.trailingJunk = "\r\njunk=i666\r\n";  // past the end of the entry
    YOXCoreCfg cfg(&fs);
    cfg.SetInt("own", nullptr, 3);
    // With a file system, load opens through it once and reads only GetSize() bytes, so junk past
    // the entry is ignored.
    EXPECT_TRUE(cfg.load("cfg/user.cfg"));
    EXPECT_EQ(fs.requests, std::vector<std::string>{"cfg/user.cfg"});
    EXPECT_EQ(cfg.Count(), 3);
    EXPECT_EQ(cfg.GetInt("b"), 2);
    EXPECT_EQ(cfg.Ref("junk"), -1);

    // A missing file: false, store unchanged.
    EXPECT_FALSE(cfg.load("nothing.cfg"));
    EXPECT_EQ(cfg.Count(), 3);
    // An empty file opens and adds nothing.
    fs.files["empty.cfg"] = "";
    // An empty file counts as loaded and adds nothing.
    EXPECT_TRUE(cfg.load("empty.cfg"));
    EXPECT_EQ(cfg.Count(), 3);
}

}  // namespace
