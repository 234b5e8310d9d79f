// Start-up, the language switch, automatic scaling, position undo and the window entry
// points of the flat engine interface.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/CYOXMessage.h"
#include "common/CYOXString.h"
#include "common/YOXCore.h"
#include "common/YOXHostInfo.h"
#include "core_test_helpers.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXWin32DC.h"
#include "services/CFileSystem.h"
#include "services/CYOXStringTable.h"
#include "services/DebugTrace.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXPosUndoList.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDic.h"
#include "window/CYOXWindowDicMgr.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary directory, named from the process id and the test name, and
// roots the context's file system there so the relative names used below resolve inside it.
class StartTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        dir = fs::temp_directory_path() /
              ("yox_core_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        ctx->GetFileSystem().SetRoot(dir.string());
    }
    // Undoes the process-wide changes the tests make: the host language query, the string code
    // page that Init can switch, and the debug trace. The context is freed before the directory is
    // removed, and the error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        YOXSetHostLanguageQuery(nullptr);
        CYOXString::SetCodePage("GB2312");
        ResetDebugTrace();
        CoreTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Binary mode writes the text byte for byte, line ends included, and the full path is returned
    // for Init.
    std::string Write(const char* name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    fs::path dir;
};

// The file's keys land under other names in the configuration: iconv as locale, width and height
// as nScreenWidth and nScreenHeight, DPI as nDPI, and Debug as IsDebuging; spaces round the equals
// sign are accepted. The first argument picks the drawing context: 0 gives the OpenGL ES context
// with renderer code 1, 1 the software one with code 0, and 2 a code with no context behind it.
TEST_F(StartTest, InitReadsTheStartupFileAndChoosesTheDrawingContext) {
    const std::string cfgFile = Write("game.cfg",
                                      "[Game]\r\niconv=UTF-8\r\nwidth = 640\r\nheight=960\r\n"
                                      "DPI=326\r\nlanguage=en\r\nDebug=false\r\n");
    // Clears the fixture's recording context, so Init has to make one itself.
    YOXSetCurrentDC(nullptr);

    EXPECT_EQ(YOXCore_Init(0, 1, cfgFile.c_str()), 1);
    YOXCoreCfg& cfg = ctx->GetCfg();
    EXPECT_STREQ(cfg.GetCString("locale"), "UTF-8");
    EXPECT_EQ(CYOXString::GetCodePage(), "UTF-8") << "the engine's own code page follows it";
    EXPECT_EQ(cfg.GetInt("nScreenWidth"), 640);
    EXPECT_EQ(cfg.GetInt("nScreenHeight"), 960);
    EXPECT_EQ(cfg.GetInt("nDPI"), 326);
    EXPECT_STREQ(cfg.GetCString("language"), "en");
    EXPECT_FALSE(cfg.GetBool("IsDebuging"));
    EXPECT_EQ(YOXCore_GetFixedDelta(), 33);
    EXPECT_EQ(YOXCore_GetRendererCode(), 1);
    CYOXDC* gl = YOXGetCurrentDC();
    ASSERT_NE(dynamic_cast<CYOXOpenGLESDC*>(gl), nullptr);
    EXPECT_EQ(gl->GetCfg(), &cfg);

    // Kind 0 keeps a drawing context that is already current.
    EXPECT_EQ(YOXCore_Init(0, 1, cfgFile.c_str()), 1);
    EXPECT_EQ(YOXGetCurrentDC(), gl);

    // Kind 1: the software context, initialised to the design screen.
    YOXCore_Init(1, 1, cfgFile.c_str());
    EXPECT_EQ(YOXCore_GetRendererCode(), 0);
    CYOXDC* soft = YOXGetCurrentDC();
    ASSERT_NE(dynamic_cast<CYOXWin32DC*>(soft), nullptr);
    EXPECT_NE(soft, gl);
    EXPECT_EQ(soft->GetWidth(), 640);
    EXPECT_EQ(soft->GetHeight(), 960);

    // Kind 2 asks for a context nothing provides.
    YOXCore_Init(2, 1, cfgFile.c_str());
    // Kind 2 records its code but leaves the software context current.
    EXPECT_EQ(YOXCore_GetRendererCode(), 2);
    EXPECT_EQ(YOXGetCurrentDC(), soft);
    EXPECT_EQ(YOXCore_CreateDC("D3D9X"), nullptr);
}

