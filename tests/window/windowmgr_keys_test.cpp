// Capture, focus, the input method, keys and characters through the manager.
#include "common/CYOXMessage.h"
#include "input_test_helpers.h"
#include "property/CIEditHook.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"
#include "window/YOXKeyCodes.h"
#include "window/YOXMessageNames.h"

namespace {

class KeysTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        a = Child(root, "a", {100, 200, 100, 200});
        b = Child(root, "b", {300, 400, 100, 200});
        Monitor();
        // Each input method request is logged as ime(open|closed,'text') into the same events log
        // the windows write to, so its position relative to the window calls can be checked.
        ctx->GetSystemBridge().inputMethodHook = [this](bool open, const char* text) {
            events.push_back(std::string("ime(") + (open ? "open" : "closed") + ",'" + text + "')");
        };
        // Take() empties the log, so each test sees only what it causes.
        Take();
    }
    void TearDown() override {
        // The hooks belong to the context's bridge and the input method hook captures this, so
        // both are cleared before the fixture goes away.
        ctx->GetSystemBridge().inputMethodHook = nullptr;
        ctx->GetSystemBridge().keyTranslationHook = nullptr;
        InputTest::TearDown();
    }
    CYOXWindow* a = nullptr;
    CYOXWindow* b = nullptr;
};

TEST_F(KeysTest, FirstCaptureOfAFocusableWindowOpensTheInputMethod) {
    a->SetBit(STATUS_IsCanFocus);
    a->SetBit(STATUS_IsOpenIME);
    a->SetCapture();
    // A window with can-focus and open-IME is focused on capture, the input method opens with
    // empty text, and the root then hears OnSysIME(0).
    EXPECT_EQ(Take(),
              (Log{"a.OnCapture()<a", "a.OnFocus()<a", "ime(open,'')", "root.OnSysIME(0)<root"}));
    EXPECT_TRUE(a->IsCapture());
    EXPECT_TRUE(a->IsFocus());
}

TEST_F(KeysTest, FirstCaptureOfAPlainWindowOnlyTellsTheRoot) {
    a->SetCapture();
    // Without can-focus there is no focus and no input method request, and the root hears
    // OnSysIME(1) instead.
    EXPECT_EQ(Take(), (Log{"a.OnCapture()<a", "root.OnSysIME(1)<root"}));
    EXPECT_TRUE(a->IsCapture());
    EXPECT_FALSE(a->IsFocus());
}

TEST_F(KeysTest, CaptureMovingToAWindowThatCannotFocus) {
    a->SetBit(STATUS_IsCanFocus);
    a->SetBit(STATUS_IsOpenIME);
    a->SetCapture();
    Take();
    b->SetCapture();
    // b cannot focus: it gets OnIME(1) and the input method closes, and a loses focus only at the
    // end, with b as sender, which leaves no focus at all.
    EXPECT_EQ(Take(), (Log{
                          "a.OnLostCapture()<a",
                          "b.OnCapture()<b",
                          "b.OnIME(1)<b",
                          "ime(closed,'')",
                          "root.OnSysIME(1)<root",
                          "a.OnLostFocus()<b",
                      }));
    EXPECT_TRUE(b->IsCapture());
    EXPECT_FALSE(a->IsCapture());
    EXPECT_EQ(mgr().GetFocus(), nullptr);
    b->SetCapture();
    EXPECT_TRUE(Take().empty()) << "capturing the capture window again does nothing";
}

TEST_F(KeysTest, CaptureMovingToAFocusableWindowMovesTheFocus) {
    a->SetBit(STATUS_IsCanFocus);
    b->SetBit(STATUS_IsCanFocus);
    b->SetBit(STATUS_IsOpenIME);
    a->SetCapture();
    Take();
    b->SetCapture();
    // Here a loses focus right after b's capture, and b gets OnIME(0) before the input method
    // opens.
    EXPECT_EQ(Take(), (Log{
                          "a.OnLostCapture()<a",
                          "b.OnCapture()<b",
                          "a.OnLostFocus()<b",
                          "b.OnFocus()<b",
                          "b.OnIME(0)<b",
                          "ime(open,'')",
                          "root.OnSysIME(0)<root",
                      }));
    EXPECT_TRUE(b->IsFocus());
}

