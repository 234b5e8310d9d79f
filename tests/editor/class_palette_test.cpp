// The class palette: classes from windows, class files, thumbnails drawn by the engine,
// and drops on the canvas mapped from view to engine coordinates at any zoom and scroll.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CEditClassPalette.h"
#include "editor/edit_fixture.h"
#include "editor/scripted_design.h"

namespace {

class PaletteTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Build();
        palette = std::make_unique<CEditClassPalette>(*core);
        b->SetClassName("Button");
        c->SetClassName("Panel");
        AddScriptedButton(b, 10, 10, 30, 20);
    }
    void TearDown() override {
        palette.reset();
        EditorTest::TearDown();
    }
    std::unique_ptr<CEditClassPalette> palette;
};

TEST_F(PaletteTest, ClassesFromWindowsAndClassFiles) {
    EXPECT_FALSE(palette->Add(a));  // no class name
    ASSERT_TRUE(palette->Add(b));
    ASSERT_TRUE(palette->Add(c));
    EXPECT_EQ(palette->GetNames(), (std::vector<std::string>{"Button", "Panel"}));
    // A class of that name exists: the palette stays as it is.
    b->SetWidth(77);
    EXPECT_FALSE(palette->Add(b));
    EXPECT_EQ(palette->Find("Button")->GetWidth(), 100);
    // "as class" replaces it.
    ASSERT_TRUE(palette->AddReplacing(b));
    EXPECT_EQ(palette->Find("Button")->GetWidth(), 77);
    EXPECT_EQ(palette->GetNames(), (std::vector<std::string>{"Panel", "Button"}));
    // The template is a copy: the design's window stays in the design.
    EXPECT_EQ(b->GetParent(), root);
    EXPECT_NE(palette->Find("Button"), b);

    const std::string file = dir + "classes.cls";
    ASSERT_TRUE(palette->Save(file));
    ASSERT_TRUE(palette->Save(file));
    EXPECT_TRUE(std::filesystem::exists(file + "_bk"));
    CEditClassPalette other(*core);
    ASSERT_TRUE(other.Load(file));
    EXPECT_EQ(other.GetNames(), (std::vector<std::string>{"Panel", "Button"}));
    EXPECT_EQ(other.Find("Button")->GetChildCount(), 1);
    // A damaged file leaves the palette as it was.
    std::ofstream(dir + "bad.cls", std::ios::binary) << "not a class file";
    EXPECT_FALSE(other.Load(dir + "bad.cls"));
    EXPECT_EQ(other.GetNames().size(), 2u);

    ASSERT_TRUE(palette->Remove("Panel"));
    EXPECT_EQ(palette->GetNames(), std::vector<std::string>{"Button"});
}

TEST_F(PaletteTest, ThumbnailIsDrawnByTheEngineAndLeavesTheTemplate) {
    ASSERT_TRUE(palette->Add(b));
    CYOXWindow* t = palette->Find("Button");
    const YOXRect before = t->GetRect();
    EditThumbnail th = palette->Thumbnail("Button");
    ASSERT_EQ(th.width, 100);
    ASSERT_EQ(th.height, 50);
    ASSERT_EQ(th.pixels.size(), 5000u);
    // The button's filled rectangle (10,10 30x20) is drawn in its colour.
    const uint32_t inside = th.pixels[20 * 100 + 20];
    EXPECT_EQ(inside & 0xFFu, 255u);         // red
    EXPECT_EQ((inside >> 8) & 0xFFu, 40u);   // green
    EXPECT_EQ((inside >> 16) & 0xFFu, 90u);  // blue
    EXPECT_NE(th.pixels[45 * 100 + 90], inside);
    EXPECT_EQ(t->GetRect(), before);
    EXPECT_EQ(palette->Thumbnail("Nothing").pixels.size(), 0u);
}

