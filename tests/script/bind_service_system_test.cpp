// System APIs of this platform and the global functions around them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/YOXHostInfo.h"
#include "script/YOXServiceBindings.h"
#include "script/bind_service_helpers.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"
#include "services/YOXSystemHost.h"

namespace {

namespace fs = std::filesystem;
using svctest::ServiceFixture;

// Installs the host hooks of a test and removes them afterwards.
class ScriptSystem : public ServiceFixture {
protected:
    // The Linux system APIs are registered on the context's bridge. The process launcher is
    // replaced with one that only records argv and reports success, so no program runs; the old
    // launcher is kept so TearDown can restore it.
    void SetUp() override {
        ServiceFixture::SetUp();
        yox::RegisterLinuxSystemAPIs(context->GetSystemBridge());
        previousLauncher = YOXSetProcessLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    // The launcher goes back, and each host hook is reset to an empty function before the base
    // TearDown runs, so later tests see the default behaviour.
    void TearDown() override {
        YOXSetProcessLauncher(std::move(previousLauncher));
        YOXSetHostDPIQuery({});
        YOXSetFileDialogHook({});
        YOXSetHostLanguageQuery({});
        ServiceFixture::TearDown();
    }
    // Delivers queued notifications to the script's hook.
    void Drain() { context->GetSystemBridge().DrainNotifications(); }

    std::vector<std::vector<std::string>> launched;
    YOXLaunchFn previousLauncher;
};

TEST_F(ScriptSystem, DPIFromTheHost) {
    // getDPI returns four bytes, and the snippet rebuilds them as a little-endian integer.
    const char* code =
        "local s = YOXAPI_CallSystemAPI('getDPI', '')\n"
        "local a, b, c, d = s:byte(1, 4) return #s .. ' ' .. "
        "(a + b * 256 + c * 65536 + d * 16777216)";
    // With no DPI hook the value is 163. A negative host value falls back to that same default.
    EXPECT_EQ(Value(std::string("(function() ") + code + " end)()"), "4 163");
    YOXSetHostDPIQuery([] { return 401; });
    EXPECT_EQ(Value(std::string("(function() ") + code + " end)()"), "4 401");
    YOXSetHostDPIQuery([] { return -5; });
    EXPECT_EQ(Value(std::string("(function() ") + code + " end)()"), "4 163");
}

TEST_F(ScriptSystem, LanguageCodes) {
    struct Case {
        const char* host;
        const char* code;
    };
    // Region and encoding suffixes are dropped ("zh_CN.UTF-8" gives "zh", "pt-BR" gives "pt").
    // Languages outside the list, such as "nl", and an empty string give "en".
    const Case cases[] = {{"zh", "zh"}, {"zh_CN.UTF-8", "zh"}, {"ja", "ja"}, {"pt-BR", "pt"},
                          {"ar", "ar"}, {"de", "de"},          {"es", "es"}, {"fr", "fr"},
                          {"hu", "hu"}, {"it", "it"},          {"ko", "ko"}, {"ru", "ru"},
                          {"nl", "en"}, {"en_GB", "en"},       {"", "en"}};
    for (const Case& c : cases) {
        const std::string host = c.host;
        YOXSetHostLanguageQuery([host] { return host; });
        EXPECT_EQ(Value("YOXAPI_CallSystemAPI('getCurrentLanguage', '')"), c.code) << c.host;
    }
    // The global function answers "cn" whatever the host's language.
    EXPECT_EQ(Value("getCurrentLanguage()"), "cn");
}

TEST_F(ScriptSystem, FileDialogsPostTheirChoice) {
    std::vector<YOXFileDialogRequest> requests;
    std::string answer = "/home/u/pic.png";
    // The hook records each request and returns nullopt when answer is empty, which stands for a
    // cancelled dialog.
    YOXSetFileDialogHook([&](const YOXFileDialogRequest& r) -> std::optional<std::string> {
        requests.push_back(r);
        if (answer.empty()) return std::nullopt;
        return answer;
    });
    // OnNotify becomes the script's notify hook and collects "name=data" strings in got.
    ASSERT_TRUE(Try("got = {} function OnNotify(name, data) got[#got + 1] = name .. '=' .. data "
                    "end YOXAPI_HookSystemNotify('OnNotify', 0)")
                    .ok);
    // Filters are NUL-separated name and pattern pairs. The IYOXAlloc bytes supply the options.
    // The '_avatar' argument of OpenPhotoFolder is appended to the notification name.
    ASSERT_TRUE(Try("YOXAPI_CallSystemAPI('OpenFolder', 'Text\\0*.txt;*.md\\0All\\0*.*\\0\\0')\n"
                    "local opts = IYOXAlloc:new_local() opts:set('\\1\\16\\0\\0')\n"
                    "YOXAPI_CallSystemAPI('OpenFolder', 'Any\\0*\\0', opts)\n"
                    "YOXAPI_CallSystemAPI('OpenPhotoFolder', '')\n"
                    "YOXAPI_CallSystemAPI('OpenPhotoFolder', '_avatar')")
                    .ok);
    answer.clear();
    ASSERT_TRUE(Try("YOXAPI_CallSystemAPI('OpenFolder', '')").ok);  // cancelled: no post
    // There are five requests, because the cancelled call still reaches the hook.
    ASSERT_EQ(requests.size(), 5u);
    using Filters = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(requests[0].filters, (Filters{{"Text", "*.txt;*.md"}, {"All", "*.*"}}));
    // Without an options argument, OpenFolder asks for these default flags.
    EXPECT_EQ(requests[0].options, kYOXOfnExplorer | kYOXOfnFileMustExist | kYOXOfnPathMustExist);
    EXPECT_EQ(requests[1].filters, (Filters{{"Any", "*"}}));
    // The four option bytes, read little-endian, give 0x1001, and that value replaces the
    // defaults.
    EXPECT_EQ(requests[1].options, 0x1001u);
    // OpenPhotoFolder ignores the given filter and uses a fixed image filter.
    EXPECT_EQ(requests[2].filters,
              (Filters{{"Image Files (.jpg;.png;.bmp;)", "*.jpg;*.png;*.bmp;"}}));
    // Choices are queued and reach the script only when Drain delivers them.
    EXPECT_EQ(Value("#got"), "0");  // posted, not yet delivered
    Drain();
    EXPECT_EQ(Value("table.concat(got, ',')"),
              "OpenFolder=/home/u/pic.png,OpenFolder=/home/u/pic.png,"
              "OpenPhotoFolder=/home/u/pic.png,OpenPhotoFolder_avatar=/home/u/pic.png");
    // Without a host hook nothing happens.
    YOXSetFileDialogHook({});
    ASSERT_TRUE(Try("YOXAPI_CallSystemAPI('OpenFolder', '')").ok);
    Drain();
    // The count stays 4: neither a cancelled dialog nor a call made without a hook posts anything.
    EXPECT_EQ(Value("#got"), "4");
}

TEST_F(ScriptSystem, OpenWebViewStartsXdgOpenWithOneArgument) {
    // Only the first call launches anything. '--help' and the empty string are not passed on. The
    // URL, with its spaces and shell characters, arrives unchanged as a single argument after
    // "xdg-open".
    ASSERT_TRUE(Try("YOXAPI_CallSystemAPI('OpenWebView', 'https://example.com/a b?x=1;rm -rf ~')\n"
                    "YOXAPI_CallSystemAPI('OpenWebView', '--help')\n"
                    "YOXAPI_CallSystemAPI('OpenWebView', '')")
                    .ok);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", "https://example.com/a b?x=1;rm -rf ~"}));
}

TEST_F(ScriptSystem, MacAddressOfTheFirstAdapter) {
    // The `or ''` turns a nil result into an empty string, so a machine without adapters can be
    // compared.
    const std::string mac = Value("YOXAPI_CallSystemAPI('getMac', '') or ''");
    std::vector<std::string> known;
    for (const auto& e : fs::directory_iterator("/sys/class/net")) {
        std::ifstream in(e.path() / "address");
        std::string address;
        in >> address;
        for (char& c : address)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Adapter addresses are upper-cased to match the script's form, and empty or all-zero
        // addresses are left out.
        if (!address.empty() && address != "00:00:00:00:00:00") known.push_back(address);
    }
    if (known.empty()) {
        EXPECT_EQ(mac, "");
    } else {
        // The result must be upper-case hex pairs joined by colons and must be one of the
        // machine's addresses.
        EXPECT_TRUE(std::regex_match(mac, std::regex("([0-9A-F]{2}:)*[0-9A-F]{2}"))) << mac;
        EXPECT_NE(std::find(known.begin(), known.end(), mac), known.end()) << mac;
    }
}

// The default launcher runs programs without a shell and reports whether they started.
TEST(SystemHost, SpawnDetachedUsesAnArgumentList) {
    // The process id keeps the folder apart from other runs.
    const fs::path dir = fs::temp_directory_path() / ("yox_spawn_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The name holds a space and a semicolon. If a shell took part, "touch x" would run and create
    // x.
    const fs::path marker = dir / "a b;touch x";
    ASSERT_TRUE(YOXSpawnDetached({"touch", marker.string()}));
    // The program runs detached, so the test polls for up to 200 × 10 ms for the file to appear.
    for (int i = 0; i < 200 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(dir / "x"));
    // A program that cannot start and an empty argument list both report false.
    EXPECT_FALSE(YOXSpawnDetached({"yox-no-such-program-here"}));
    EXPECT_FALSE(YOXSpawnDetached({}));
    fs::remove_all(dir);
}

TEST(SystemHost, FileFilterParsing) {
    using Filters = std::vector<std::pair<std::string, std::string>>;
    // Explicit lengths keep the embedded NULs. The list may end with a double NUL or with no
    // terminator, a trailing name without a pattern is dropped, and empty input gives no filters.
    EXPECT_EQ(YOXParseFileFilter(std::string("A\0*.a\0B\0*.b\0\0", 14)),
              (Filters{{"A", "*.a"}, {"B", "*.b"}}));
    EXPECT_EQ(YOXParseFileFilter(std::string("A\0*.a", 5)), (Filters{{"A", "*.a"}}));
    EXPECT_EQ(YOXParseFileFilter(std::string("A\0*.a\0Lonely", 13)), (Filters{{"A", "*.a"}}));
    EXPECT_EQ(YOXParseFileFilter(""), Filters{});
}

TEST_F(ScriptSystem, GlobalFunctions) {
    // The global functions answer as on Windows, and the stubs accept any arguments without error.
    EXPECT_EQ(Value("YOXAPIGetOS()"), "WIN32");
    EXPECT_EQ(Value("GetScreenBrightness()"), "0");
    EXPECT_EQ(Value("GetScreenBrightness(1, 2, 'x')"), "0");
    ASSERT_TRUE(Try("AndroidPowerOff() CallAndroidStaticAPI('a', 'b', 3) SetScreenBrightness(9) "
                    "YOXAPI_PostWin32Message(1, 2, 3) YOXAPI_Win32SetCursor(true)")
                    .ok);
    YOXCoreCfg& cfg = context->GetCfg();
    // YOXAPI_GetFrameTime reports nFixedDelta (33), and YOXAPI_timeGetTime reports the clock's
    // nLastUpdate (3 × 33 = 99).
    cfg.SetInt("nFixedDelta", nullptr, 33);
    context->GetClock().nLastUpdate = 3 * 33;
    EXPECT_EQ(Value("YOXAPI_GetFrameTime()"), "33");
    EXPECT_EQ(Value("YOXAPI_timeGetTime()"), "99");
    uint64_t now = 5000;
    // With a hand-driven source, the first system-time reading gives 0 and a reading 250 ms later
    // gives 250.
    context->GetClock().SetSource([&now] { return now; });
    EXPECT_EQ(Value("YOXAPI_timeGetSystemTime()"), "0");
    now = 5250;
    EXPECT_EQ(Value("YOXAPI_timeGetSystemTime()"), "250");
    // The empty source puts back the clock's default.
    context->GetClock().SetSource({});
    // A message containing '%' runs without a Lua error.
    EXPECT_TRUE(Try("YOXAPI_OutputDebugStr('100% done')").ok);
}

TEST_F(ScriptSystem, InputMethodHook) {
    std::vector<std::pair<bool, std::string>> calls;
    // Without a hook, setIMEState does nothing.
    ASSERT_TRUE(Try("setIMEState(true, 'ignored without a hook')").ok);
    context->GetSystemBridge().inputMethodHook = [&](bool open, const char* text) {
        calls.emplace_back(open, text);
    };
    // setIMEState(false) with no text reaches the hook as an empty string.
    ASSERT_TRUE(Try("setIMEState(true, 'abc') setIMEState(false)").ok);
    EXPECT_EQ(calls, (std::vector<std::pair<bool, std::string>>{{true, "abc"}, {false, ""}}));
    // A first argument that is not a boolean is a Lua error.
    EXPECT_FALSE(Try("setIMEState(1, 'x')").ok);
}

TEST_F(ScriptSystem, CommandsRunThroughTheShell) {
    const fs::path out = root / "cmd.txt";
    // The command runs through the shell, so the redirection works, and the result is the exit
    // status: 0 here and 3 for 'exit 3'.
    EXPECT_EQ(Value("YOXAPI_CallDosCommand('echo hi > \"" + out.string() + "\"')"), "0");
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "hi");
    EXPECT_EQ(Value("YOXAPI_CallDosCommand('exit 3')"), "3");
}

TEST_F(ScriptSystem, ToUserTypeAndNewContexts) {
    // tousertype returns the same object when the class matches. It gives nil for nil, numbers,
    // unknown class names, unrelated classes and destroyed objects.
    EXPECT_EQ(Value("rawequal(tousertype(YOXGetCfg(), 'IYOXCoreCfg'), YOXGetCfg())"), "true");
    EXPECT_EQ(Value("tousertype(nil, 'IYOXAlloc')"), "nil");
    EXPECT_EQ(Value("tousertype(5, 'IYOXAlloc')"), "nil");
    EXPECT_EQ(Value("tousertype(YOXGetCfg(), 'NoSuchClass')"), "nil");
    // Unrelated classes give nil; the store keeps its type.
    EXPECT_EQ(Value("tousertype(YOXGetCfg(), 'IYOXAlloc')"), "nil");
    EXPECT_EQ(Value("tolua.type(YOXGetCfg())"), "IYOXCoreCfg");
    EXPECT_EQ(Value("(function() local a = IYOXAlloc:new() a:destroy() "
                    "return tousertype(a, 'IYOXAlloc') end)()"),
              "nil");
    // An address becomes the global store only when it is that store.
    context->GetCfg().SetObj("pStore", nullptr, &context->GetCfg());
    EXPECT_EQ(
        Value("tousertype(YOXGetCfg():GetObj('pStore'), 'IYOXCoreCfg'):GetInt('nFixedDelta')"),
        std::to_string(context->GetCfg().GetInt("nFixedDelta")));
    int other = 0;
    context->GetCfg().SetObj("pOther", nullptr, &other);
    EXPECT_EQ(Value("tousertype(YOXGetCfg():GetObj('pOther'), 'IYOXCoreCfg')"), "nil");
    EXPECT_EQ(Value("tousertype(YOXGetCfg():GetObj('pOther'), 'IYOXAlloc')"), "nil");

    // The new context comes back as light userdata that is live and is not the fixture's context;
    // it is freed at the end of the test.
    ASSERT_TRUE(Try("made = YOXAPI_QivNewContext()").ok);
    lua_getglobal(L(), "made");
    EXPECT_EQ(lua_type(L(), -1), LUA_TLIGHTUSERDATA);
    auto* made = static_cast<CYOXContext*>(lua_touserdata(L(), -1));
    lua_pop(L(), 1);
    EXPECT_TRUE(CYOXContext::IsAlive(made));
    EXPECT_NE(made, context);
    CYOXContext::Free(made);
}

}  // namespace

namespace {

// Without a current OpenGL context nothing is read or written.
TEST_F(ScriptSystem, SaveGLToImageNeedsAContext) {
    // With no current OpenGL context the call returns false and no file is created.
    EXPECT_EQ(Value("YOXAPI_SaveGLToImage('frame.bmp')"), "false");
    EXPECT_FALSE(std::filesystem::exists(root / "frame.bmp"));
}

}  // namespace
