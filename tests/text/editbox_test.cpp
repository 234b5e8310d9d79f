// The edit box driven through complete input sequences: text, caret, selection and the
// messages its window receives. Glyphs come from a face whose glyphs are 10 pixels wide
// and 20 high, so positions are easy to follow.
#include <cstring>

#include <algorithm>
#include "common/CYOXMessage.h"
#include "common/YOXDCRegistry.h"
#include "graphics/CYOXTextCache.h"
#include "graphics/CYOXWin32DC.h"
#include "render/CRenderObject_EditBox.h"
#include "services/CYOXSystemBridge.h"
#include "services/CYOXTimerSystem.h"
#include "text/text_test_helpers.h"
#include "window/CYOXWindowDic.h"
#include "window/YOXKeyCodes.h"

namespace {

// Vetoes typed characters by answering "OnPrepareTextChange" with a result.
class VetoRender final : public IRender {
public:
    // Any result set on "OnPrepareTextChange" is treated by the edit box as a veto.
    VetoRender() {
        RegisterHandler("OnPrepareTextChange",
                        [](IRender*, const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
                            msg.setResult(std::make_unique<CYOXMessage>());
                        });
    }
    const char* GetID() const override { return "Veto"; }
    void Serial(CIArchive&) override {}
    void DeclareProperties(CIEditHook*) override {}
    void Render(CYOXDC*, const YOXRect&) override {}
};

}  // namespace

// Fixture: a 1000 × 1000 root window with a focusable child box from x 100 to 300 and y 50 to 150,
// holding one edit box that uses edit.fnt; seen records the box's messages.
class EditBoxTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        ctx->GetFontMgr().SetGlyphSource(FakeGlyphs::Source());
        // Glyphs of height 20 from the fake source, 10 pixels wide, so x positions inside the box
        // are 100 + 10 × caret.
        Put("edit.fnt", VectorFontBytes("fake", "", 20));
        root = NewWindow("root");
        root->NormalAligned({0, 1000, 0, 1000});
        root->SetDirty();
        ctx->GetWindowMgr().SetRoot(root);
        box = NewWindow("box");
        root->AddChild(box);
        box->NormalAligned({100, 300, 50, 150});
        box->SetDirty();
        box->SetBit(STATUS_IsCanFocus);
        auto object = std::make_unique<CRenderObject_EditBox>();
        edit = object.get();
        edit->FontFile = "edit.fnt";
        box->AddRender(std::move(object));
        Observe(box);
    }
    // The box counts as focused while it holds capture; typing before this is ignored.
    void Focus() { ctx->GetWindowMgr().SetCapture(box); }
    void Send(const char* name, CYOXMessage& msg) {
        // Switches the message to reading so the handler reads the serialised arguments from the
        // start.
        msg.setMode(SM_READ);
        box->ProcMessage(name, msg, box);
    }
    void Type(std::u16string_view text) {
        for (char16_t c : text) {
            CYOXMessage msg;
            uint32_t code = c;
            msg.SerialUInt32(code);
            Send("OnChar", msg);
        }
    }
    void Key(int key) {
        CYOXMessage msg;
        uint32_t code = static_cast<uint32_t>(key);
        msg.SerialUInt32(code);
        Send("OnKeyDown", msg);
    }
    void Shift(bool down) {
        // The key-state array is indexed by code minus 1, with 255 meaning down; releasing only
        // clears the state and sends no key.
        ctx->GetSystemBridge().keyState[YOXKEY_SHIFT - 1] = down ? 255 : 0;
        if (down) Key(YOXKEY_SHIFT);
    }
    void Mouse(const char* name, int x, int y) {
        CYOXMessage msg;
        msg.SerialInt(x);
        msg.SerialInt(y);
        Send(name, msg);
    }
    void Insert(const char* bytes) {
        CYOXMessage msg;
        // Zero-filled and copied with at most 255 bytes, so the string always keeps its
        // terminator.
        char buffer[256] = {};
        std::strncpy(buffer, bytes, 255);
        msg.SerialCString(buffer, sizeof buffer);
        Send("OnInsert", msg);
    }
    std::u16string TextNow() { return edit->GetText(); }
    int Count(const char* name) const {
        int n = 0;
        for (const SeenMessage& m : seen)
            n += m.name == name;
        return n;
    }
    // Keeps the text, caret, veto and full messages in the order sent; "OnCaratMoved" is spelled
    // as the box sends it.
    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (const SeenMessage& m : seen)
            if (m.name.rfind("OnText", 0) == 0 || m.name == "OnCaratMoved" ||
                m.name == "OnPrepareTextChange" || m.name == "OnEditBoxFull")
                names.push_back(m.name);
        return names;
    }

    CYOXWindow* root = nullptr;
    CYOXWindow* box = nullptr;
    CRenderObject_EditBox* edit = nullptr;
};

