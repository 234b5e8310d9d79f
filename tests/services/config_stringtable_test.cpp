// Language string tables.
#include <gtest/gtest.h>

#include <string>

#include "services/CYOXStringTable.h"
#include "services/config_test_helpers.h"

namespace {

// Mixed CRLF, LF and lone CR line ends with blank lines in between. The key ends at the last '=',
// so "a=b=c" gives key "a=b". A line without '=' adds nothing, and keys match exactly, including
// case.
TEST(StringTable, LinesAndTranslate) {
    CYOXStringTable t;
    t.LoadText(
        "\r\n\r\n"
        "Hello=Bonjour\r\n"
        "Yes=Oui\n"
        "No=Non\r"
        "\n\n\r\r"
        "a=b=c\r\n"
        "no equals sign\r\n"
        "Empty=\r\n"
        "=orphan\r\n"
        "case=lower\r\n"
        "Hello=Salut\r\n"
        "Ok=Fine",
        false);
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Hello", "Salut"},  // a repeated key takes the new value
        {"Yes", "Oui"},     {"No", "Non"},          {"a=b", "c"},
        {"Empty", ""},      {"Ok", "Fine"},  // last line without a line end
        {"CASE", "CASE"},   {"case", "lower"},      {"no equals sign", "no equals sign"},
        {"", ""},           {"Missing", "Missing"}, {"Hello ", "Hello "},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(t.Translate(c.in), c.out) << c.in;
    // Hello, Yes, No, a=b, Empty, case and Ok. The repeated Hello replaces its entry, and
    // "=orphan" adds none.
    EXPECT_EQ(t.Count(), 7u);
    // A null input gives an empty string, not a null pointer.
    EXPECT_STREQ(t.Translate(nullptr), "");
}

TEST(StringTable, SwapMapsValuesBackToKeys) {
    CYOXStringTable t;
    // With true, each value becomes a key that maps back to its key. Bye and Hi share Salut, so
    // the later line wins.
    t.LoadText("Hello=Bonjour\r\nBye=Salut\r\nHi=Salut\r\nUntranslated=\r\n", true);
    EXPECT_STREQ(t.Translate("Bonjour"), "Hello");
    EXPECT_STREQ(t.Translate("Salut"), "Hi");
    EXPECT_STREQ(t.Translate("Hello"), "Hello");
    EXPECT_STREQ(t.Translate(""), "");  // an empty value gives no entry
    // Bonjour and Salut.
    EXPECT_EQ(t.Count(), 2u);
}

TEST(StringTable, ResultIsACopy) {
    CYOXStringTable t;
    t.LoadText("k=v", false);
    std::string in = "k";
    // The input buffer is overwritten before the check, so the result must not point into it.
    const char* out = t.Translate(in.c_str());
    in = "changed";
    EXPECT_STREQ(out, "v");
    // Feeding the result back in is fine.
    EXPECT_STREQ(t.Translate(t.Translate("missing")), "missing");
}

TEST(StringTable, LoadThroughFileSystem) {
    cfgtest::FakeFileSystem fs;
    fs.files[CYOXStringTable::FileName("en")] = "Start=Go\r\n";
    fs.files[CYOXStringTable::FileName("fr")] = "Start=Allez";
    // Opened files read on into these bytes. Load still stops at GetSize(), so Junk never becomes
    // a key.
    fs.trailingJunk = "\r\nJunk=Bad";
    CYOXStringTable t(&fs);
    EXPECT_EQ(CYOXStringTable::FileName("en"), "en_text.txt");

    EXPECT_EQ(t.Load("en_text.txt", false), 1);
    EXPECT_STREQ(t.Translate("Start"), "Go");
    EXPECT_STREQ(t.Translate("Junk"), "Junk");

    // The language switch: undo English, then apply French.
    EXPECT_EQ(t.Load("en_text.txt", true), 1);
    EXPECT_STREQ(t.Translate("Go"), "Start");
    EXPECT_STREQ(t.Translate("Start"), "Start");
    // French replaces the swapped entries rather than adding to them.
    EXPECT_EQ(t.Load("fr_text.txt", false), 1);
    EXPECT_STREQ(t.Translate("Start"), "Allez");
    EXPECT_STREQ(t.Translate("Go"), "Go");

    // A missing table: 0 and no entries left.
    EXPECT_EQ(t.Load("de_text.txt", false), 0);
    EXPECT_EQ(t.Count(), 0u);
    EXPECT_STREQ(t.Translate("Start"), "Start");
    EXPECT_EQ(fs.requests, (std::vector<std::string>{"en_text.txt", "en_text.txt", "fr_text.txt",
                                                     "de_text.txt"}));

    CYOXStringTable noFs;
    EXPECT_EQ(noFs.Load("en_text.txt", false), 0);
}

TEST(StringTable, TextEndsAtNul) {
    CYOXStringTable t;
    // Fourteen bytes: "a=1", CR LF, "b=2", NUL, CR LF, "c=3". Everything from the NUL on is
    // ignored.
    t.LoadText(std::string("a=1\r\nb=2\0\r\nc=3", 14), false);
    EXPECT_STREQ(t.Translate("b"), "2");
    EXPECT_STREQ(t.Translate("c"), "c");
}

}  // namespace
