// The project tools: project names, the filled "default.cfg", the new-project folder made
// from the template, running it twice, and the copy of the file list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/CYOXContext.h"
#include "core/YOXProjectTools.h"
#include "edit_fixture.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXLuaCompile.h"
#include "services/CFileSystem.h"
#include "services/CYOXStartupCfg.h"

namespace fs = std::filesystem;

namespace {

// Built template folder with a trailing slash, so file names such as "default.cfg" or "lua/" are
// appended straight onto it.
const std::string kTemplate = YOX_BINARY_DIR "/editor/app/template/";

// Reads the whole file in binary mode. A file that cannot be opened yields an empty string,
// because the stream's buffer reports end of input at once.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates any missing parent folders first, so tests can write into project folders that do not
// exist yet. The file is replaced whole.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Refused names: empty, "." and "..", any path separator or reserved character, control
// characters, and a trailing dot or space. Accepted names: inner spaces, non-ASCII text, inner
// dots, a leading dash, and "..a", which is only refused as a whole word, not as a prefix.
TEST(ProjectName, RefusedAndAcceptedNames) {
    const struct {
        std::string name;
        bool refused;
    } cases[] = {
        {"", true},      {".", true},    {"..", true},    {"a/b", true},      {"a\\b", true},
        {"/game", true}, {"a:b", true},  {"a*b", true},   {"a?b", true},      {"a|b", true},
        {"a\"b", true},  {"a<b", true},  {"a>b", true},   {"tab\t", true},    {"nl\nx", true},
        {"end.", true},  {"end ", true}, {"game", false}, {"My Game", false}, {"游戏", false},
        {"v1.2", false}, {"-x", false},  {"..a", false},
    };
    for (const auto& c : cases) {
        // The result is an optional reason. Holding a value means refused, and the reason text
        // must then be non-empty so it can be shown to the user.
        auto reason = YOXCheckProjectName(c.name);
        EXPECT_EQ(reason.has_value(), c.refused) << "'" << c.name << "'";
        if (reason) {
            EXPECT_FALSE(reason->empty());
        }
    }
}

// Only the first three "%s" take the name and only the first "%d" after them takes the number.
// Tracing "a%d %s %% %s %5s %s %d %d %s": the leading "%d" comes before any name and stays, then
// "%s", "%s", the untouched "%5s", the third "%s", the "%d" that becomes 7, and the rest is kept.
TEST(DefaultCfg, OnlyTheFourPlaceholdersInOrderAreFilled) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%s-%s-%s-%d", "N-N-N-7"},
        // A "%d" before the three names is text; so are "%%", widths and other letters.
        {"a%d %s %% %s %5s %s %d %d %s", "a%d N %% N %5s N 7 %d %s"},
        {"100% %n %p %x %s", "100% %n %p %x N"},
        {"%s%s", "NN"},
        {"no placeholders", "no placeholders"},
        {"%", "%"},
        {"%s %s %s %s %d", "N N N %s 7"},
    };
    // Each case is filled with the name "N" and the number 7.
    for (const auto& c : cases)
        EXPECT_EQ(YOXFillDefaultCfg(c.text, "N", 7), c.expected) << c.text;
    // A name holding "%" is copied as it is, never read as a placeholder.
    EXPECT_EQ(YOXFillDefaultCfg("%s|%s|%s|%d", "%s%d", 96), "%s%d|%s%d|%s%d|96");
}