// The box starts read-only, and its text always ends with a trailing "\n".
TEST_F(EditBoxTest, NewBoxIsReadOnly) {
    Focus();
    Type(u"abc");
    EXPECT_EQ(TextNow(), u"\n");
    EXPECT_EQ(Count("OnTextChanged"), 0);
}

TEST_F(EditBoxTest, TypingInsertsAtTheCaretAndReportsEachStep) {
    edit->readOnly = 0;
    Type(u"ab");  // no focus yet: nothing
    EXPECT_EQ(TextNow(), u"\n");
    Focus();
    seen.clear();
    Type(u"h\u00e9\u4e2d");
    EXPECT_EQ(TextNow(), u"h\u00e9\u4e2d\n");
    // The caret counts UTF-16 units, so three characters put it at 3.
    EXPECT_EQ(edit->GetCaret(), 3);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"OnPrepareTextChange", "OnTextChanged", "OnCaratMoved",
                                        "OnPrepareTextChange", "OnTextChanged", "OnCaratMoved",
                                        "OnPrepareTextChange", "OnTextChanged", "OnCaratMoved"}));
    // Characters such as \x01 and \x1f add nothing.
    Type(u"\x01\x1f");  // control characters are ignored
    EXPECT_EQ(TextNow(), u"h\u00e9\u4e2d\n");
}

// With a limit of 5 and "abcd", "e" fits silently; every later attempt, typed, inserted or Enter,
// is refused and raises one OnEditBoxFull each.
TEST_F(EditBoxTest, MaximumLengthAcceptsOneMoreThenReportsFull) {
    edit->readOnly = 0;
    edit->maxTextLen = 5;
    edit->Text = "abcd";
    Focus();
    edit->GetText();
    // Moves the caret after "abcd" so typing appends.
    Key(YOXKEY_END);
    Type(u"e");
    EXPECT_EQ(TextNow(), u"abcde\n");
    EXPECT_EQ(Count("OnEditBoxFull"), 0);
    Type(u"f");
    EXPECT_EQ(TextNow(), u"abcde\n");
    EXPECT_EQ(Count("OnEditBoxFull"), 1);
    Insert("xy");
    EXPECT_EQ(Count("OnEditBoxFull"), 2);
    Key(YOXKEY_ENTER);
    EXPECT_EQ(TextNow(), u"abcde\n");
    EXPECT_EQ(Count("OnEditBoxFull"), 3);
}

TEST_F(EditBoxTest, AVetoKeepsTheText) {
    edit->readOnly = 0;
    box->AddRender(std::make_unique<VetoRender>());
    Focus();
    Type(u"a");
    EXPECT_EQ(TextNow(), u"\n");
    EXPECT_EQ(Count("OnPrepareTextChange"), 1);
    EXPECT_EQ(Count("OnTextChanged"), 0);
}

