// CYOXString: code-page conversions through the engine code page.
#include <gtest/gtest.h>

#include "common/CYOXString.h"

namespace {

// Restores the process-wide code page after each test.
class StringTest : public testing::Test {
protected:
    void SetUp() override { CYOXString::SetCodePage("GB2312"); }
    void TearDown() override { CYOXString::SetCodePage(nullptr); }
};

const char* kZhongWenUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";  // two CJK characters
const char* kZhongWenGb = "\xD6\xD0\xCE\xC4";

}  // namespace

TEST_F(StringTest, DefaultCodePageIsGB2312) {
    CYOXString::SetCodePage(nullptr);
    EXPECT_EQ(CYOXString::GetCodePage(), "GB2312");
}

TEST_F(StringTest, Utf8ToCodePageAndBack) {
    CYOXString s;
    EXPECT_TRUE(s.ConstructWithUtf8(kZhongWenUtf8));
    EXPECT_EQ(s.str(), kZhongWenGb);
    EXPECT_EQ(s.GetUtf8String(), kZhongWenUtf8);
    EXPECT_EQ(s.GetUtf16(), (std::u16string{char16_t(0x4E2D), char16_t(0x6587)}));
}

TEST_F(StringTest, SubStringCountsUtf16Units) {
    CYOXString s;
    s.ConstructWithUtf8(
        "a\xE4\xB8\xAD"
        "b\xE6\x96\x87");  // a, CJK, b, CJK
    EXPECT_EQ(s.GetSubString(1, 2).str(),
              "\xD6\xD0"
              "b");
    EXPECT_EQ(s.GetSubString(3, 10).str(), "\xCE\xC4");
    EXPECT_TRUE(s.GetSubString(4, 1).empty());
    EXPECT_TRUE(s.GetSubString(0, 0).empty());
    EXPECT_EQ(s.GetSubString(-3, 1).str(), "a");
}

TEST_F(StringTest, UnconvertibleInputIsReportedButTheRestConverts) {
    CYOXString s;
    // An invalid UTF-8 byte between two ASCII letters.
    EXPECT_FALSE(
        s.ConstructWithUtf8("a\xFF"
                            "b"));
    EXPECT_EQ(s.str(), "ab");
    // A character that GB2312 cannot represent (a musical note).
    EXPECT_FALSE(s.ConstructWithUtf8("x\xE2\x99\xAAy"));
    EXPECT_EQ(s.str(), "xy");
}

TEST_F(StringTest, OtherCodePagesAndUtf16Input) {
    CYOXString::SetCodePage("UTF-8");
    CYOXString s;
    EXPECT_TRUE(s.ConstructWithUtf16(u"\u00e9t\u00e9"));
    EXPECT_EQ(s.str(), "\xC3\xA9t\xC3\xA9");
    CYOXString::SetCodePage("NO-SUCH-CODEPAGE");
    CYOXString t;
    EXPECT_FALSE(t.ConstructWithUtf8("abc"));
    EXPECT_TRUE(t.empty());
}
