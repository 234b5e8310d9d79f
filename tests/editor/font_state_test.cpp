// The font editing state through the editor core's input (software drawing context, view
// and engine coordinates equal at scale 1): loading a generated font into "CreateFont",
// picking, rubber band, dragging, keys, the menu commands, saving, undo and drawing.
#include <gtest/gtest.h>

#include <fstream>

#include "core/CEditFontState.h"
#include "editor/edit_fixture.h"
#include "graphics/CYOXFont.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/YOXFontGenerator.h"
#include "graphics/YOXImage.h"

namespace {

struct FakeUi : IFontStateUi {
    // Answers of the modal item dialog: accept with this name (and rect when set).
    bool accept = true;
    std::string answerName;
    bool changeRect = false;
    YOXRect answerRect;
    std::vector<std::pair<std::string, YOXRect>> asked;  // modal dialogs opened
    std::string shownName;                               // the modeless dialog
    YOXRect shownRect;
    bool hidden = false;
    std::vector<std::string> menu;
    YOXPoint menuAt{};
    std::string openAnswer, saveAnswer;
    bool EditItem(std::string& name, YOXRect& rect) override {
        asked.emplace_back(name, rect);
        if (!accept) return false;
        name = answerName;
        if (changeRect) rect = answerRect;
        return true;
    }
    void ShowItem(const std::string& name, const YOXRect& rect) override {
        shownName = name;
        shownRect = rect;
        hidden = false;
    }
    void HideItem() override { hidden = true; }
    void UpdateItem(const std::string& name, const YOXRect& rect) override {
        shownName = name;
        shownRect = rect;
    }
    void ShowMenu(int x, int y, const std::vector<std::string>& texts) override {
        menu = texts;
        menuAt = {x, y};
    }
    std::string OpenFileName(const char*) override { return openAnswer; }
    std::string SaveFileName(const char*) override { return saveAnswer; }
};

// Native key codes the canvas sends.
constexpr uint32_t kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkZ = 'Z';

class FontStateTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        state.SetHost(&host);
        state.SetUi(&ui);
        core->SetCurrentState(&state);
        // A font of "ABC" made by the generator, loaded into the state.
        YOXFontGenOptions o;
        o.faceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        o.size = 40;
        o.codes = {'A', 'B', 'C'};
        generated = YOXGenerateBitmapFont(o);
        ASSERT_TRUE(generated.ok) << generated.error;
        ASSERT_TRUE(YOXSaveBitmapFont(o, generated, dir + "abc.fnt", dir + "abc.png"));
        ASSERT_TRUE(state.LoadFont(dir + "abc.fnt"));
    }
    YOXRect Rect(const char* name) {
        const YOXRect* r = state.GetImageSet()->GetImageRect(name);
        return r ? *r : YOXRect(-1, -1, -1, -1);
    }
    static YOXPoint Centre(const YOXRect& r) {
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Click(YOXPoint p, unsigned mods = 0) {
        host.mods = mods;
        core->SendPoint("OnLClickDown", p.x, p.y);
        core->SendPoint("OnLClickUp", p.x, p.y);
        host.mods = 0;
    }
    void Drag(YOXPoint from, YOXPoint to) {
        core->SendPoint("OnLClickDown", from.x, from.y);
        core->SendPoint("OnMouseMove", (from.x + to.x) / 2, (from.y + to.y) / 2);
        core->SendPoint("OnMouseMove", to.x, to.y);
        core->SendPoint("OnLClickUp", to.x, to.y);
    }
    // Selects the items in order (the first is the anchor).
    void Select(std::initializer_list<const char*> names) {
        Click({700, 590});  // nothing there: empties the selection
        for (const char* n : names)
            Click(Centre(Rect(n)), kModCtrl);
    }
    std::vector<std::string> Sel() { return state.GetSelection(); }

    CEditFontState state;
    FakeUi ui;
    YOXFontGenResult generated;
};