TEST_F(EditBoxTest, KeysMoveDeleteAndSelect) {
    edit->readOnly = 0;
    Focus();
    Type(u"abcdef");
    Key(YOXKEY_LEFT);
    Key(YOXKEY_LEFT);
    EXPECT_EQ(edit->GetCaret(), 4);
    // "abcdef" with the caret at 4: Backspace removes 'd' giving caret 3, then Delete removes 'e'.
    Key(YOXKEY_BACKSPACE);
    EXPECT_EQ(TextNow(), u"abcef\n");
    EXPECT_EQ(edit->GetCaret(), 3);
    Key(YOXKEY_DELETE);
    EXPECT_EQ(TextNow(), u"abcf\n");
    Key(YOXKEY_HOME);
    EXPECT_EQ(edit->GetCaret(), 0);
    Key(YOXKEY_END);
    EXPECT_EQ(edit->GetCaret(), 4);
    Key(YOXKEY_HOME);
    seen.clear();
    Shift(true);
    Key(YOXKEY_RIGHT);
    Key(YOXKEY_RIGHT);
    Shift(false);
    EXPECT_EQ(edit->GetSelStart(), 0);
    EXPECT_EQ(edit->GetSelEnd(), 2);
    // One selection message for each Shift+RIGHT.
    EXPECT_EQ(Count("OnTextSelectionChanged"), 2);
    // Typing over a selection replaces it: "ab" becomes "X".
    Type(u"X");
    EXPECT_EQ(TextNow(), u"Xcf\n");
    EXPECT_EQ(edit->GetSelStart(), edit->GetSelEnd());
    // A move without Shift clears a selection.
    Shift(true);
    Key(YOXKEY_RIGHT);
    Shift(false);
    EXPECT_EQ(edit->GetSelEnd() - edit->GetSelStart(), 1);
    Key(YOXKEY_LEFT);
    EXPECT_EQ(edit->GetSelStart(), edit->GetSelEnd());
    // The selection never takes the trailing newline.
    Shift(true);
    Key(YOXKEY_END);
    // The selection stops at 3, the length before the trailing newline.
    Key(YOXKEY_RIGHT);
    Shift(false);
    EXPECT_EQ(edit->GetSelEnd(), 3);
}

TEST_F(EditBoxTest, MouseSelectsFromTheClickToThePointer) {
    edit->readOnly = 0;
    edit->Text = "abcdef";
    Focus();
    // Characters are 10 pixels wide from the box's left at 100.
    Mouse("OnLClickDown", 115, 60);
    EXPECT_EQ(edit->GetCaret(), 1);
    Mouse("OnMouseMove", 135, 60);
    EXPECT_EQ(edit->GetSelStart(), 1);
    EXPECT_EQ(edit->GetSelEnd(), 3);
    Mouse("OnLClickUp", 135, 60);
    Mouse("OnMouseMove", 155, 60);  // no longer selecting
    EXPECT_EQ(edit->GetSelEnd(), 3);
    // Deletes the selected "bc".
    Key(YOXKEY_BACKSPACE);
    EXPECT_EQ(TextNow(), u"adef\n");
    Mouse("OnLClickDown", 400, 60);  // outside the box
    EXPECT_EQ(edit->GetCaret(), 1);
    // The text ends at x 140, so any click further right in the box puts the caret at the end, 4.
    Mouse("OnLClickDown", 290, 60);  // beyond the text: its end
    EXPECT_EQ(edit->GetCaret(), 4);
}