// The template's scripts in the engine's Lua host: serial.lua round trips and refuses
// code, sqlite3.lua binds its parameters, YOXHelper.lua's text helpers.
TEST(TemplateScripts, RunInTheEngine) {
    // The scope object lives in the inner block, so it is destroyed before the context is freed.
    CYOXContext* context = CYOXContext::Create();
    {
        CYOXContextScope scope(context);
        // Rooting the file system at the template's lua folder lets DoFile find each script by its
        // bare name.
        context->GetFileSystem().SetRoot(kTemplate + "lua/");
        CYOXScriptHost* host = context->GetScriptHost();
        ASSERT_NE(host, nullptr);
        // main.lua is loaded last, after the helper, serial and SQLite scripts.
        for (const char* file : {"YOXHelper.lua", "serial.lua", "sqlite3.lua", "main.lua"})
            ASSERT_TRUE(host->DoFile(file, true)) << file << ": " << host->GetLastError();
        // The chunk checks four things. Saving a loaded save gives the same text. Calls, code and
        // incomplete input are refused with nil plus an error. A quote-and-drop string passed as a
        // bound parameter is stored and read back literally. A failing statement returns nil plus
        // an error rather than raising one.
        const std::string checks = R"lua(
            local t = {1, "two", x = {y = true, z = -2.5}, ["q\"\n"] = "\0\1"}
            local text = serial.Save(t)
            assert(serial.Save(serial.Load(text)) == text, text)
            for _, bad in ipairs({"os.exit()", "{[1]=print}", "('x'):rep(9)", "{", "1 2"}) do
                local v, err = serial.Load(bad)
                assert(v == nil and err, bad)
            end
            assert(SQLite.Available, "the engine has its SQLite binding")
            local db = assert(SQLite.Open(":memory:"))
            assert(SQLite.Exec(db, "create table t(name text, v int)"))
            assert(SQLite.Exec(db, "insert into t values(?, ?)", "a'); drop table t; --", 7))
            local rows = assert(SQLite.Rows(db, "select name, v from t where v = ?", 7))
            assert(#rows == 1 and rows[1].name == "a'); drop table t; --" and rows[1].v == 7)
            local ok, err = SQLite.Exec(db, "select * from missing")
            assert(ok == nil and err)
            SQLite.Close(db)
            assert(YOXHelper.Trim("  x y ") == "x y")
            local parts = YOXHelper.Split("a,,b", ",")
            assert(#parts == 3 and parts[2] == "" and parts[3] == "b")
            assert(YOXHelper.Clamp(5, 0, 3) == 3)
            OnButtonClick()
            assert(Game.clicks == 1)
        )lua";
        // The size is passed explicitly, so the buffer is run exactly as built.
        EXPECT_TRUE(host->RunBuffer(checks.data(), checks.size())) << host->GetLastError();
    }
    CYOXContext::Free(context);
}

// The fixture adds a "ws" workspace folder under the editor fixture's temporary dir. Each test
// creates its projects inside it.
class ProjectToolsTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        workspace = dir + "ws";
        fs::create_directories(workspace);
    }
    std::string workspace;
};

