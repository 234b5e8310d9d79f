// The overlay tools: the picker tool's reference image loaded from the editor's "plugin"
// folder into an engine context of its own, shown and hidden by command 32810, drawn over
// the canvas and hit by the mouse; the plugin folder lookup; the shipped tool design.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "common/CYOXMessage.h"
#include "core/CToolState.h"
#include "edit_fixture.h"
#include "render/CRenderObject_Pitcture.h"
#include "services/CFileSystem.h"

#ifndef YOX_SOURCE_DIR
#define YOX_SOURCE_DIR YOX_FIXTURE_DIR "/../.."
#endif

namespace fs = std::filesystem;

namespace {

const std::string kPluginDir = std::string(YOX_SOURCE_DIR) + "/editor/plugin/";

class ToolStateTest : public EditorTest {
protected:
    CToolState& Picker() { return State().GetPicker(); }
    void UseShippedPlugin() { State().SetPluginDir(kPluginDir); }
};

TEST_F(ToolStateTest, TheShippedPickerDesignIsThisTree) {
    // Built in the picker's own context so that its handles stay out of the editor's.
    CYOXContext* toolCtx = CYOXContext::Create();
    {
        CYOXContextScope toolScope(toolCtx);
        CYOXWindow* tool = CYOXWindow::Create();
        tool->SetName("PickerColor");
        tool->SetWidth(240);
        tool->SetHeight(180);
        auto pic = std::make_unique<CRenderObject_Pitcture>();
        pic->SetName("reference");
        pic->sprite.SetFile("reference.png");
        pic->IsClip = 1;
        tool->AddRender(std::move(pic));
        CYOXMessage msg;
        ASSERT_TRUE(tool->SerialRecord(msg));
        const std::string bytes(reinterpret_cast<const char*>(msg.GetBuffer()),
                                size_t(msg.GetSize()));
        const std::string path = kPluginDir + "PickerColor.ui";
        if (std::getenv("YOX_UPDATE_FIXTURES")) std::ofstream(path, std::ios::binary) << bytes;
        std::ifstream in(path, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(stored, bytes) << "rebuild with YOX_UPDATE_FIXTURES=1";
        tool->Delete();
    }
    CYOXContext::Free(toolCtx);
}

TEST_F(ToolStateTest, ReferenceCommandLoadsAndTogglesThePicker) {
    Build();
    UseShippedPlugin();
    using edit_cmd::kReference;
    EXPECT_TRUE(core->IsCommandEnabled(kReference));
    EXPECT_FALSE(core->IsCommandChecked(kReference));
    EXPECT_FALSE(Picker().IsVisible());

    ASSERT_TRUE(core->RunCommand(kReference));
    ASSERT_TRUE(Picker().IsLoaded());
    EXPECT_TRUE(Picker().IsVisible());
    EXPECT_TRUE(core->IsCommandChecked(kReference));
    // Its own engine: another context with its own root, placed at the surface's right.
    EXPECT_NE(Picker().GetContext(), core->GetContext());
    CYOXWindow* toolRoot = Picker().GetRoot();
    ASSERT_NE(toolRoot, nullptr);
    EXPECT_STREQ(toolRoot->GetName().c_str(), "PickerColor");
    EXPECT_EQ(toolRoot->GetRect(), YOXRect(800 - 240, 800, 0, 180));
    EXPECT_EQ(YOXCore_GetRoot(), root);
    EXPECT_NE(Picker().FindWindow("PickerColor"), nullptr);
    EXPECT_EQ(Picker().FindWindow("nothing"), nullptr);

    ASSERT_TRUE(core->RunCommand(kReference));
    EXPECT_FALSE(Picker().IsVisible());
    EXPECT_FALSE(core->IsCommandChecked(kReference));
    EXPECT_FALSE(core->IsModified());
}

TEST_F(ToolStateTest, TheReferenceImageIsDrawnOnlyWhileShown) {
    Build();
    UseShippedPlugin();
    const size_t at = 90 * 800 + 700;  // inside the image's green block, clear of the design
    ASSERT_TRUE(core->Paint());
    const uint32_t before = core->GetDC()->GetPixelBuffer()[at];
    ASSERT_TRUE(core->RunCommand(edit_cmd::kReference));
    ASSERT_TRUE(core->Paint());
    const uint32_t shown = core->GetDC()->GetPixelBuffer()[at];
    EXPECT_NE(shown, before);
    ASSERT_TRUE(core->RunCommand(edit_cmd::kReference));
    ASSERT_TRUE(core->Paint());
    EXPECT_EQ(core->GetDC()->GetPixelBuffer()[at], before);
}

TEST_F(ToolStateTest, ClicksOnTheImageHitTheToolAndLeaveTheSelection) {
    Build();
    UseShippedPlugin();
    ASSERT_TRUE(core->RunCommand(edit_cmd::kReference));
    Click(80, 40);  // a
    ASSERT_EQ(SelectedNames(), std::vector<std::string>{"a"});
    CToolState::s_bToolHit = false;
    Click(700, 90);  // the image, no design window there
    EXPECT_TRUE(CToolState::s_bToolHit);
    EXPECT_EQ(SelectedNames(), std::vector<std::string>{"a"});
    Click(500, 500);  // neither
    EXPECT_FALSE(CToolState::s_bToolHit);
    // Hidden, the tool takes no events.
    ASSERT_TRUE(core->RunCommand(edit_cmd::kReference));
    Click(700, 90);
    EXPECT_FALSE(CToolState::s_bToolHit);
}

TEST_F(ToolStateTest, WheelZoomIsCopiedToThePicker) {
    Build();
    host.mods = kModCtrl;
    core->SendWheel(10, 10, 120);
    EXPECT_FLOAT_EQ(Picker().GetScale(), State().GetScale());
    host.mods = 0;
    core->SendWheel(10, 10, -40);
    EXPECT_EQ(Picker().GetOffsetY(), -40);
}

TEST_F(ToolStateTest, AFailedLoadIsTriedAgainLater) {
    Build();
    const std::string plugin = dir + "plugin/";
    fs::create_directories(plugin);
    State().SetPluginDir(plugin);
    State().OnReload();
    EXPECT_FALSE(Picker().IsLoaded());
    EXPECT_FALSE(core->RunCommand(edit_cmd::kReference));
    EXPECT_FALSE(Picker().IsLoaded());
    // The configuration alone, naming a design that is missing.
    fs::copy_file(kPluginDir + "PickerColor.cfg", plugin + "PickerColor.cfg");
    State().OnReload();
    EXPECT_FALSE(Picker().IsLoaded());
    for (const char* name : {"PickerColor.ui", "reference.png"})
        fs::copy_file(kPluginDir + name, plugin + name);
    State().OnReload();
    EXPECT_TRUE(Picker().IsLoaded());
}

TEST(PluginDirTest, BesideTheProgramThenInstalledThenTheWorkingFolder) {
    char pattern[] = "/tmp/yox_plugin_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path base(pattern);
    const fs::path program = base / "bin", work = base / "work";
    fs::create_directories(program);
    fs::create_directories(work / "plusin");
    // No folder beside the program: the working folder's "plusin" becomes "plugin".
    EXPECT_EQ(YOXFindPluginDir(program.string(), work.string()), (work / "plugin/").string());
    EXPECT_TRUE(fs::is_directory(work / "plugin"));
    EXPECT_FALSE(fs::exists(work / "plusin"));
    // A second "plusin" never replaces an existing "plugin".
    fs::create_directories(work / "plusin");
    std::ofstream(work / "plugin" / "keep.cfg") << "x";
    EXPECT_EQ(YOXFindPluginDir(program.string(), work.string()), (work / "plugin/").string());
    EXPECT_TRUE(fs::exists(work / "plugin" / "keep.cfg"));
    EXPECT_TRUE(fs::is_directory(work / "plusin"));
    // An installed copy: the share folder beside the program's folder comes before the
    // working folder...
    fs::create_directories(base / "share/orvotool/plugin");
    EXPECT_EQ(YOXFindPluginDir(program.string(), work.string()),
              (program / "../share/orvotool/plugin/").string());
    // ...and the folder beside the program wins over both.
    fs::create_directories(program / "plugin");
    EXPECT_EQ(YOXFindPluginDir(program.string(), work.string()), (program / "plugin/").string());
    fs::remove_all(base);
}

TEST_F(ToolStateTest, TheResourceRootStartsAtTheProgramFolder) {
    CFileSystem& files = core->GetContext()->GetFileSystem();
    const std::string program = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(files.GetAppDir(), program);
    EXPECT_EQ(files.GetRoot(), program);
    EXPECT_EQ(files.GetWorkDir(), program);
}

}  // namespace