// A click into an editable, focused box asks the host for the platform keyboard with the
// box's input and return types and puts the input method's window at the caret; caret
// moves by key follow. A read-only or unfocused box asks for nothing.
TEST_F(EditBoxTest, ClickShowsTheKeyboardAndTheInputMethodFollowsTheCaret) {
    std::vector<std::pair<int, int>> keyboards;
    std::vector<YOXRect> rects;
    CYOXSystemBridge& bridge = ctx->GetSystemBridge();
    bridge.keyboardHook = [&](int input, int ret) { keyboards.emplace_back(input, ret); };
    bridge.inputRectHook = [&](int x, int y, int w, int h) {
        rects.push_back({x, x + w, y, y + h});
    };
    edit->Text = "abcdef";
    Focus();
    // The box is still read-only here.
    Mouse("OnLClickDown", 115, 60);  // read-only
    EXPECT_TRUE(keyboards.empty());
    EXPECT_TRUE(rects.empty());

    edit->readOnly = 0;
    edit->InputType = 2;                   // Numeric
    edit->ReturnType = 4;                  // Go
    ctx->GetWindowMgr().SetCapture(root);  // focus elsewhere
    Mouse("OnLClickDown", 115, 60);
    EXPECT_TRUE(keyboards.empty());

    Focus();
    struct Step {
        const char* what;
        int x;                  // click x, or -1 for a RIGHT key
        size_t keyboardsAfter;  // keyboard calls so far
        YOXRect caret;          // last placement: 10-pixel glyphs, 20-pixel line, box at 100,50
    };
    const Step steps[] = {
        {"click at the second character", 115, 1, {110, 111, 50, 70}},
        {"click on the same place again", 115, 2, {110, 111, 50, 70}},
        {"RIGHT key", -1, 2, {120, 121, 50, 70}},
        {"click past the end", 290, 3, {160, 161, 50, 70}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.x < 0)
            Key(YOXKEY_RIGHT);
        else
            Mouse("OnLClickDown", step.x, 60);
        ASSERT_EQ(keyboards.size(), step.keyboardsAfter);
        // Every keyboard call carries the box's InputType and ReturnType.
        EXPECT_EQ(keyboards.back(), std::make_pair(2, 4));
        ASSERT_FALSE(rects.empty());
        // The caret rect is 1 pixel wide and one 20-pixel line high at the box top: caret 1 gives
        // 110, caret 2 gives 120, caret 6 gives 160.
        EXPECT_EQ(rects.back().left, step.caret.left);
        EXPECT_EQ(rects.back().right, step.caret.right);
        EXPECT_EQ(rects.back().top, step.caret.top);
        EXPECT_EQ(rects.back().bottom, step.caret.bottom);
    }
    bridge.keyboardHook = nullptr;
    bridge.inputRectHook = nullptr;
    // Without hooks the click still moves the caret: 125 lies in the third cell, so caret 2.
    Mouse("OnLClickDown", 125, 60);  // no hooks: nothing to call, caret still moves
    EXPECT_EQ(edit->GetCaret(), 2);
}

TEST_F(EditBoxTest, MultiLineEnterAndVerticalMoves) {
    edit->readOnly = 0;
    Focus();
    Type(u"abcd");
    Key(YOXKEY_ENTER);
    Type(u"ef");
    EXPECT_EQ(TextNow(), u"abcd\nef\n");
    EXPECT_EQ(edit->GetLines().size(), 2u);
    EXPECT_EQ(edit->lineCount, 2);
    // Two lines of 20 pixels.
    EXPECT_EQ(edit->TextHeight, 40);
    Key(YOXKEY_UP);
    // From column 2 on the second line, UP keeps column 2 on the first.
    EXPECT_EQ(edit->GetCaret(), 2);
    Key(YOXKEY_END);
    EXPECT_EQ(edit->GetCaret(), 4);
    Key(YOXKEY_DOWN);
    // Line two starts at 5 and holds 2 characters, so column 4 is clamped to 5 + 2.
    EXPECT_EQ(edit->GetCaret(), 7);  // the end of the shorter line
    // y 75 lies in the second line, 70 to 90, and x 105 in its first cell, so caret 5.
    Mouse("OnLClickDown", 105, 75);  // second line, first character
    EXPECT_EQ(edit->GetCaret(), 5);
}

