// The test state: the design runs with its scripts and input goes to the engine; leaving
// puts the design back as it was. Also the external player's and Lua editor's command
// lines.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/EditCommands.h"
#include "core/EditRunTest.h"
#include "editor/edit_fixture.h"
#include "editor/scripted_design.h"
#include "services/YOXCoreCfg.h"

namespace {

class TestStateTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Build();
        button = AddScriptedButton(c, 10, 10, 30, 20);  // engine (20,110)-(50,130)
        button->OnLoad();
    }
    CYOXWindow* button = nullptr;
};

TEST_F(TestStateTest, ScriptsReactAndLeavingRestoresTheDesign) {
    const std::string file = dir + "t.ui";
    // Saved after a frame, so every window's layout cache is in the same state.
    auto saved = [&] {
        core->Paint();
        EXPECT_TRUE(core->SaveDesign(file));
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string designBefore = saved();
    ASSERT_NE(designBefore.find("button"), std::string::npos);
    // In the edit state a click selects and no script runs.
    Click(30, 120);
    EXPECT_EQ(c->GetChild("button"), button);

    ASSERT_TRUE(core->RunCommand(edit_cmd::kTestState));
    ASSERT_TRUE(core->IsTesting());
    EXPECT_TRUE(core->IsCommandChecked(edit_cmd::kTestState));
    EXPECT_TRUE(core->GetContext()->GetCfg().GetBool("IsEditing"));
    Click(30, 120);
    EXPECT_EQ(button->GetName().str(), "clicked");
    // Run-time changes of other kinds.
    b->SetWidth(5);
    CYOXWindow* extra = CYOXWindow::Create();
    extra->SetName("extra");
    root->AddChild(extra, true);
    EXPECT_FALSE(core->Undo());  // edits wait until the design is back

    ASSERT_TRUE(core->RunCommand(edit_cmd::kEditState));
    EXPECT_FALSE(core->IsTesting());
    CYOXWindow* r = YOXCore_GetRoot();
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(r->GetChild("b")->GetWidth(), 100);
    EXPECT_EQ(ChildNames(r->GetChild("c")), std::vector<std::string>{"button"});
    // The saved design equals the one before the test run.
    EXPECT_EQ(saved(), designBefore);

    // The script still reacts in the next run (it was loaded again).
    ASSERT_TRUE(core->RunCommand(edit_cmd::kTestState));
    Click(30, 120);
    EXPECT_EQ(YOXCore_GetRoot()->GetYOXWindow("c:clicked") != nullptr, true);
    // Saving while the design runs saves the design, not the run.
    ASSERT_TRUE(core->SaveDesign(file));
    EXPECT_FALSE(core->IsTesting());
    std::ifstream again(file, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(again), {});
    EXPECT_EQ(written.find("clicked"), written.find("clicked')"));  // only in the script
    EXPECT_NE(written.find("button"), std::string::npos);
    EXPECT_EQ(saved(), designBefore);
}

TEST_F(TestStateTest, PointsAreMappedAndTheWheelGoesToTheDesign) {
    ASSERT_TRUE(core->RunCommand(edit_cmd::kTestState));
    CEditTestState& t = core->GetTestState();
    // Zoomed 2x about the centre (400,300): engine (30,120) is view (-340,-60)... use one
    // inside the view instead: engine (45,125) -> view (-310,-50) is outside; scale 1.25.
    t.SetScale(1.25f);
    const YOXPoint v = EditEngineToView(t.GetView(), 30, 120);
    core->SendPoint("OnLClickDown", v.x, v.y);
    core->SendPoint("OnLClickUp", v.x, v.y);
    EXPECT_EQ(button->GetName().str(), "clicked");

    // Over the design the wheel goes to the engine even with Ctrl; elsewhere it zooms or
    // scrolls the view.
    host.mods = kModCtrl;
    const YOXPoint over = EditEngineToView(t.GetView(), 100, 100);
    core->SendWheel(over.x, over.y, 120);
    EXPECT_FLOAT_EQ(t.GetScale(), 1.25f);
    core->SendWheel(790, 590, 120);
    EXPECT_FLOAT_EQ(t.GetScale(), 1.26f);
    host.mods = 0;
    core->SendWheel(790, 590, -40);
    EXPECT_EQ(t.GetOffsetY(), -40);
    core->SendWheel(790, 590, -5000);
    EXPECT_EQ(t.GetOffsetY(), -1024);
}

TEST(RunTestArguments, PlayerArgumentList) {
    const struct {
        std::string design, preset;
        bool landscape, frame;
        std::vector<std::string> args;
    } cases[] = {
        {"/d/a.ui", "320x568", false, true, {"/d/a.ui", "320x568", "0", "1"}},
        {"/d/a b.ui", "768x1024", true, false, {"/d/a b.ui", "768x1024", "1", "0"}},
        {"/d/x;rm -rf ~.ui", "0x0", true, true, {"/d/x;rm -rf ~.ui", "0x0", "1", "1"}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(YOXPlayerArguments(k.design, k.preset, k.landscape, k.frame), k.args);
}

TEST(RunTestArguments, PlayerIsFoundBesideThenInTheBuildTreeThenOnThePath) {
    char pattern[] = "/tmp/yox_player_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path base(pattern);
    auto exe = [](const std::filesystem::path& p) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "#!/bin/sh\n";
        ::chmod(p.c_str(), 0755);
    };
    const auto app = base / "build/editor/app", pathDir = base / "bin";
    std::filesystem::create_directories(app);
    const std::string path = "relative:" + pathDir.string();
    EXPECT_EQ(YOXFindPlayer(app.string(), path), "");
    exe(pathDir / "yoxplayer");
    EXPECT_EQ(YOXFindPlayer(app.string(), path), (pathDir / "yoxplayer").string());
    exe(base / "build/player/yoxplayer");
    EXPECT_EQ(YOXFindPlayer(app.string(), path), (base / "build/player/yoxplayer").string());
    exe(app / "yoxplayer");
    EXPECT_EQ(YOXFindPlayer(app.string(), path), (app / "yoxplayer").string());
    // A file that is not executable does not count.
    ::chmod((app / "yoxplayer").c_str(), 0644);
    EXPECT_EQ(YOXFindPlayer(app.string(), path), (base / "build/player/yoxplayer").string());
    std::filesystem::remove_all(base);
}

TEST(RunTestArguments, LuaEditorCommandAndFile) {
    const struct {
        const char* pref;
        std::vector<std::string> cmd;
    } cases[] = {
        {"", {"xdg-open", "/s/m.lua"}},
        {"   ", {"xdg-open", "/s/m.lua"}},
        {"kate", {"kate", "/s/m.lua"}},
        {"code --reuse-window", {"code", "--reuse-window", "/s/m.lua"}},
        {"\"/opt/my editor/ed\" -n", {"/opt/my editor/ed", "-n", "/s/m.lua"}},
        {"ed; rm -rf /", {"ed;", "rm", "-rf", "/", "/s/m.lua"}},  // words, never a shell
    };
    for (const auto& k : cases)
        EXPECT_EQ(YOXLuaEditorCommand(k.pref, "/s/m.lua"), k.cmd) << k.pref;

    char pattern[] = "/tmp/yox_lua_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string d = pattern;
    EXPECT_EQ(YOXPickLuaFile({}, d), "");
    std::ofstream(d + "/b.lua") << "";
    std::ofstream(d + "/a.lua") << "";
    std::ofstream(d + "/c.txt") << "";
    EXPECT_EQ(YOXPickLuaFile({}, d), d + "/a.lua");
    EXPECT_EQ(YOXPickLuaFile({"missing.lua", "b.lua"}, d), d + "/b.lua");
    std::filesystem::remove_all(d);
}

TEST(RunTestArguments, ProcessStartedIsKnownUntilItEnds) {
    EXPECT_FALSE(YOXProcessRunning(0));
    // The child lives until the pipe is closed, however slowly the parent gets to look.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(gate[1]);
        char c;
        while (::read(gate[0], &c, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(gate[0]);
    EXPECT_TRUE(YOXProcessRunning(pid));
    ::close(gate[1]);
    for (int i = 0; i < 1000 && YOXProcessRunning(pid); ++i)
        ::usleep(20 * 1000);
    EXPECT_FALSE(YOXProcessRunning(pid));
}

}  // namespace