TEST_F(ProjectToolsTest, NewProjectWithoutADesignMakesTheFolderFromTheTemplate) {
    ASSERT_TRUE(fs::is_regular_file(kTemplate + "default.cfg")) << kTemplate;
    // No design is open, so the project gets a fresh design named after the project.
    ASSERT_TRUE(core->GetCurrentFile().empty());
    YOXCore_GetRoot()->SetWidth(10);  // a root of 50 or less becomes the phone size
    // Arguments are the core, the profile, the project name, the workspace and the template
    // folder.
    YOXNewProjectResult r = YOXNewProject(*core, profile, "game", workspace, kTemplate);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.designSaved) << r.message;
    const fs::path p = fs::path(workspace) / "game";
    // The folder is reported with a trailing slash. The design is "<name>.ui" inside it.
    EXPECT_EQ(r.folder, p.string() + "/");
    EXPECT_EQ(r.design, (p / "game.ui").string());
    EXPECT_TRUE(fs::is_regular_file(p / "game.ui"));
    EXPECT_TRUE(fs::is_directory(p / "package"));
    EXPECT_EQ(YOXCore_GetRoot()->GetWidth(), 320);
    EXPECT_EQ(YOXCore_GetRoot()->GetHeight(), 568);

    // default.cfg: the template with exactly the four placeholders filled, then one NUL.
    const std::string tmpl = ReadFile(kTemplate + "default.cfg");
    const std::string cfg = ReadFile(p / "default.cfg");
    const int dpi = YOXQueryDPI(*core);
    const std::string dpiText = std::to_string(dpi);
    // Each of the three "%s" (2 characters) becomes "game" (4), adding 3 * 2. The "%d" becomes the
    // DPI text, adding its length minus 2, and one NUL follows. For a DPI of 96 that is the
    // template size + 6 + 0 + 1.
    ASSERT_EQ(cfg.size(), tmpl.size() + 3 * (4 - 2) + (dpiText.size() - 2) + 1);
    EXPECT_EQ(cfg.back(), '\0');
    // Newlines on both sides make each check match a whole line. "100% of them" shows that a lone
    // percent sign in the template is left alone.
    for (const std::string& line :
         {std::string("\nTitle = game\n"), std::string("\nPacket = game\n"),
          std::string("\nMainUI = game.ui\n"), "\nDPI = " + dpiText + "\n",
          std::string("100% of them")})
        EXPECT_NE(cfg.find(line), std::string::npos) << line;
    EXPECT_EQ(cfg.find("%s"), std::string::npos);
    EXPECT_EQ(cfg.find("%d"), std::string::npos);
    // The engine reads it as its start-up file.
    CYOXStartupCfg startup;
    // The parser accepts the text with its trailing NUL. Get takes a section and a key.
    // "Log"/"Error" comes unchanged from the template.
    ASSERT_TRUE(startup.Parse(cfg));
    EXPECT_EQ(startup.Get("Game", "Packet"), "game");
    EXPECT_EQ(startup.Get("Game", "DPI"), dpiText);
    EXPECT_EQ(startup.Get("Log", "Error"), "error.log");

    // The face and the Lua files, byte for byte; the Lua files compile.
    EXPECT_EQ(ReadFile(p / kYOXTemplateFont), ReadFile(kTemplate + kYOXTemplateFont));
    EXPECT_GT(fs::file_size(p / kYOXTemplateFont), 10000u);
    for (const char* lua : kYOXTemplateLuaFiles) {
        const std::string text = ReadFile(p / "lua" / lua);
        EXPECT_EQ(text, ReadFile(kTemplate + "lua/" + lua)) << lua;
        std::string bytecode, error;
        // Each copied script must compile as a chunk named after its file. The error text explains
        // a failure.
        EXPECT_TRUE(yox::CompileLuaChunk(text, lua, bytecode, &error)) << lua << ": " << error;
    }
    // T1.fnt is only compared when the template has one.
    if (fs::exists(kTemplate + "T1.fnt")) {
        EXPECT_EQ(ReadFile(p / "T1.fnt"), ReadFile(kTemplate + "T1.fnt"));
    }

    // Profile and file system.
    EXPECT_EQ(profile.GetString("Workspace"), workspace + "/");
    EXPECT_EQ(profile.GetString("CurrentFile"), r.design);
    EXPECT_EQ(profile.GetInt("Width"), 320);
    EXPECT_EQ(profile.GetInt("Height"), 568);
    EXPECT_EQ(profile.GetInt("IsLandscape"), 0);
    // The engine's file system is re-rooted at the new project folder.
    EXPECT_EQ(core->GetContext()->GetFileSystem().GetRoot(), r.folder);
    EXPECT_EQ(core->GetCurrentFile(), r.design);
}

// A design already saved elsewhere is copied into the project under its own file name ("main.ui"),
// not the project's name.
TEST_F(ProjectToolsTest, NewProjectWithADesignSavesItUnderItsName) {
    Build();  // root 400 x 300
    const std::string design = dir + "ui/main.ui";
    fs::create_directories(dir + "ui");
    ASSERT_TRUE(core->SaveDesign(design));
    YOXNewProjectResult r = YOXNewProject(*core, profile, "land", workspace, kTemplate);
    ASSERT_TRUE(r.ok) << r.message;
    const std::string saved = workspace + "/land/main.ui";
    EXPECT_EQ(r.design, saved);
    EXPECT_TRUE(fs::is_regular_file(saved));
    EXPECT_EQ(profile.GetString("CurrentFile"), saved);
    EXPECT_EQ(profile.GetInt("Width"), 400);
    EXPECT_EQ(profile.GetInt("Height"), 300);
    // 400 x 300 is wider than tall, so the profile records landscape.
    EXPECT_EQ(profile.GetInt("IsLandscape"), 1);
    EXPECT_TRUE(fs::is_regular_file(design));  // the original stays
}

