// Line breaking, alignment, justification, hit testing, emoji tokens and the glyph sink,
// with a face whose glyphs are 10 pixels wide and as high as the font size.
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXTextCache.h"
#include "graphics/CYOXWin32DC.h"
#include "text/text_test_helpers.h"
#include "window/CYOXWindowDic.h"

namespace {

std::vector<std::u16string> Lines(CYOXFont& font, const std::u16string& text, int width) {
    std::vector<std::u16string> out;
    // WrapLines returns each line as a pair of start and end indices into text, turned here into
    // substrings.
    for (auto [a, b] : font.WrapLines(text.data(), text.data() + text.size(), width))
        out.push_back(text.substr(a, b - a));
    return out;
}

}  // namespace

class TextLayoutTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        // The glyph sink is installed so that drawing records quads instead of touching a surface.
        font = FakeFont(20);
        ctx->GetFontMgr().SetGlyphSink(&sink);
    }
    void TearDown() override {
        // The sink is removed before the font and the context go away.
        ctx->GetFontMgr().SetGlyphSink(nullptr);
        font.reset();
        FontTest::TearDown();
    }
    // The quads are cleared first so each check sees only this call's glyphs; the return value is
    // the bottom of the drawn text.
    int Draw(const std::u16string& text, const YOXRect& rect, int mode) {
        sink.quads.clear();
        return font->DrawText(text.data(), text.data() + text.size(), rect, kYOXWhite, mode);
    }
    std::vector<int> Lefts() const {
        std::vector<int> v;
        for (auto& q : sink.quads)
            v.push_back(q.target.left);
        return v;
    }
    std::vector<int> Tops() const {
        std::vector<int> v;
        for (auto& q : sink.quads)
            v.push_back(q.target.top);
        return v;
    }
    std::unique_ptr<CYOXFont> font;
};

TEST_F(TextLayoutTest, WrappingTable) {
    struct Case {
        const char* text;
        int width;
        std::vector<const char*> lines;
    };
    // Glyphs are 10 wide, so width 50 fits five: "ab cd" fits exactly, while "xy" at width 5 still
    // puts one character per line instead of making empty lines; Han text may break after any
    // character, and trailing spaces are dropped.
    const Case cases[] = {
        {"hello world", 50, {"hello", "world"}},
        {"ab cd ef", 50, {"ab cd", "ef"}},
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"中文字符测试", 35, {"中文字", "符测试"}},
        {"a  b", 30, {"a", "b"}},
        {"", 50, {""}},
        {"hi, you", 50, {"hi,", "you"}},
        {"x", 5, {"x"}},
        {"xy", 5, {"x", "y"}},
        {"  indent", 100, {"  indent"}},
        {"Go 中文", 40, {"Go 中", "文"}},
        {"中文字。后", 30, {"中文字。", "后"}},  // closing punctuation hangs
        {"end   ", 30, {"end"}},
        {"tiny words a b c d", 50, {"tiny", "words", "a b c", "d"}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> expected;
        for (const char* l : c.lines)
            expected.push_back(U(l));
        EXPECT_EQ(Lines(*font, U(c.text), c.width), expected) << c.text << " @" << c.width;
    }
}

TEST_F(TextLayoutTest, RightAlignedLinesEndAtTheRectangle) {
    // The two lines of 20 pixels end at 40, which DrawText returns.
    EXPECT_EQ(Draw(u"ab\nc", {0, 100, 0, 100}, TEXT_RIGHT), 40);
    ASSERT_EQ(sink.quads.size(), 3u);
    EXPECT_EQ(sink.quads[1].target.right, 100);
    EXPECT_EQ(sink.quads[2].target.right, 100);
    EXPECT_EQ(Tops(), (std::vector<int>{0, 0, 20}));
}

TEST_F(TextLayoutTest, AlignmentTable) {
    struct Case {
        const char16_t* text;
        YOXRect rect;
        int mode;
        std::vector<int> lefts;
        std::vector<int> tops;
        int bottom;
    };
    const Case cases[] = {
        {u"ab", {5, 100, 0, 100}, TEXT_LEFT, {5, 15}, {0, 0}, 20},
        {u"ab", {0, 100, 0, 100}, TEXT_CENTER, {40, 50}, {40, 40}, 60},
        {u"a b c", {0, 100, 0, 50}, TEXT_JUSTIFIED, {0, 10, 45, 55, 90}, {0, 0, 0, 0, 0}, 20},
        // Wrapped and justified: the last line stays left aligned.
        {u"aa bb cc dd",
         {0, 70, 0, 100},
         TEXT_WRAP_JUSTIFIED,
         {0, 10, 20, 50, 60, 0, 10, 20, 30, 40},
         {0, 0, 0, 0, 0, 20, 20, 20, 20, 20},
         40},
        {u"aa bb cc dd",
         {0, 70, 10, 100},
         TEXT_WRAP_RIGHT,
         {20, 30, 40, 50, 60, 20, 30, 40, 50, 60},
         {10, 10, 10, 10, 10, 30, 30, 30, 30, 30},
         50},
        {u"aa bb cc dd",
         {0, 70, 0, 100},
         TEXT_WRAP_CENTER,
         {10, 20, 30, 40, 50, 10, 20, 30, 40, 50},
         {0, 0, 0, 0, 0, 20, 20, 20, 20, 20},
         40},
        {u"ab\n\ncd", {0, 70, 0, 100}, TEXT_WRAP_LEFT, {0, 10, 0, 10}, {0, 0, 40, 40}, 60},
    };
    for (const Case& c : cases) {
        const int bottom = Draw(c.text, c.rect, c.mode);
        EXPECT_EQ(Lefts(), c.lefts) << "mode " << c.mode;
        EXPECT_EQ(Tops(), c.tops) << "mode " << c.mode;
        EXPECT_EQ(bottom, c.bottom) << "mode " << c.mode;
    }
}