TEST_F(PaletteTest, DropsLandWhereTheyAreReleasedAtAnyZoomAndScroll) {
    ASSERT_TRUE(palette->Add(c));
    State().SetCurrentWindow(b);  // b: (150,10)-(250,60)
    const struct {
        float scale;
        int offsetY;
        YOXPoint engine;  // where the class is released
    } cases[] = {
        {1.0f, 0, {170, 30}},   {2.0f, 0, {200, 40}},     {0.5f, 0, {160, 20}},
        {1.5f, 100, {240, 55}}, {0.75f, -200, {151, 11}}, {1.25f, 37, {180, 50}},
    };
    size_t n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.scale << " " << k.offsetY);
        State().SetScale(k.scale);
        State().SetOffsets(0, k.offsetY);
        const YOXPoint view = EditEngineToView(State().GetView(), k.engine.x, k.engine.y);
        CYOXWindow* w = palette->Instantiate("Panel", view.x, view.y);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetParent(), b);
        // Truncation of the mapping costs at most a pixel per scale step.
        const YOXRect r = w->GetRect();
        EXPECT_NEAR(r.left, k.engine.x, 1.0 / k.scale + 1);
        EXPECT_NEAR(r.top, k.engine.y, 1.0 / k.scale + 1);
        EXPECT_EQ(w->GetWidth(), 60);
        EXPECT_EQ(w->GetName().str(), "c");
        EXPECT_EQ(core->GetUndo().GetCount(), ++n);
    }
    // Outside the current window, or without one, nothing is created.
    State().SetScale(1.0f);
    State().SetOffsets(0, 0);
    EXPECT_EQ(palette->Instantiate("Panel", 300, 200), nullptr);
    EXPECT_EQ(palette->Instantiate("Nothing", 170, 30), nullptr);
    State().SetCurrentWindow(nullptr);
    EXPECT_EQ(palette->Instantiate("Panel", 170, 30), nullptr);
    EXPECT_EQ(core->GetUndo().GetCount(), n);
}

TEST_F(PaletteTest, InstanceUndoAndUnnamedClasses) {
    CYOXWindow* tpl = CYOXWindow::Create();
    tpl->SetClassName("Blank");
    tpl->SetWidth(8);
    tpl->SetHeight(8);
    ASSERT_TRUE(palette->Add(tpl));
    tpl->Delete();
    State().SetCurrentWindow(a);
    CYOXWindow* w = palette->Instantiate("Blank", 50, 40);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetName().str(), "child1");  // a had one child
    EXPECT_EQ(ChildNames(a), (std::vector<std::string>{"a1", "child1"}));
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{"a1"});
    ASSERT_TRUE(core->Redo());
    EXPECT_EQ(ChildNames(a), (std::vector<std::string>{"a1", "child1"}));
    EXPECT_EQ(a->GetChild("child1")->GetRect().TopLeft(), (YOXPoint{50, 40}));
}

TEST_F(PaletteTest, AsClassFromTheCanvasMenu) {
    int asked = 0;
    palette->InstallAsClass([](CEditClassPalette&, void* user) { ++*static_cast<int*>(user); },
                            &asked);
    Click(60, 135);  // c, beside its button
    ASSERT_EQ(State().GetAnchor(), c);
    EXPECT_TRUE(State().IsMenuCommandEnabled("as class"));
    ASSERT_TRUE(State().RunMenuCommand("as class"));
    EXPECT_EQ(palette->GetNames(), std::vector<std::string>{"Panel"});
    EXPECT_EQ(asked, 1);
    c->SetHeight(99);
    ASSERT_TRUE(State().RunMenuCommand("as class"));
    EXPECT_EQ(palette->GetNames(), std::vector<std::string>{"Panel"});
    EXPECT_EQ(palette->Find("Panel")->GetHeight(), 99);
    // Without a class name the command is off.
    Click(80, 50);
    ASSERT_EQ(State().GetAnchor(), a);
    EXPECT_FALSE(State().IsMenuCommandEnabled("as class"));
}

}  // namespace