// An edit box as far as the input method cares: its text attribute.
class TextBox : public IRender {
public:
    TextBox() { SetPropertySink(ClassSink<TextBox>()); }
    const char* GetID() const override { return "EditBox"; }
    void Serial(CIArchive&) override {}
    // Declares a single string property, Text, in an EditBox group; the next test shows its value
    // becoming the input method's starting text.
    void DeclareProperties(CIEditHook* sink) override {
        sink->BeginGroup(this, "EditBox");
        sink->PushGroup();
        sink->EditString(&text, "Text");
        sink->PopGroup();
    }
    void Render(CYOXDC*, const YOXRect&) override {}
    CYOXString text;
};

TEST_F(KeysTest, TheInputMethodStartsFromTheEditBoxText) {
    auto box = std::make_unique<TextBox>();
    box->text = "typed";
    a->AddRender(std::move(box));
    a->SetBit(STATUS_IsCanFocus);
    a->SetBit(STATUS_IsOpenIME);
    a->SetCapture();
    const Log log = Take();
    // Only checks that the open request carries the box text, not where it falls in the log.
    EXPECT_NE(std::find(log.begin(), log.end(), "ime(open,'typed')"), log.end());
}

TEST_F(KeysTest, AnIMEResultTakesOverFromTheHostHook) {
    a->SetCapture();
    // The recorder is given no log, so only the window calls reach the log.
    RecordingRender* r = AddRecorder(b, "ime", nullptr);
    r->action = [](RecordingRender&, const char* n, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
        // Setting a result on OnIME ends the sequence there: neither the input method hook nor the
        // root's OnSysIME appears.
        if (std::string(n) == YOXMsg::OnIME) msg.setResult(std::make_unique<CYOXMessage>());
    };
    Take();
    b->SetCapture();
    EXPECT_EQ(Take(), (Log{"a.OnLostCapture()<a", "b.OnCapture()<b", "b.OnIME(1)<b"}));
}

TEST_F(KeysTest, SetFocusAndModalFromAWindow) {
    a->SetFocus();
    b->SetFocus();
    EXPECT_EQ(Take(), (Log{"a.OnFocus()<a", "a.OnLostFocus()<b", "b.OnFocus()<b"}));
    b->SetFocus();
    EXPECT_TRUE(Take().empty());
    a->SetModal(b);  // the window it is called on does not matter
    EXPECT_EQ(mgr().GetModal(), b);
    a->SetModal(nullptr);
    EXPECT_EQ(mgr().GetModal(), nullptr);
    // EnableDrag makes the calling window the manager's drag window.
    a->EnableDrag();
    EXPECT_EQ(mgr().GetDrag(), a);
}

TEST_F(KeysTest, KeysTranslateSetTheKeyStateAndReachTheCapture) {
    // With the translation hook set, InputKeyDown takes native codes, and 'A' arrives as engine
    // key 29.
    ctx->GetSystemBridge().keyTranslationHook = YOXTranslateVirtualKey;
    auto& state = ctx->GetSystemBridge().keyState;
    a->SetCapture();
    Take();
    EXPECT_EQ(mgr().InputKeyDown('A'), 0);
    EXPECT_EQ(Take(), (Log{"a.OnKeyDown(29)<a", "mon.OnSysKeyDown(29,0,0)<root"}));
    // Key state is indexed by engine code minus one and holds 255 while the key is down and 0
    // after it goes up.
    EXPECT_EQ(state[YOXKEY_A - 1], 255);
    mgr().InputKeyUp('A');
    EXPECT_EQ(Take(), (Log{"a.OnKeyUp(29)<a", "mon.OnSysKeyUp(29,0,0)<root"}));
    EXPECT_EQ(state[YOXKEY_A - 1], 0);

    const auto before = state;
    mgr().InputKeyDown(300);   // above 254: -1, passed on as such
    mgr().InputKeyDown(0x07);  // no engine key: 0
    EXPECT_EQ(Take(), (Log{"a.OnKeyDown(-1)<a", "mon.OnSysKeyDown(-1,0,0)<root", "a.OnKeyDown(0)<a",
                           "mon.OnSysKeyDown(0,0,0)<root"}));
    // Codes that translate to 0 or -1 are still delivered but leave the key state unchanged.
    EXPECT_EQ(state, before) << "no key state for keys that do not translate";

    a->Hide();
    Take();
    mgr().InputKeyDown(0x26);
    // 0x26 maps to YOXKEY_UP, logged as 74; the hidden capture hears nothing, yet the monitor
    // still sees the key and the key state is still set.
    EXPECT_EQ(Take(), (Log{"mon.OnSysKeyDown(74,0,0)<root"})) << "a hidden capture hears nothing";
    EXPECT_EQ(state[YOXKEY_UP - 1], 255);
}