// With no current context, Init returns 0 and LoadRoot returns null; the previous context is put
// back afterwards because the holder outlives the test.
TEST(CoreWithoutContext, InitDoesNothing) {
    CYOXContext* previous = CYOXContext::SetCurrent(nullptr);
    EXPECT_EQ(YOXCore_Init(0, 1, nullptr), 0);
    EXPECT_EQ(YOXCore_LoadRoot("x.ui"), nullptr);
    CYOXContext::SetCurrent(previous);
}

// A start-up file that cannot be found still counts as success and leaves the defaults: GB2312,
// 163 for both DPI keys, zh as the current and default language, and no root.
TEST_F(StartTest, AMissingStartupFileLeavesTheDefaults) {
    EXPECT_EQ(YOXCore_Init(0, 1, "missing.cfg"), 1);
    YOXCoreCfg& cfg = ctx->GetCfg();
    EXPECT_STREQ(cfg.GetCString("locale"), "GB2312");
    EXPECT_EQ(cfg.GetInt("nDPI"), 163);
    EXPECT_EQ(cfg.GetInt("nWinDPI"), 163);
    EXPECT_STREQ(cfg.GetCString("language"), "zh");
    EXPECT_STREQ(cfg.GetCString("DefaultLanguage"), "zh");
    EXPECT_EQ(YOXCore_GetFixedDelta(), 33);
    EXPECT_EQ(YOXCore_GetRoot(), nullptr);
}

// Each design spans 30 to 130 across and 40 to 90 down, so it is 100 wide and 50 high, and it
// holds a child button. It is saved as <name>.ui in the test directory and then deleted, so the
// only copies are on disk.
TEST_F(StartTest, TheMainUIBecomesTheRootAtTheOrigin) {
    // Two designs on disk: the main UI and a debug UI.
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    for (const char* name : {"main", "debug"}) {
        CYOXWindow* design = YOXCore_CreateWindow();
        design->SetName(name);
        design->NormalAligned({30, 130, 40, 90});
        CYOXWindow* button = YOXCore_CreateWindow();
        button->SetName("button");
        design->AddChild(button);
        YOXCore_SetRoot(design);
        ASSERT_TRUE(mgr.Save((dir / (std::string(name) + ".ui")).string().c_str()));
        design->Delete();
    }
    const std::string cfgFile =
        Write("game.cfg", "[Game]\r\nPacket=game\r\nMainUI=main.ui\r\nDebug=false\r\n");

    // With 0 as the second argument the main UI is not skipped. Packet makes game the current
    // package, and MainUI is loaded as the root at the origin, so the 100 by 50 design becomes {0,
    // 0, 100, 50}.
    YOXCore_Init(0, 0, cfgFile.c_str());
    CYOXWindow* root = YOXCore_GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "main");
    EXPECT_EQ(YOXCore_GetWindowRect(root), (YOXCoreRect{0, 0, 100, 50}));
    ASSERT_NE(root->GetChild("button"), nullptr);
    EXPECT_TRUE(root->GetChild("button")->IsLoaded());
    EXPECT_EQ(ctx->GetFileSystem().GetCurrentPackage(), "game");

    // Skipping the main UI keeps the root.
    YOXCore_StartMainUI(1);
    EXPECT_EQ(YOXCore_GetRoot(), root);

    // "DebugUI" wins, skipped or not, and comes from no package.
    ctx->GetCfg().SetCString("DebugUI", nullptr, "debug.ui");
    // Loading the DebugUI file also switches the current package to "NULL".
    YOXCore_StartMainUI(1);
    ASSERT_NE(YOXCore_GetRoot(), nullptr);
    EXPECT_EQ(YOXCore_GetRoot()->GetName(), "debug");
    EXPECT_EQ(ctx->GetFileSystem().GetCurrentPackage(), "NULL");

    // A main UI that cannot be read leaves the root in place.
    ctx->GetCfg().SetCString("DebugUI", nullptr, "missing.ui");
    // The DebugUI entry now names a file that does not exist, and the failed load keeps the old
    // root.
    CYOXWindow* before = YOXCore_GetRoot();
    YOXCore_StartMainUI(0);
    EXPECT_EQ(YOXCore_GetRoot(), before);
    EXPECT_EQ(YOXCore_LoadRoot("missing.ui"), nullptr);
}

