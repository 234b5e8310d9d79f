/*
 * Tests the editor core's document handling and plumbing: saving with a backup and reopening,
 * failed opens, screen-size settings, tree export, state switching and ticking, painting, and the
 * enabled and checked rules of commands. Tests call core directly and check results through files
 * on disk, the profile, the engine configuration and the drawing surface's pixel buffer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/CYOXContext.h"
#include "core/EditCommands.h"
#include "edit_fixture.h"
#include "services/YOXCoreCfg.h"

namespace fs = std::filesystem;

namespace {

using EditorCoreTest = EditorTest;

// Reads a whole file as bytes; a file that cannot be opened yields an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(EditorCoreTest, SaveKeepsABackupAndReopensTheSameDesign) {
    Build();
    Drag(60, 40, 70, 45);
    ASSERT_TRUE(core->IsModified());
    const std::string file = dir + "main.ui";
    std::string error;
    ASSERT_TRUE(core->SaveDesign(file, &error)) << error;
    EXPECT_FALSE(core->IsModified());
    EXPECT_EQ(core->GetTitle(), file);
    EXPECT_FALSE(fs::exists(file + "_bk"));  // nothing to back up the first time
    const std::string first = Slurp(file);
    ASSERT_FALSE(first.empty());
    // Saving records the file name and the design's size and orientation in the profile.
    EXPECT_EQ(profile.GetString("CurrentFile"), file);
    EXPECT_EQ(profile.GetInt("Width"), 400);
    EXPECT_EQ(profile.GetInt("Height"), 300);
    EXPECT_EQ(profile.GetInt("IsLandscape"), 1);

    Drag(70, 45, 100, 45);
    ASSERT_TRUE(core->SaveDesign(file, &error)) << error;
    // The second save first copies the previous contents to the _bk file, so the backup holds the
    // first save.
    EXPECT_EQ(Slurp(file + "_bk"), first);
    EXPECT_NE(Slurp(file), first);

    ASSERT_TRUE(core->OpenDesign(file, 0, 0, false, &error)) << error;
    CYOXWindow* r = YOXCore_GetRoot();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(ChildNames(r), (std::vector<std::string>{"a", "b", "c"}));
    // a reopens at (50, 15), the drags (10, 5) and (30, 0) added to (10, 10). The open starts
    // unmodified with an empty undo stack, and the file is listed once among recent files.
    EXPECT_EQ(r->GetChildByIndex(0)->GetPos(), (YOXPoint{50, 15}));
    EXPECT_FALSE(core->IsModified());
    EXPECT_FALSE(core->GetUndo().CanUndo());
    EXPECT_EQ(profile.GetRecentFiles(), std::vector<std::string>{file});
}

TEST_F(EditorCoreTest, AFailedOpenKeepsThePreviousDesign) {
    Build();
    const std::string bad = dir + "bad.ui";
    std::ofstream(bad) << "not a design";
    std::string error;
    // A file that does not parse returns false with a message, leaving the old root in place and
    // the current file empty.
    EXPECT_FALSE(core->OpenDesign(bad, 320, 480, false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(YOXCore_GetRoot(), root);
    EXPECT_TRUE(core->GetCurrentFile().empty());
    // A file that does not exist fails too, and the error string may be left out.
    EXPECT_FALSE(core->OpenDesign(dir + "missing.ui", 320, 480, false));
}

TEST_F(EditorCoreTest, ScreenSizeGoesToTheConfigurationSwappedWhenLandscape) {
    Build();
    const std::string file = dir + "s.ui";
    ASSERT_TRUE(core->SaveDesign(file));
    YOXCoreCfg& cfg = core->GetContext()->GetCfg();
    ASSERT_TRUE(core->OpenDesign(file, 320, 568, true));
    // For landscape, the given 320 by 568 is stored swapped as width 568 and height 320.
    EXPECT_EQ(cfg.GetInt("nScreenWidth"), 568);
    EXPECT_EQ(cfg.GetInt("nScreenHeight"), 320);
    EXPECT_EQ(profile.GetInt("IsLandscape"), 1);
    ASSERT_TRUE(core->OpenDesign(file, 0, 0, false));  // "0x0": the design's own size
    EXPECT_EQ(cfg.GetInt("nScreenWidth"), YOXCore_GetRoot()->GetWidth());
    core->CancelScreenSize();
    EXPECT_EQ(cfg.GetInt("nScreenWidth"), 320);
    EXPECT_EQ(cfg.GetInt("nScreenHeight"), 568);
    EXPECT_TRUE(cfg.GetBool("IsAutoScale"));
}

TEST_F(EditorCoreTest, StructureExportListsTheTreeDepthFirst) {
    Build();
    const std::string file = dir + "tree.Txt";
    ASSERT_TRUE(core->ExportTree(file));
    // Each level indents by "| ", and each name follows "|__" and ends with a tab and newline; a1
    // is listed before b and c.
    EXPECT_EQ(Slurp(file), "|__Root\t\n| |__a\t\n| | |__a1\t\n| |__b\t\n| |__c\t\n");
}

// Records entry, exit and message names in log and counts ticks, so a test can see which calls
// reach the current state and in what order.
struct CountingState : IEditState {
    CountingState() : IEditState("CountingState") {}
    void OnEnter() override { log += "enter "; }
    void OnLeave() override { log += "leave "; }
    void OnTick() override { ++ticks; }
    void OnMessage(const char* name, CYOXMessage&) override { log += std::string(name) + " "; }
    int ticks = 0;
    std::string log;
};

TEST_F(EditorCoreTest, TheBusyFlagStopsTheTickAndStatesSwitchInOrder) {
    CountingState other;
    // Setting a state calls its OnEnter at once.
    core->SetCurrentState(&other);
    EXPECT_EQ(other.log, "enter ");
    core->SetBusy(true);
    // While busy, Tick skips the state's OnTick.
    core->Tick();
    EXPECT_EQ(other.ticks, 0);
    core->SetBusy(false);
    core->Tick();
    EXPECT_EQ(other.ticks, 1);
    core->SendKeyUp(0x41);  // 'A': the engine's key index goes to the state
    core->SendMenu(2124);
    core->SendMenu(100);  // outside the popup range: not sent
    // Only the key-up and menu id 2124 reach the state, arriving as OnKeyUp and OnMenu.
    EXPECT_EQ(other.log, "enter OnKeyUp OnMenu ");
    // Switching back to the edit state calls OnLeave on the state being replaced.
    ASSERT_TRUE(core->RunCommand(edit_cmd::kEditState));
    EXPECT_EQ(other.log, "enter OnKeyUp OnMenu leave ");
    EXPECT_EQ(core->GetCurrentState(), &State());
}

TEST_F(EditorCoreTest, AFrameDrawsTheSelectedWindowsOutline) {
    Build();
    // A frame draws the design and the outlines into the software surface.
    State().SelectOnly(a);
    ASSERT_TRUE(core->Paint());
    const uint32_t* px = core->GetDC()->GetPixelBuffer();
    // Rows are 800 pixels apart, so px[30 * 800 + 10] is x 10, a's left edge, at y 30, between its
    // top 10 and bottom 60.
    ASSERT_NE(px, nullptr);
    // a's outline (selected: blue) at its left edge.
    EXPECT_EQ(px[30 * 800 + 10], YOXMakeColor(0, 0, 255));
}

TEST_F(EditorCoreTest, CommandRulesFollowTheEditorState) {
    Build();
    using namespace edit_cmd;
    EXPECT_TRUE(core->IsCommandChecked(kEditState));
    EXPECT_TRUE(core->IsCommandChecked(kOpenGLES));
    EXPECT_FALSE(core->IsCommandChecked(kSoftware));
    EXPECT_FALSE(core->IsCommandEnabled(kUndo));
    EXPECT_FALSE(core->IsCommandChecked(kPauseUpdate));
    // Pausing updates toggles its check and sets IsNotUpdate in the engine configuration.
    ASSERT_TRUE(core->RunCommand(kPauseUpdate));
    EXPECT_TRUE(core->IsCommandChecked(kPauseUpdate));
    EXPECT_TRUE(core->GetContext()->GetCfg().GetBool("IsNotUpdate"));
    EXPECT_FALSE(core->IsCommandChecked(kLock));  // nothing selected
    // A 1-pixel drag records a step, which enables Undo, and running Undo then enables Redo.
    Drag(60, 40, 61, 41);
    EXPECT_TRUE(core->IsCommandEnabled(kUndo));
    ASSERT_TRUE(core->RunCommand(kUndo));
    EXPECT_TRUE(core->IsCommandEnabled(kRedo));
    // Choosing the software renderer checks it and sets the core's renderer to 0.
    ASSERT_TRUE(core->RunCommand(kSoftware));
    EXPECT_TRUE(core->IsCommandChecked(kSoftware));
    EXPECT_EQ(core->GetRenderer(), 0);
    // Every toolbar entry is a command of the table.
    for (int id : EditToolBar())
        if (id) EXPECT_NE(FindEditCommand(id), nullptr) << id;
}

}  // namespace