TEST_F(EditBoxTest, WordWrapAndWindowSizing) {
    edit->Aligned = 4;
    // 40 characters at 10 pixels are 400 pixels; with Aligned 4 the text wraps so 20 characters
    // fill each 200-pixel line.
    edit->Text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";  // 40 characters, 200 pixels wide box
    const auto& lines = edit->GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].start, 0);
    EXPECT_EQ(lines[0].length, 20);
    EXPECT_EQ(lines[1].start, 20);
    edit->SetWindowSize = 1;
    edit->Text = "aaaa bbbb cccc dddd eeee ffff gggg";
    edit->Layout();
    // With SetWindowSize set, Layout sets the box height to the text: 34 characters wrap to 2
    // lines, 40 pixels.
    EXPECT_EQ(box->GetRect().Height(), edit->TextHeight);
    EXPECT_EQ(edit->TextHeight, 40);
    edit->Aligned = 0;
    edit->Text = "abc";
    edit->Layout();
    // With Aligned 0 the box takes the width of "abc", 3 × 10.
    EXPECT_EQ(box->GetRect().Width(), 30);
}

TEST_F(EditBoxTest, ChineseFromTheInputMethodAndPastedText) {
    edit->readOnly = 0;
    Focus();
    Insert("\xd6\xd0\xce\xc4");  // "中文" in GB2312
    EXPECT_EQ(TextNow(), u"\u4e2d\u6587\n");
    // The two inserted bytes pairs become two characters.
    EXPECT_EQ(edit->GetCaret(), 2);
    Type(u"\u5b57");
    EXPECT_EQ(TextNow(), u"\u4e2d\u6587\u5b57\n");
    // Pasting does not look at read-only.
    edit->readOnly = 1;
    Insert("ab");
    EXPECT_EQ(TextNow(), u"\u4e2d\u6587\u5b57ab\n");
}

TEST_F(EditBoxTest, PasswordDrawsMasksAndPlaceholderShowsWhileEmpty) {
    edit->symContent = "Name";
    edit->isPassword = 1;
    ASSERT_EQ(edit->GetLines().size(), 1u);
    // The placeholder shows while the text is empty and is not masked: 4 characters × 10 pixels.
    EXPECT_EQ(edit->GetLines()[0].width, 40);  // the placeholder, unmasked
    ctx->GetFontMgr().SetGlyphSink(&sink);
    box->GetRenderList();
    CYOXWin32DC dc;
    ASSERT_EQ(dc.Init(400, 300, nullptr), 1);
    edit->Render(&dc, box->GetRect());
    // One quad for each placeholder character, drawn in the inactive colour.
    EXPECT_EQ(sink.quads.size(), 4u);
    EXPECT_EQ(sink.quads[0].colour, edit->inactiveColour.Get());
    sink.quads.clear();
    edit->readOnly = 0;
    Focus();
    Type(u"pw1");
    edit->Render(&dc, box->GetRect());
    ASSERT_EQ(sink.quads.size(), 3u);
    // Each typed character is drawn with the same glyph source, while the stored text stays
    // unmasked.
    EXPECT_EQ(sink.quads[0].source, sink.quads[1].source);  // all "*"
    EXPECT_EQ(sink.quads[1].source, sink.quads[2].source);
    EXPECT_EQ(TextNow(), u"pw1\n");
    // The sink is detached so later drawing does not write into a fixture member.
    ctx->GetFontMgr().SetGlyphSink(nullptr);
}

TEST_F(EditBoxTest, KnownEmojiIsOneUnit) {
    {
        // Builds a dictionary with a 16 × 16 window whose class is "smile" and saves it for
        // LoadEmoji.
        CYOXWindowDic dic(*ctx);
        CYOXWindow* smile = NewWindow("smile");
        smile->SetClassName("smile");
        smile->SetWidth(16);
        smile->SetHeight(16);
        dic.Add(smile);
        ASSERT_TRUE(dic.Save("emoji.cls"));
    }
    ASSERT_TRUE(ctx->GetFontMgr().LoadEmoji("emoji.cls"));
    edit->readOnly = 0;
    edit->Text = "a[smile]b[frown]";
    Focus();
    Key(YOXKEY_HOME);
    Key(YOXKEY_RIGHT);
    Key(YOXKEY_RIGHT);
    // From 1, one RIGHT crosses all of "[smile]", 7 units, to 8.
    EXPECT_EQ(edit->GetCaret(), 8);
    Key(YOXKEY_LEFT);
    EXPECT_EQ(edit->GetCaret(), 1);
    Key(YOXKEY_END);
    Key(YOXKEY_LEFT);
    // "[frown]" has no dictionary entry, so LEFT from the end at 16 moves a single unit.
    EXPECT_EQ(edit->GetCaret(), 15);  // an unknown name is plain text
    Key(YOXKEY_HOME);
    Key(YOXKEY_RIGHT);
    Key(YOXKEY_DELETE);
    // Delete at 1 removes the whole "[smile]".
    EXPECT_EQ(TextNow(), u"ab[frown]\n");
    const auto& line = edit->GetLines()[0];
    // 'a' and 'b' are 10 each and the 7 characters of "[frown]" 70, so 90.
    EXPECT_EQ(line.width, 90);
}