TEST_F(FontStateTest, LoadFontFillsCreateFontWithOneItemPerGlyph) {
    CYOXImageSet* set = state.GetImageSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set, YOXGetImageSetMgr().FindImageSet(CEditFontState::kSetName));
    EXPECT_STREQ(set->GetPicture(), "abc.png");
    EXPECT_EQ(state.GetImagePath(), dir + "abc.png");
    ASSERT_EQ(set->GetImageCount(), 3);
    for (const char* n : {"A", "B", "C"})
        EXPECT_EQ(Rect(n), generated.glyphs.at(uint32_t(n[0]))) << n;
    EXPECT_FALSE(state.LoadFont(dir + "missing.fnt"));
    EXPECT_EQ(state.GetImageSet()->GetImageCount(), 3);  // unchanged
}

TEST_F(FontStateTest, ClicksPickAndCtrlTogglesTheSelection) {
    const YOXRect a = Rect("A"), b = Rect("B");
    Click(Centre(a));
    EXPECT_EQ(Sel(), std::vector<std::string>{"A"});
    EXPECT_EQ(ui.shownName, "A");  // the modeless dialog shows the picked item
    EXPECT_EQ(ui.shownRect, a);
    Click(Centre(b), kModCtrl);
    EXPECT_EQ(Sel(), (std::vector<std::string>{"A", "B"}));
    Click(Centre(a), kModCtrl);
    EXPECT_EQ(Sel(), std::vector<std::string>{"B"});
    Click({700, 590}, kModCtrl);  // Ctrl on nothing keeps the selection
    EXPECT_EQ(Sel(), std::vector<std::string>{"B"});
    Click({700, 590});
    EXPECT_TRUE(Sel().empty());
    EXPECT_TRUE(ui.asked.empty());  // plain clicks never open the modal dialog
}

TEST_F(FontStateTest, DraggingMovesTheSelectedItemsAndUndoRestoresThem) {
    const YOXRect a = Rect("A"), b = Rect("B"), c = Rect("C");
    // A plain press on A picks it alone and drags it.
    Drag(Centre(a), {Centre(a).x - 3, Centre(a).y + 4});
    EXPECT_EQ(Sel(), std::vector<std::string>{"A"});
    EXPECT_EQ(Rect("A"), YOXRect(a.left - 3, a.right - 3, a.top + 4, a.bottom + 4));
    ASSERT_TRUE(state.Undo());
    EXPECT_EQ(Rect("A"), a);
    Select({"A", "B"});
    // With Ctrl a press on nothing keeps the selection, and the drag moves all of it.
    host.mods = kModCtrl;
    core->SendPoint("OnLClickDown", 700, 590);
    host.mods = 0;
    core->SendPoint("OnMouseMove", 710, 583);
    core->SendPoint("OnMouseMove", 720, 576);
    core->SendPoint("OnLClickUp", 720, 576);
    EXPECT_EQ(Rect("A"), YOXRect(a.left + 20, a.right + 20, a.top - 14, a.bottom - 14));
    EXPECT_EQ(Rect("B"), YOXRect(b.left + 20, b.right + 20, b.top - 14, b.bottom - 14));
    EXPECT_EQ(Rect("C"), c);
    EXPECT_TRUE(ui.asked.empty());  // a drag with a selection makes no item
    ASSERT_TRUE(state.Undo());      // the whole drag is one step
    EXPECT_EQ(Rect("A"), a);
    EXPECT_EQ(Rect("B"), b);
    EXPECT_FALSE(state.CanUndo());
}