// A second run keeps every file the designer already has. It writes default.cfg again from the
// template, which restores the first run's content. Files still matching the template are left as
// they are.
TEST_F(ProjectToolsTest, RunningTwiceKeepsCopiedFilesAndRewritesDefaultCfg) {
    ASSERT_TRUE(YOXNewProject(*core, profile, "game", workspace, kTemplate).ok);
    const fs::path p = fs::path(workspace) / "game";
    const std::string cfg = ReadFile(p / "default.cfg");
    WriteFile(p / "lua" / "main.lua", "-- the designer's own main.lua\n");
    WriteFile(p / kYOXTemplateFont, "edited face");
    WriteFile(p / "default.cfg", "[Game]\nTitle = changed\n");
    ASSERT_TRUE(YOXNewProject(*core, profile, "game", workspace, kTemplate).ok);
    EXPECT_EQ(ReadFile(p / "lua" / "main.lua"), "-- the designer's own main.lua\n");
    EXPECT_EQ(ReadFile(p / kYOXTemplateFont), "edited face");
    EXPECT_EQ(ReadFile(p / "default.cfg"), cfg);
    EXPECT_EQ(ReadFile(p / "lua" / "serial.lua"), ReadFile(kTemplate + "lua/serial.lua"));
}

// Refused names return a message and create nothing. The workspace stays empty and "../up" never
// escapes to a sibling folder.
TEST_F(ProjectToolsTest, RefusedNamesAndMissingTemplateFiles) {
    for (const char* name : {"", "..", "../up", "a/b"}) {
        YOXNewProjectResult r = YOXNewProject(*core, profile, name, workspace, kTemplate);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_FALSE(r.message.empty()) << name;
    }
    EXPECT_TRUE(fs::is_empty(workspace));
    EXPECT_FALSE(fs::exists(dir + "up"));
    // A file of the project's name is not a folder to fill.
    WriteFile(workspace + "/taken", "x");
    // A regular file already holding the project's name makes the run fail.
    EXPECT_FALSE(YOXNewProject(*core, profile, "taken", workspace, kTemplate).ok);

    // An empty template folder: the project is made without the template's files.
    const std::string empty = dir + "emptytemplate";
    fs::create_directories(empty);
    // An empty template folder still succeeds. The package and lua folders and the design are
    // made, but no default.cfg, since there is nothing to fill.
    YOXNewProjectResult r = YOXNewProject(*core, profile, "bare", workspace, empty);
    ASSERT_TRUE(r.ok) << r.message;
    const fs::path p = fs::path(workspace) / "bare";
    EXPECT_FALSE(fs::exists(p / "default.cfg"));
    EXPECT_TRUE(fs::is_directory(p / "package"));
    EXPECT_TRUE(fs::is_directory(p / "lua"));
    EXPECT_TRUE(fs::is_empty(p / "lua"));
    EXPECT_TRUE(fs::is_regular_file(p / "bare.ui"));
}

// CopyFileList copies every file the engine's file system has opened into a destination folder,
// keeping sub-folders such as "cfg/". With an empty destination it copies nothing and returns 0.
TEST_F(ProjectToolsTest, CopyFileListCopiesTheFilesTheEngineOpened) {
    const std::string root = dir + "res/";
    WriteFile(root + "png/a.png", "aaa");
    WriteFile(root + "cfg/b.txt", "bbb");
    CFileSystem& files = core->GetContext()->GetFileSystem();
    files.SetRoot(root);
    const fs::path cwd = fs::current_path();
    ASSERT_TRUE(files.Open("a.png", "rb"));
    // A name with a folder opens from the current directory, the root at the time.
    fs::current_path(root);
    ASSERT_TRUE(files.Open("cfg/b.txt", "rb"));
    fs::current_path(cwd);
    EXPECT_EQ(YOXCopyFileList(*core, ""), 0);
    const std::string dest = dir + "handover";
    fs::create_directories(dest);
    // At least two files are copied, since the list holds every opened file, not only these.
    EXPECT_GE(YOXCopyFileList(*core, dest), 2);
    EXPECT_EQ(ReadFile(dest + "/a.png"), "aaa");
    EXPECT_EQ(ReadFile(dest + "/cfg/b.txt"), "bbb");
    fs::current_path(cwd);
}

}  // namespace