TEST_F(KeysTest, WithoutATranslationHookKeysAreEngineCodes) {
    a->SetCapture();
    Take();
    // Without a hook the value is passed on unchanged as an engine code.
    mgr().InputKeyDown(YOXKEY_LEFT);
    EXPECT_EQ(Take(), (Log{"a.OnKeyDown(77)<a", "mon.OnSysKeyDown(77,0,0)<root"}));
    EXPECT_EQ(ctx->GetSystemBridge().keyState[YOXKEY_LEFT - 1], 255);
}

TEST_F(KeysTest, KeyValuesAndTheCurrentManager) {
    EXPECT_EQ(CYOXWindowMgr::Instance(), &mgr());
    // A missing key yields an empty string, not null.
    EXPECT_STREQ(mgr().GetKeyValue("missing"), "");
    mgr().SetKeyValue("level", "3");
    mgr().SetKeyValue("name", "ann");
    mgr().SetKeyValue("level", "4");  // replaces
    EXPECT_STREQ(mgr().GetKeyValue("level"), "4");
    EXPECT_STREQ(mgr().GetKeyValue("name"), "ann");
    EXPECT_STREQ(mgr().GetKeyValue("Level"), "") << "keys keep their case";
    // SetCurrent returns the context it replaces, and Instance follows the current context;
    // restoring the previous one keeps the manager available to the fixture's teardown.
    CYOXContext* previous = CYOXContext::SetCurrent(nullptr);
    EXPECT_EQ(CYOXWindowMgr::Instance(), nullptr);
    CYOXContext::SetCurrent(previous);
}

TEST_F(KeysTest, ADeletedCursorWindowIsForgotten) {
    CYOXWindow* cursor = NewWindow("cursor");
    mgr().SetCursor(cursor);
    cursor->Delete();
    // Deleting the window clears the manager's cursor pointer.
    EXPECT_EQ(mgr().GetCursor(), nullptr);
    mgr().InputMouseMove(150, 150);  // no cursor upkeep on a deleted window
    // SetCursor returns the cursor it replaces, which is already null here.
    EXPECT_EQ(mgr().SetCursor(nullptr), nullptr);
}

TEST(YOXTranslateVirtualKey, Table) {
    const struct {
        int native;
        int engine;
    } cases[] = {
        {0x1B, YOXKEY_ESCAPE},
        {0x70, YOXKEY_F1},
        {0x7B, YOXKEY_F12},
        {0xC0, YOXKEY_TILDE},
        {'0', YOXKEY_0},
        {'9', YOXKEY_9},
        {0xBD, YOXKEY_MINUS},
        {0xBB, YOXKEY_EQUALS},
        {0x08, YOXKEY_BACKSPACE},
        {0x09, YOXKEY_TAB},
        {'A', YOXKEY_A},
        {'Z', YOXKEY_Z},
        {0x10, YOXKEY_SHIFT},
        {0x11, YOXKEY_CTRL},
        {0x12, YOXKEY_ALT},
        {0x20, YOXKEY_SPACE},
        {0xDB, YOXKEY_OPENBRACE},
        {0xDD, YOXKEY_CLOSEBRACE},
        {0xBA, YOXKEY_SEMICOLON},
        {0xDE, YOXKEY_APOSTROPHE},
        {0xBC, YOXKEY_COMMA},
        {0xBE, YOXKEY_PERIOD},
        {0xBF, YOXKEY_SLASH},
        {0xDC, YOXKEY_BACKSLASH},
        {0x0D, YOXKEY_ENTER},
        {0x2D, YOXKEY_INSERT},
        {0x2E, YOXKEY_DELETE},
        {0x24, YOXKEY_HOME},
        {0x23, YOXKEY_END},
        {0x21, YOXKEY_PAGEUP},
        {0x22, YOXKEY_PAGEDOWN},
        {0x26, YOXKEY_UP},
        {0x27, YOXKEY_RIGHT},
        {0x28, YOXKEY_DOWN},
        {0x25, YOXKEY_LEFT},
        {'a', 0},
        {0, 0},
        {254, 0},
        {255, -1},
        {1000, -1},
        {-5, 0},
    };
    // The last rows fix the range rules: unmapped codes from 0 to 254 and negative codes give 0,
    // while 255 and above give -1.
    for (const auto& c : cases)
        EXPECT_EQ(YOXTranslateVirtualKey(c.native), c.engine) << c.native;
    // These pin the absolute engine codes that the log strings above rely on, such as 29 for A.
    EXPECT_EQ(YOXKEY_F1, 2);
    EXPECT_EQ(YOXKEY_TILDE, 14);
    EXPECT_EQ(YOXKEY_A, 29);
    EXPECT_EQ(YOXKEY_SHIFT, 55);
    EXPECT_EQ(YOXKEY_ENTER, 67);
}