TEST_F(TextLayoutTest, ALongWordIsCutByCharactersNeverIntoEmptyLines) {
    const std::u16string word = u"abcdefgh";
    EXPECT_EQ(
        font->DrawWrapped(word.data(), word.data() + word.size(), {0, 25, 0, 100}, kYOXWhite, 0),
        4);
    EXPECT_EQ(sink.quads.size(), 8u);
}

TEST_F(TextLayoutTest, OutlineDrawsTheOutlineGlyphFirstAndAdvancesTwoMore) {
    font->SetOutline(true, 0xFF0000FFu);
    Draw(u"ab", {0, 100, 0, 100}, TEXT_LEFT);
    ASSERT_EQ(sink.quads.size(), 4u);
    EXPECT_EQ(sink.quads[0].colour, 0xFF0000FFu);
    // The outline quad is one pixel up and left of the glyph and two pixels larger; each character
    // advances 12 instead of 10, so 'b' starts at 12.
    EXPECT_EQ(sink.quads[0].target, (YOXRect{-1, 11, -1, 21}));
    EXPECT_EQ(sink.quads[1].target, (YOXRect{0, 10, 0, 20}));
    EXPECT_EQ(sink.quads[3].target.left, 12);
    EXPECT_EQ(sink.quads[0].source.Width(), 12);
}

TEST_F(TextLayoutTest, HitTestTable) {
    const std::u16string text = u"abcde";
    const struct {
        int start, x, index;
    } cases[] = {{0, 0, 0}, {2, -5, 2}, {0, 25, 2}, {0, 9, 0}, {0, 10, 1}, {0, 100, 5}, {1, 15, 2}};
    for (auto c : cases)
        EXPECT_EQ(font->HitTest(text.data(), text.data() + 5, c.start, c.x), c.index)
            << c.start << "," << c.x;
}

TEST_F(TextLayoutTest, EmojiTokensMeasureAsTheirTemplates) {
    {
        CYOXWindowDic dic(*ctx);
        CYOXWindow* smile = NewWindow("smile");
        smile->SetClassName("smile");
        smile->SetWidth(30);
        smile->SetHeight(24);
        dic.Add(smile);
        // The inner block ends the dictionary before the font manager loads the saved file.
        ASSERT_TRUE(dic.Save("emoji.cls"));
    }
    CYOXFontMgr& mgr = ctx->GetFontMgr();
    CYOXWindow* wink = NewWindow("wink");
    wink->SetClassName("wink");
    EXPECT_FALSE(mgr.AddEmoji(wink));  // no emoji dictionary yet
    ASSERT_TRUE(mgr.LoadEmoji("emoji.cls"));
    // A second load of the same file succeeds without adding a dictionary.
    EXPECT_TRUE(mgr.LoadEmoji("emoji.cls"));
    EXPECT_EQ(mgr.GetEmojiDicCount(), 1);
    const std::u16string smile = u"[smile]", other = u"[frown]";
    int height = 0;
    EXPECT_EQ(font->MeasureText(smile.data(), smile.data() + smile.size(), &height), 30);
    EXPECT_EQ(height, 24);
    // An unknown token is measured as plain text: seven characters of 10 pixels.
    EXPECT_EQ(font->MeasureText(other.data(), other.data() + other.size()), 70);
    EXPECT_TRUE(mgr.AddEmoji(wink));
    CYOXWindow* wink2 = NewWindow("wink");
    wink2->SetClassName("wink");
    // A second window with a class name already present is refused, so it is deleted here.
    EXPECT_FALSE(mgr.AddEmoji(wink2));
    wink2->Delete();
    EXPECT_NE(mgr.FindEmoji("wink"), nullptr);
}

TEST_F(TextLayoutTest, WithoutASinkGlyphsReachTheDrawingContext) {
    ctx->GetFontMgr().SetGlyphSink(nullptr);
    CYOXWin32DC dc;
    ASSERT_EQ(dc.Init(40, 30, nullptr), 1);
    CYOXDC* previous = YOXSetCurrentDC(&dc);
    const std::u16string text = u"a";
    font->DrawText(text.data(), text.data() + 1, {0, 40, 0, 30}, kYOXWhite, TEXT_LEFT);
    // Without a sink, 'a' is drawn onto the surface and covers pixel (5, 5) in white.
    EXPECT_EQ(dc.GetPixelBuffer()[5 * 40 + 5], 0xFFFFFFFFu);
    // With a sink installed the surface stays as it is.
    dc.FillRect({0, 40, 0, 30}, 0xFF000000u);
    ctx->GetFontMgr().SetGlyphSink(&sink);
    sink.quads.clear();
    font->DrawText(text.data(), text.data() + 1, {0, 40, 0, 30}, kYOXWhite, TEXT_LEFT);
    EXPECT_EQ(dc.GetPixelBuffer()[5 * 40 + 5], 0xFF000000u);
    EXPECT_EQ(sink.quads.size(), 1u);
    // The previous drawing context is restored before the local one is destroyed.
    YOXSetCurrentDC(previous);
}