TEST_F(FontStateTest, ArrowKeysNudgeAndCtrlZUndoes) {
    const YOXRect a = Rect("A"), c = Rect("C");
    Select({"A", "C"});
    struct Step {
        uint32_t vk;
        int dx, dy;
    };
    const Step steps[] = {
        {kVkLeft, -1, 0}, {kVkUp, 0, -1}, {kVkRight, 1, 0}, {kVkDown, 0, 1}, {kVkDown, 0, 1}};
    int x = 0, y = 0;
    for (const Step& s : steps) {
        core->SendKeyDown(s.vk);
        core->SendKeyUp(s.vk);
        x += s.dx;
        y += s.dy;
        EXPECT_EQ(Rect("A"), YOXRect(a.left + x, a.right + x, a.top + y, a.bottom + y));
        EXPECT_EQ(Rect("C"), YOXRect(c.left + x, c.right + x, c.top + y, c.bottom + y));
        EXPECT_EQ(ui.shownName, "A");  // the item dialog follows the anchor
        EXPECT_EQ(ui.shownRect, Rect("A"));
    }
    host.mods = kModCtrl;
    core->SendKeyDown(kVkZ);
    host.mods = 0;
    EXPECT_EQ(Rect("A"), a);    // the last step (down) undone: back to (0, 0) in total
    EXPECT_TRUE(state.Undo());  // then down again (-1 in y)
    EXPECT_EQ(Rect("A"), YOXRect(a.left, a.right, a.top - 1, a.bottom - 1));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(state.Undo());
    EXPECT_EQ(Rect("A"), a);
    EXPECT_EQ(Rect("C"), c);
    EXPECT_FALSE(state.Undo());
}

TEST_F(FontStateTest, RubberBandAddsANewItemThroughTheDialog) {
    struct Case {
        YOXPoint from, to;
        bool accept;
        const char* name;
        bool dialog;  // the dialog opens
        int count;    // items afterwards
    };
    const Case cases[] = {
        {{600, 400}, {560, 450}, true, "D", true, 4},   // any direction; added
        {{600, 400}, {604, 450}, true, "E", false, 4},  // 4 pixels wide: nothing
        {{600, 300}, {650, 340}, true, "A", true, 4},   // name exists: nothing added
        {{600, 300}, {650, 340}, false, "F", true, 4},  // cancelled
        {{600, 300}, {650, 340}, true, "", true, 4},    // empty name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click({700, 590});
        ui.asked.clear();
        ui.accept = c.accept;
        ui.answerName = c.name;
        const YOXRect beforeA = Rect("A");
        Drag(c.from, c.to);
        ASSERT_EQ(ui.asked.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(ui.asked[0].first, "");
            EXPECT_EQ(ui.asked[0].second,
                      YOXRect(std::min(c.from.x, c.to.x), std::max(c.from.x, c.to.x),
                              std::min(c.from.y, c.to.y), std::max(c.from.y, c.to.y)));
        }
        EXPECT_EQ(state.GetImageSet()->GetImageCount(), c.count);
        EXPECT_EQ(Rect("A"), beforeA);
    }
    EXPECT_EQ(Rect("D"), YOXRect(560, 600, 400, 450));
}

TEST_F(FontStateTest, DoubleClickEditsAndRenamesAnItem) {
    const YOXRect b = Rect("B");
    ui.answerName = "Q";
    ui.changeRect = true;
    ui.answerRect = YOXRect(b.left, b.right + 3, b.top, b.bottom + 2);
    core->SendPoint("OnLDBClick", Centre(b).x, Centre(b).y);
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0], std::make_pair(std::string("B"), b));
    EXPECT_EQ(state.GetImageSet()->GetImageCount(), 3);  // renamed: still one item
    EXPECT_EQ(state.GetImageSet()->GetImageRect("B"), nullptr);
    EXPECT_EQ(Rect("Q"), ui.answerRect);
    EXPECT_EQ(Sel(), std::vector<std::string>{"Q"});
    ASSERT_TRUE(state.Undo());
    EXPECT_EQ(Rect("B"), b);
    EXPECT_EQ(state.GetImageSet()->GetImageRect("Q"), nullptr);
}