class CharTest : public KeysTest {
protected:
    void SetUp() override {
        KeysTest::SetUp();
        // Every character test starts with a as the capture and an empty log.
        a->SetCapture();
        Take();
    }
    // Feeds bytes; returns the results of InputChar joined.
    std::string Type(std::initializer_list<int> bytes) {
        std::string r;
        // InputChar returns 1 for each byte that completes and delivers a character and 0
        // otherwise, so "01" means the second byte produced the character.
        for (int byte : bytes)
            r += std::to_string(mgr().InputChar(byte));
        return r;
    }
};

TEST_F(CharTest, SingleAndDoubleByteCharactersInTheDefaultCodePage) {
    EXPECT_EQ(Type({'A'}), "1");
    EXPECT_EQ(Take(), (Log{"a.OnChar(65)<a"}));
    // 0xD6 0xD0 is U+4E2D in GB2312: one "OnChar" after the second byte.
    EXPECT_EQ(Type({0xD6}), "0");
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Type({0xD0}), "1");
    EXPECT_EQ(Take(), (Log{"a.OnChar(20013)<a"}));
    // The default locale comes from the config as GB2312.
    EXPECT_STREQ(ctx->GetCfg().GetCString("locale"), "GB2312");
}

TEST_F(CharTest, BytesTheCodePageCannotConvertDoNotBlockLaterCharacters) {
    // 0x80 cannot convert, so it is dropped and B still goes through.
    EXPECT_EQ(Type({0x80, 'B'}), "01");
    EXPECT_EQ(Take(), (Log{"a.OnChar(66)<a"}));
    // A lead byte followed by a byte that cannot end it: the lead byte is dropped and the
    // second byte stands on its own.
    EXPECT_EQ(Type({0xD6, ' '}), "01");
    EXPECT_EQ(Take(), (Log{"a.OnChar(32)<a"}));
}

TEST_F(CharTest, CharactersNobodyCanTakeAreDroppedButUnfinishedOnesWait) {
    a->Hide();
    // While a is hidden, the complete X is discarded and returns 0, but the lead byte 0xD6 stays
    // pending, so 0xD0 completes it once a is shown.
    EXPECT_EQ(Type({'X', 0xD6}), "00");
    a->Show();
    Take();
    EXPECT_EQ(Type({0xD0, 'Y'}), "11");
    EXPECT_EQ(Take(), (Log{"a.OnChar(20013)<a", "a.OnChar(89)<a"})) << "no stale X";
}

TEST_F(CharTest, EveryCodeUnitOfACharacterIsDelivered) {
    ctx->GetCfg().SetCString("locale", nullptr, "UTF-8");
    // This code point lies outside 16 bits, so it arrives as two UTF-16 surrogate units, 55357
    // then 56832, both after the fourth byte.
    EXPECT_EQ(Type({0xF0, 0x9F, 0x98, 0x80}), "0001");  // U+1F600
    EXPECT_EQ(Take(), (Log{"a.OnChar(55357)<a", "a.OnChar(56832)<a"}));
    // Switching the code page drops an unfinished character.
    EXPECT_EQ(Type({0xE4}), "0");
    ctx->GetCfg().SetCString("locale", nullptr, "GB2312");
    EXPECT_EQ(Type({'C'}), "1");
    EXPECT_EQ(Take(), (Log{"a.OnChar(67)<a"}));
}

TEST_F(CharTest, AnUnknownCodePageConvertsNothing) {
    ctx->GetCfg().SetCString("locale", nullptr, "NO-SUCH-CODE-PAGE");
    // Nothing converts, so even plain ASCII returns 0 and no OnChar is logged.
    EXPECT_EQ(Type({'A', 'B'}), "00");
    EXPECT_TRUE(Take().empty());
}

}  // namespace