TEST_F(EditBoxTest, CaretBlinksOnTheTimerWhileFocused) {
    edit->readOnly = 0;
    Focus();
    ASSERT_NE(edit->GetCursorTimer(), 0u);
    EXPECT_TRUE(edit->IsCaretShown());
    CYOXTimerSystem* timers = CYOXTimerSystem::Instance();
    ASSERT_NE(timers, nullptr);
    // Focus started the cursor timer; the caret stays shown until 500 ms have passed and then
    // flips on each further 500.
    timers->Tick(499);
    EXPECT_TRUE(edit->IsCaretShown());
    timers->Tick(1);
    EXPECT_FALSE(edit->IsCaretShown());
    timers->Tick(500);
    EXPECT_TRUE(edit->IsCaretShown());
    EXPECT_EQ(Count("OnCursorTimer"), 2);
    const uint32_t timer = edit->GetCursorTimer();
    ctx->GetWindowMgr().SetCapture(root);
    // Losing focus leaves the handle invalid or ended, so no more OnCursorTimer arrives.
    EXPECT_FALSE(timers->IsValid(timer) && !timers->IsTimerEnd(timer));
    timers->Tick(1000);
    EXPECT_EQ(Count("OnCursorTimer"), 2);
}

TEST_F(EditBoxTest, StoredFormByteByByte) {
    edit->Text = "hi";
    CYOXMessage out;
    edit->Serial(out);
    Bytes expected;
    // The expected stored form is built field by field with the fixture's Bytes helper.
    expected.str("edit.fnt").i32(0).i32(1).i32(1024);
    expected.u8(255).u8(255).u8(255).u8(255);  // normal: alpha, red, green, blue
    expected.u8(255).u8(255).u8(255).u8(255);  // select text
    expected.u8(150).u8(255).u8(255).u8(255);  // select brush
    expected.u8(255).u8(192).u8(192).u8(192);  // inactive
    expected.str("hi\n").i32(0).u8(255).u8(0).u8(0).u8(0).str("").i32(0);
    const float one = 1.0f;
    expected.raw(&one, 4).i32(0).i32(0);
    expected.u8(255).u8(150).u8(200).u8(200);     // cursor
    expected.i32(0).i32(0).i32(0).i32(0);         // line gap, keep hot, input, return
    expected.i32(0).i32(0).i32(0).i32(0).i32(0);  // scroll, word gap
    expected.i32(20).i32(20);                     // text size
    const std::vector<uint8_t> got(out.GetBuffer(), out.GetBuffer() + out.GetSize());
    EXPECT_EQ(got, expected.vec());
    // The vector comparison alone does not name a position, so the first mismatching byte is
    // reported.
    for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        if (got[i] != expected.vec()[i]) {
            ADD_FAILURE() << "first difference at byte " << i;
            break;
        }

    // Version 8: no cursor colour; a brush alpha of 255 becomes 150; a bad scale is 1.
    Bytes old;
    old.str("f.fnt").i32(2).i32(0).i32(7).i32(1).i32(0);  // two obsolete flags
    old.u8(255).u8(1).u8(2).u8(3).u8(255).u8(4).u8(5).u8(6);
    old.u8(255).u8(7).u8(8).u8(9).u8(255).u8(10).u8(11).u8(12);
    old.i32(0).i32(0);  // two obsolete nested messages
    old.str("x").i32(1).u8(255).u8(0).u8(0).u8(0).str("ph").i32(0);
    const float bad = 0.0f;
    old.raw(&bad, 4).i32(0).i32(12);
    old.i32(3).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    CRenderObject_EditBox loaded;
    CYOXMessage in;
    in.LoadBytes(old.data(), static_cast<int>(old.size()));
    // Read as version 8, which has the obsolete fields and no cursor colour.
    in.SetArchiveVersion(8);
    loaded.Serial(in);
    EXPECT_EQ(in.GetError(), 0);
    // Reading must stop exactly at the end of the old form.
    EXPECT_EQ(in.getMsgPos(), static_cast<int>(old.size()));
    EXPECT_EQ(loaded.Aligned, 2);
    EXPECT_EQ(loaded.readOnly, 0);
    EXPECT_EQ(loaded.maxTextLen, 7);
    // The bytes are read as alpha first, so 255,1,2,3 gives red 1, green 2, blue 3, alpha 255.
    EXPECT_EQ(loaded.normalTextColour, (YOXRenderColor{1, 2, 3, 255}));
    EXPECT_EQ(loaded.selectBrushColour, (YOXRenderColor{7, 8, 9, 150}));
    // Absent in version 8, so the default cursor colour stays.
    EXPECT_EQ(loaded.cursorColour, (YOXRenderColor{150, 200, 200, 255}));
    EXPECT_EQ(loaded.fScale, 1.0f);
    EXPECT_EQ(loaded.FontHeight, 12);
    EXPECT_EQ(loaded.LineGap, 3);
    EXPECT_EQ(loaded.symContent, "ph");
}