// An installed query answers first. Without one, en is returned when none of the four variables is
// set. LANG set to zh_CN.UTF-8 gives zh, the part before the underscore. An LC_ALL of C.UTF-8
// leaves the answer at zh. LANGUAGE set to de_DE:en gives de, taken from its first entry.
TEST(YOXHostInfo, LanguageFromTheQueryOrTheEnvironment) {
    YOXSetHostLanguageQuery([] { return std::string("fr"); });
    EXPECT_EQ(YOXGetHostLanguage(), "fr");
    YOXSetHostLanguageQuery(nullptr);
    const char* saved[4];
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string keep[4];
    // The values are copied into strings because the pointer getenv returns may not survive later
    // setenv or unsetenv calls.
    for (int i = 0; i < 4; ++i) {
        saved[i] = std::getenv(names[i]);
        if (saved[i]) keep[i] = saved[i];
        ::unsetenv(names[i]);
    }
    EXPECT_EQ(YOXGetHostLanguage(), "en");
    ::setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(YOXGetHostLanguage(), "zh");
    ::setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(YOXGetHostLanguage(), "zh") << "C names no language";
    ::setenv("LANGUAGE", "de_DE:en", 1);
    EXPECT_EQ(YOXGetHostLanguage(), "de");
    for (int i = 0; i < 4; ++i) {
        if (saved[i])
            ::setenv(names[i], keep[i].c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

// Sets up English and French text tables and a logged root with a logged child. It also writes a
// window dictionary with one class to btn.cls and loads it back through the manager, so its
// template is a live window that logs as "template". The host language is fixed to en, and the
// setup's own events are discarded.
class LanguageTest : public StartTest {
protected:
    void SetUp() override {
        StartTest::SetUp();
        Write("en_text.txt", "Hello=Hi\r\n");
        Write("fr_text.txt", "Hello=Salut\r\n");
        root = Logged("root");
        child = Logged("child");
        root->AddChild(child);
        YOXCore_SetRoot(root);
        // A loaded window dictionary whose template logs too.
        {
            // This dictionary only writes the file and is destroyed at the closing brace; the
            // manager then loads its own copy by path.
            CYOXWindowDic dic(*ctx);
            CYOXWindow* t = CYOXWindow::Create();
            t->SetClassName("Btn");
            dic.Add(t);
            ASSERT_TRUE(dic.Save((dir / "btn.cls").string().c_str()));
        }
        CYOXWindowDic* loaded =
            ctx->GetWindowMgr().GetWindowDicMgr().GetDicByName((dir / "btn.cls").string().c_str());
        ASSERT_NE(loaded, nullptr);
        CYOXWindow* t = loaded->Find("Btn");
        ASSERT_NE(t, nullptr);
        t->SetName("template");
        t->SetMessageHook(
            [this](CYOXWindow* w, const char* name, const uint8_t*, int, CYOXWindow*) {
                events.push_back(w->GetName().str() + "." + name);
            });
        YOXSetHostLanguageQuery([] { return std::string("en"); });
        Take();
    }
    void Languages(const char* current, const char* base) {
        ctx->GetCfg().SetCString("language", nullptr, current);
        ctx->GetCfg().SetCString("DefaultLanguage", nullptr, base);
    }
    CYOXWindow* root = nullptr;
    CYOXWindow* child = nullptr;
};

// From zh, which is also the default, a single pass sends OnLanguage to root, then child, then the
// dictionary template. The en table then turns Hello into Hi, and the configured language becomes
// the host's en.
TEST_F(LanguageTest, FromTheDefaultLanguageLoadsTheNewTable) {
    Languages("zh", "zh");
    YOXCore_ApplyLanguage();
    EXPECT_EQ(Take(), (Log{"root.OnLanguage", "child.OnLanguage", "template.OnLanguage"}));
    EXPECT_STREQ(ctx->GetStringTable().Translate("Hello"), "Hi");
    EXPECT_STREQ(ctx->GetCfg().GetCString("language"), "en");
}

// The child's own hook replaces its logging one, so only root and template show in the log.
// Switching from fr takes two passes. In the first, the French table is swapped so Salut maps back
// to Hello; in the second, the en table leaves Salut as it is.
TEST_F(LanguageTest, FromAnotherLanguageTheOldTextsMapBackFirst) {
    Languages("fr", "zh");
    std::vector<std::string> seen;
    child->SetMessageHook([&](CYOXWindow*, const char* name, const uint8_t*, int, CYOXWindow*) {
        if (std::string(name) == YOXMsg::OnLanguage)
            seen.push_back(ctx->GetStringTable().Translate("Salut"));
    });
    YOXCore_ApplyLanguage();
    EXPECT_EQ(Take(), (Log{"root.OnLanguage", "template.OnLanguage", "root.OnLanguage",
                           "template.OnLanguage"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Hello", "Salut"}))
        << "the first pass runs with the swapped French table";
    EXPECT_STREQ(ctx->GetStringTable().Translate("Hello"), "Hi");
}

// IsEditTool stops the switch before any message is sent or any table is loaded, and the language
// stays zh. With en already current and matching the host, nothing is sent either.
TEST_F(LanguageTest, NothingInTheEditorOrWhenAlreadyCurrent) {
    Languages("zh", "zh");
    ctx->GetCfg().SetBool("IsEditTool", nullptr, true);
    YOXCore_ApplyLanguage();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(ctx->GetStringTable().Count(), 0u);
    EXPECT_STREQ(ctx->GetCfg().GetCString("language"), "zh");
    ctx->GetCfg().SetBool("IsEditTool", nullptr, false);
    Languages("en", "zh");
    YOXCore_ApplyLanguage();
    EXPECT_TRUE(Take().empty());
}

// Without IsAutoScale nothing changes. With it, the zoom is nWinDPI over nDPI, 326 / 163 = 2.0.
// The booked listener gets the zoom as four float bytes sent from the root, the font hook gets the
// factor 2, and the dictionary manager takes scale 2. The root is resized to the 640 by 960 screen
// and receives OnZoom.
TEST_F(StartTest, AutoScaleZoomsAndSizesTheRoot) {
    CYOXWindow* root = Logged("root");
    root->NormalAligned({0, 100, 0, 50});
    root->SetDirty();
    YOXCore_SetRoot(root);
    CYOXWindow* listener = CYOXWindow::Create();
    float zoom = 0;
    listener->SetMessageHook(
        [&](CYOXWindow*, const char* name, const uint8_t* bytes, int size, CYOXWindow* sender) {
            if (std::string(name) == YOXMsg::OnAutoZoom && size == 4 && sender == root)
                std::memcpy(&zoom, bytes, 4);
        });
    ctx->GetWindowMgr().BookMessage(listener, YOXMsg::OnAutoZoom);
    int fontFactor = 0;
    ctx->GetServiceHooks().scaleFonts = [&](int f) { fontFactor = f; };
    YOXCoreCfg& cfg = ctx->GetCfg();
    cfg.SetInt("nWinDPI", nullptr, 326);
    cfg.SetInt("nDPI", nullptr, 163);
    cfg.SetInt("nScreenWidth", nullptr, 640);
    cfg.SetInt("nScreenHeight", nullptr, 960);

    YOXCore_AutoScale();
    EXPECT_EQ(zoom, 0.0f) << "nothing without IsAutoScale";
    EXPECT_EQ(root->GetRect(), (YOXRect{0, 100, 0, 50}));

    cfg.SetBool("IsAutoScale", nullptr, true);
    // Drops the events of the first call, so the log checked below holds only the second call's.
    Take();
    YOXCore_AutoScale();
    EXPECT_EQ(zoom, 2.0f);
    EXPECT_EQ(fontFactor, 2);
    EXPECT_EQ(ctx->GetWindowMgr().GetWindowDicMgr().GetScale(), 2.0f);
    EXPECT_EQ(root->GetWidth(), 640);
    EXPECT_EQ(root->GetHeight(), 960);
    const Log log = Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "root.OnZoom"), log.end());
}

// The undo list is a single shared instance, so it is emptied before and after each test; w sits
// inside a 1000 by 1000 root.
class PosUndoTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        CYOXPosUndoList::Get().Clear();
        root = YOXCore_CreateWindow();
        root->NormalAligned({0, 1000, 0, 1000});
        YOXCore_SetRoot(root);
        w = YOXCore_CreateWindow();
        root->AddChild(w);
    }
    void TearDown() override {
        CYOXPosUndoList::Get().Clear();
        CoreTest::TearDown();
    }
    YOXPoint Pos() { return w->GetPos(); }
    CYOXWindow* root = nullptr;
    CYOXWindow* w = nullptr;
};

// Recording stores the window's current position, so 10 and 20 are recorded and 30 is not. Each
// undo pops the newest entry, first 20 and then 10, and moves the window without sending messages
// or invalidating anything. Undo on an empty list does nothing.
TEST_F(PosUndoTest, UndoRestoresTheNewestPositionFirst) {
    EXPECT_FALSE(YOXCore_CanUndoPos());
    YOXCore_SetWindowPos(w, 10, 10);
    YOXCore_RecordPos(w);
    YOXCore_SetWindowPos(w, 20, 20);
    YOXCore_RecordPos(w);
    YOXCore_SetWindowPos(w, 30, 30);
    EXPECT_TRUE(YOXCore_CanUndoPos());

    w->SetMessageHook([this](CYOXWindow*, const char* name, const uint8_t*, int, CYOXWindow*) {
        events.push_back(name);
    });
    dc.invalidated.clear();
    YOXCore_UndoPos();
    EXPECT_EQ(Pos(), (YOXPoint{20, 20}));
    EXPECT_TRUE(Take().empty()) << "nothing is sent";
    EXPECT_TRUE(dc.invalidated.empty()) << "nothing is redrawn";
    YOXCore_UndoPos();
    EXPECT_EQ(Pos(), (YOXPoint{10, 10}));
    EXPECT_FALSE(YOXCore_CanUndoPos());
    YOXCore_UndoPos();  // empty: nothing happens
    EXPECT_EQ(Pos(), (YOXPoint{10, 10}));
}

// 1005 records at x = 0 to 1004 exceed the limit, so the five oldest, x = 0 to 4, are dropped and
// the last undo lands at x = 5.
TEST_F(PosUndoTest, TheListKeepsTheNewest1000) {
    for (int i = 0; i < 1005; ++i) {
        YOXCore_SetWindowPos(w, i, 0);
        YOXCore_RecordPos(w);
    }
    EXPECT_EQ(CYOXPosUndoList::Get().GetCount(), 1000u);
    int undone = 0;
    while (YOXCore_CanUndoPos()) {
        YOXCore_UndoPos();
        ++undone;
    }
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(Pos(), (YOXPoint{5, 0}));
}

// An entry whose window has been deleted and flushed is taken off the list but moves no window, so
// the new window keeps its starting position. An entry from a context that has since been freed is
// consumed the same way.
TEST_F(PosUndoTest, EntriesOfGoneWindowsAreConsumedWithoutEffect) {
    YOXCore_RecordPos(w);
    w->Delete();
    ctx->FlushDeletedWindows();
    CYOXWindow* other = YOXCore_CreateWindow();  // may reuse nothing: the handle is stale
    YOXCore_UndoPos();
    EXPECT_FALSE(YOXCore_CanUndoPos());
    EXPECT_EQ(other->GetPos(), (YOXPoint{20, 20}));

    CYOXContext* second = CYOXContext::Create();
    {
        CYOXContextScope scope(second);
        YOXCore_RecordPos(YOXCore_CreateWindow());
    }
    CYOXContext::Free(second);
    YOXCore_UndoPos();  // its context is gone
    EXPECT_FALSE(YOXCore_CanUndoPos());
}

// Position 350, 250 with the window's 50 by 50 size gives the rect {350, 250, 400, 300}, and a
// null window gives an empty rect. Every input point below lies inside that rect. The braced list
// calls the entry points in the order written, and each message name must appear in the log;
// RClickDown and Char must also return 1.
TEST_F(CoreTest, WindowEntryPoints) {
    CYOXWindow* root = YOXCore_CreateWindow();
    YOXCore_SetWindowName(root, "Root");
    EXPECT_STREQ(YOXCore_GetWindowName(root), "Root");
    YOXCore_SetRoot(root);
    EXPECT_EQ(YOXCore_GetRoot(), root);
    YOXCore_SetWindowPos(root, 350, 250);
    EXPECT_EQ(YOXCore_GetWindowWidth(root), 50);
    EXPECT_EQ(YOXCore_GetWindowHeight(root), 50);
    EXPECT_EQ(YOXCore_GetWindowRect(root), (YOXCoreRect{350, 250, 400, 300}));
    EXPECT_EQ(YOXCore_GetWindowRect(nullptr), YOXCoreRect{});

    root->SetMessageHook([this](CYOXWindow*, const char* name, const uint8_t*, int, CYOXWindow*) {
        events.push_back(name);
    });
    const struct {
        int result;
        const char* message;
    } cases[] = {
        {YOXCore_LClickDown(360, 260), YOXMsg::OnLClickDown},
        {YOXCore_MouseMove(361, 260), YOXMsg::OnMouseMove},
        {YOXCore_LClickUp(361, 260), YOXMsg::OnLClickUp},
        {YOXCore_LDBClick(361, 260), YOXMsg::OnLDBClick},
        {YOXCore_RClickDown(361, 260), YOXMsg::OnRClickDown},
        {YOXCore_RClickUp(361, 260), YOXMsg::OnRClickUp},
        {YOXCore_RDBClick(361, 260), YOXMsg::OnRDClick},
        {YOXCore_KeyDown(5), YOXMsg::OnKeyDown},
        {YOXCore_KeyUp(5), YOXMsg::OnKeyUp},
        {YOXCore_Char('a'), YOXMsg::OnChar},
    };
    const Log log = Take();
    for (const auto& c : cases)
        EXPECT_NE(std::find(log.begin(), log.end(), c.message), log.end()) << c.message;
    EXPECT_EQ(cases[4].result, 1);
    EXPECT_EQ(cases[9].result, 1);
}

}  // namespace