TEST_F(FontStateTest, RightClickShowsTheMenuOfTheSelection) {
    core->SendPoint("OnRClickDown", 300, 200);
    EXPECT_EQ(ui.menu, (std::vector<std::string>{"load font", "save font", "new font"}));
    EXPECT_EQ(ui.menuAt, (YOXPoint{298, 198}));
    Select({"A"});
    core->SendPoint("OnRClickDown", 300, 200);
    EXPECT_EQ(ui.menu.front(), "delete");
    Select({"A", "B"});
    core->SendPoint("OnRClickDown", 300, 200);
    EXPECT_EQ(ui.menu.front(), "align left");
    EXPECT_EQ(ui.menu.back(), "delete");
    EXPECT_FALSE(state.RunMenuCommand("no such command"));
}

// Items put at known places: anchor K (100,140 x 100,130), L and M elsewhere.
TEST_F(FontStateTest, MenuCommandsAlignSizeAndJoinAfterTheAnchor) {
    struct Case {
        const char* command;
        YOXRect l, m;
    };
    const YOXRect k(100, 140, 100, 130), l0(200, 210, 300, 320), m0(50, 70, 400, 405);
    const Case cases[] = {
        {"align left", {100, 110, 300, 320}, {100, 120, 400, 405}},
        {"align right", {130, 140, 300, 320}, {120, 140, 400, 405}},
        {"align top", {200, 210, 100, 120}, {50, 70, 100, 105}},
        {"align bottom", {200, 210, 110, 130}, {50, 70, 125, 130}},
        {"fix width", {200, 240, 300, 320}, {50, 90, 400, 405}},
        {"fix height", {200, 210, 300, 330}, {50, 70, 400, 430}},
        {"array join x", {140, 150, 100, 120}, {150, 170, 100, 105}},
        {"array join y", {100, 110, 130, 150}, {100, 120, 150, 155}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(state.ApplyItem("", "K", k));
        ASSERT_TRUE(state.ApplyItem("", "L", l0));
        ASSERT_TRUE(state.ApplyItem("", "M", m0));
        Select({"K", "L", "M"});
        ASSERT_TRUE(state.RunMenuCommand(c.command));
        EXPECT_EQ(Rect("K"), k);
        EXPECT_EQ(Rect("L"), c.l);
        EXPECT_EQ(Rect("M"), c.m);
        ASSERT_TRUE(state.Undo());
        EXPECT_EQ(Rect("L"), l0);
    }
    Select({"K", "L"});
    ASSERT_TRUE(state.RunMenuCommand("delete"));
    EXPECT_EQ(state.GetImageSet()->GetImageRect("K"), nullptr);
    EXPECT_EQ(state.GetImageSet()->GetImageRect("L"), nullptr);
    EXPECT_NE(state.GetImageSet()->GetImageRect("M"), nullptr);
    EXPECT_TRUE(Sel().empty());
    EXPECT_TRUE(ui.hidden);
    Select({"A"});
    EXPECT_FALSE(state.RunMenuCommand("align left"));  // needs an anchor and another item
}

TEST_F(FontStateTest, SaveFontWritesABitmapFontOfTheItems) {
    // Edited: B moved by a key, a new item "Z".
    Select({"B"});
    core->SendKeyDown(kVkRight);
    ASSERT_TRUE(state.ApplyItem("", "Z", YOXRect(1, 9, 2, 12)));
    ui.saveAnswer = dir + "edited.fnt";
    ASSERT_TRUE(state.RunMenuCommand("save font"));
    CYOXFont font;
    ASSERT_TRUE(font.LoadFromFile((dir + "edited.fnt").c_str()));
    EXPECT_TRUE(font.IsBitmap());
    EXPECT_EQ(font.GetGlyphTextureName(), "abc.png");
    EXPECT_EQ(font.GetSize(), generated.glyphs.at('A').Height());  // the tallest item
    ASSERT_EQ(font.GetGlyphRects().size(), 4u);
    EXPECT_EQ(font.GetGlyphRects().at('B'), Rect("B"));
    EXPECT_EQ(font.GetGlyphRects().at('Z'), YOXRect(1, 9, 2, 12));
    ui.saveAnswer.clear();
    EXPECT_FALSE(state.RunMenuCommand("save font"));  // dialog cancelled

    // "new font": an empty set for a picture; items lower than 15 pixels give height 15.
    ui.openAnswer = dir + "abc.png";
    ASSERT_TRUE(state.RunMenuCommand("new font"));
    EXPECT_EQ(state.GetImageSet()->GetImageCount(), 0);
    ASSERT_TRUE(state.ApplyItem("", "x", YOXRect(0, 5, 0, 10)));
    ASSERT_TRUE(state.SaveFont(dir + "small.fnt"));
    CYOXFont small;
    ASSERT_TRUE(small.LoadFromFile((dir + "small.fnt").c_str()));
    EXPECT_EQ(small.GetSize(), 15);
    EXPECT_EQ(small.GetGlyphTextureName(), "abc.png");
    ui.openAnswer = dir + "nothing.png";
    EXPECT_FALSE(state.RunMenuCommand("new font"));
}

TEST_F(FontStateTest, WheelScalesAndScrollsAndPointsFollow) {
    const YOXRect a = Rect("A");
    core->SendWheel(0, 0, 120);
    EXPECT_EQ(state.GetOffsetY(), 120);
    Click({Centre(a).x, Centre(a).y + 120});  // the item moved down with the view
    EXPECT_EQ(Sel(), std::vector<std::string>{"A"});
    core->SendWheel(0, 0, 5000);
    EXPECT_EQ(state.GetOffsetY(), 1024);
    host.mods = kModCtrl;
    for (int i = 0; i < 200; ++i)
        core->SendWheel(0, 0, -120);
    EXPECT_FLOAT_EQ(state.GetScale(), 0.5f);
    core->SendWheel(0, 0, 120);
    EXPECT_NEAR(state.GetScale(), 0.51f, 1e-5);
    host.mods = 0;
}

// Drawing: the image, every item framed green, the anchor (100,0,255), other selected
// items blue, the rubber band red.
TEST_F(FontStateTest, DrawsTheImageAndTheFrames) {
    Select({"A", "B"});
    core->SendPoint("OnLClickDown", 600, 400);  // a press on nothing empties the selection
    core->SendPoint("OnMouseMove", 700, 500);   // and starts a band
    Select({"A", "B"});
    ASSERT_TRUE(core->Paint());
    CYOXDC* dc = core->GetDC();
    const uint32_t* px = dc->GetPixelBuffer();
    ASSERT_NE(px, nullptr);
    auto at = [&](int x, int y) { return px[size_t(y) * dc->GetWidth() + x]; };
    const YOXRect a = Rect("A"), b = Rect("B"), c = Rect("C");
    EXPECT_EQ(at(a.left, Centre(a).y), YOXMakeColor(100, 0, 255, 255));
    EXPECT_EQ(at(b.left, Centre(b).y), YOXMakeColor(0, 0, 255, 255));
    EXPECT_EQ(at(c.left, Centre(c).y), YOXMakeColor(0, 255, 0, 255));
    // Glyph ink from the image inside A (white on the dark background).
    int light = 0;
    for (int y = a.top + 1; y < a.bottom - 1; ++y)
        for (int x = a.left + 1; x < a.right - 1; ++x)
            light += (at(x, y) & 0xFF) > 200;
    EXPECT_GT(light, 30);

    // A band while nothing is selected.
    Click({700, 590});
    core->SendPoint("OnLClickDown", 600, 400);
    core->SendPoint("OnMouseMove", 700, 500);
    ASSERT_TRUE(core->Paint());
    EXPECT_EQ(at(600, 450), YOXMakeColor(255, 0, 0, 255));
    core->SendPoint("OnLClickUp", 700, 500);
}

}  // namespace