// A window that keeps a text cache records the glyphs of its text objects once and replays
// them every frame: the frames look exactly like frames drawn without the cache.
TEST_F(EditBoxTest, TextCacheRecordsOnceAndReplaysTheSamePicture) {
    edit->Text = "cached text";
    edit->normalTextColour = {0, 0, 0, 255};
    // Draws one whole frame through the window manager into a fresh 400 × 200 DC made current for
    // the call, and returns its pixels.
    auto frame = [&] {
        CYOXWin32DC dc;
        EXPECT_EQ(dc.Init(400, 200, nullptr), 1);
        CYOXDC* previous = YOXSetCurrentDC(&dc);
        dc.Clear();
        ctx->GetWindowMgr().Render(dc);
        YOXSetCurrentDC(previous);
        return std::vector<uint32_t>(dc.GetPixelBuffer(), dc.GetPixelBuffer() + 400 * 200);
    };
    const std::vector<uint32_t> plain = frame();
    // Black text makes opaque black pixels, so the comparisons below cover drawn glyphs.
    EXPECT_NE(std::count(plain.begin(), plain.end(), 0xFF000000u), 0);
    root->SetBit(STATUS_IsCharCache);
    const std::vector<uint32_t> first = frame();
    auto* cache = dynamic_cast<CYOXTextCache*>(root->GetCharCache());
    ASSERT_NE(cache, nullptr);
    // "cached text" has 11 characters, the blank included.
    EXPECT_EQ(cache->GetQuads().size(), 11u);  // one a character, the blank included
    const std::vector<uint32_t> second = frame();
    // The second frame replays the same cache instead of building a new one.
    EXPECT_EQ(cache, root->GetCharCache());
    EXPECT_EQ(cache->GetQuads().size(), 11u);
    EXPECT_EQ(first, plain);
    EXPECT_EQ(second, plain);
    // Moving the box drops the cache; the next frame records again.
    box->SetPos({120, 60});
    EXPECT_EQ(root->GetCharCache(), nullptr);
    frame();
    EXPECT_NE(root->GetCharCache(), nullptr);
}
