// The package tool's model: extension groups, adding and deleting entries, saving with
// Lua compiled (and the sources left as they were), progress and cancel, extracting, the
// backup copy, and "syn".
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "core/CPackageToolModel.h"
#include "edit_fixture.h"
#include "script/CYOXScriptHost.h"
#include "script/YOXLuaCompile.h"
#include "services/CFileSystem.h"
#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"
#include "window/CYOXWindowMgr.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string rather
// than an error, so callers compare against expected contents instead of checking existence.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first so nested paths such as "many/f0.lua" or "more/c.png" can be
// written in one call. Binary mode keeps the bytes exact.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below dir with its bytes and time of last change.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const fs::path& dir) {
    // Keyed by full path, so comparing two snapshots with == checks at once that no file was added
    // or removed, no bytes changed and no modification time moved.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out[e.path().string()] = {ReadFile(e.path()), fs::last_write_time(e.path())};
    return out;
}

std::string EntryBytes(const CYOXPackage& package, size_t index) {
    auto file = package.OpenEntryAt(index);
    if (!file) return "<none>";
    std::string bytes(static_cast<size_t>(file->GetSize()), '\0');
    if (!bytes.empty()) file->Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// Flattens each group to "ext: entry entry ..." in the model's order, e.g. ".PNG: a.PNG b.png". A
// group for names without an extension prints as ": README".
std::vector<std::string> GroupTexts(const CPackageToolModel& model) {
    std::vector<std::string> out;
    for (const auto& g : model.GetGroups()) {
        std::string line = g.ext + ":";
        for (const std::string& e : g.entries)
            line += " " + e;
        out.push_back(line);
    }
    return out;
}

class PackageToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so pattern names the created folder
        // afterwards; a null return stops the fixture before any path is used.
        char pattern[] = "/tmp/yox_packtool_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = fs::path(pattern);
        src = dir / "src";
        out = dir / "out";
        fs::create_directories(out);
        // The signature bytes include a carriage return and line feeds, so the exact length is
        // given, and the later byte comparisons show the copy is binary and unaltered.
        WriteFile(src / "a.PNG", std::string("\x89PNG\r\n\x1a\n-a-", 11));
        WriteFile(src / "b.png", "bee");
        WriteFile(src / "main.lua", "Answer = 6 * 7\nfunction Twice(x) return 2 * x end\n");
        // Upper-case extension, to show that grouping and Lua detection ignore case.
        WriteFile(src / "Util.LUA", "UtilLoaded = true\n");
        WriteFile(src / "README", "no extension");
        // "lua" appears in the name but not the extension, so this file is neither grouped with
        // the scripts nor compiled.
        WriteFile(src / "lualogo.txt", "not a script");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The order mixes extensions on purpose: groups appear in the order their first file was
    // added, which gives .PNG, .lua, the empty extension, then .txt.
    void AddAll(CPackageToolModel& model) {
        for (const char* name : {"a.PNG", "main.lua", "b.png", "README", "Util.LUA", "lualogo.txt"})
            ASSERT_TRUE(model.AddFile((src / name).string())) << name;
    }

    fs::path dir, src, out;
};

TEST_F(PackageToolTest, EntriesAreGroupedByExtensionIgnoringCase) {
    CPackageToolModel model;
    AddAll(model);
    // Each group label keeps the spelling of the first file added with that extension, so ".PNG"
    // rather than ".png", and b.png joins it regardless of case.
    EXPECT_EQ(GroupTexts(model),
              (std::vector<std::string>{".PNG: a.PNG b.png", ".lua: main.lua Util.LUA", ": README",
                                        ".txt: lualogo.txt"}));
    // FindGroup matches case-insensitively and returns the group index, or -1 when no group
    // exists.
    EXPECT_EQ(model.FindGroup(".png"), 0);
    EXPECT_EQ(model.FindGroup(".LUA"), 1);
    EXPECT_EQ(model.FindGroup(".ui"), -1);
    // A name already in the package adds nothing, from any folder.
    WriteFile(dir / "other" / "b.png", "other bee");
    // Duplicates are detected by file name alone, so a different folder holding the same name is
    // refused.
    EXPECT_FALSE(model.AddFile((dir / "other" / "b.png").string()));
    EXPECT_FALSE(model.AddFile((src / "b.png").string()));
    EXPECT_EQ(model.GetEntryCount(), 6u);

    // Deleting: a group's text or an unknown name does nothing.
    const struct {
        const char* name;
        bool removed;
    } cases[] = {{".PNG", false}, {"", false}, {"c.png", false}, {"b.png", true}, {"b.png", false}};
    for (const auto& c : cases)
        EXPECT_EQ(model.RemoveEntry(c.name), c.removed) << c.name;
    EXPECT_FALSE(model.HasEntry("b.png"));
    EXPECT_EQ(GroupTexts(model)[0], ".PNG: a.PNG");
    // Extracting needs an entry, not a group.
    std::string error;
    // Given a group label, extraction fails and writes nothing at the destination.
    EXPECT_FALSE(model.ExtractEntry(".PNG", (out / "x").string(), &error));
    EXPECT_FALSE(fs::exists(out / "x"));
    ASSERT_TRUE(model.ExtractEntry("a.PNG", (out / "a.PNG").string(), &error)) << error;
    EXPECT_EQ(ReadFile(out / "a.PNG"), ReadFile(src / "a.PNG"));
}

TEST_F(PackageToolTest, SavingCompilesLuaAndLeavesTheSourcesUntouched) {
    const auto before = Snapshot(src);
    CPackageToolModel model;
    AddAll(model);
    const std::string target = (out / "game.YOX").string();
    CPackageToolModel::JobResult r = model.Save(target);
    ASSERT_TRUE(r.ok) << r.message;
    // written counts every entry; compiled counts only main.lua and Util.LUA, the two files with a
    // Lua extension.
    EXPECT_EQ(r.written, 6u);
    EXPECT_EQ(r.compiled, 2u);
    EXPECT_TRUE(r.warnings.empty());
    // The designer's folder: same files, same bytes, same times, nothing added.
    EXPECT_EQ(Snapshot(src), before);

    CYOXPackage package;
    ASSERT_TRUE(package.OpenPackage(target));
    EXPECT_EQ(package.GetBuildCounter(), 1);
    const auto& entries = package.GetEntries();
    ASSERT_EQ(entries.size(), 6u);
    // Saved entry names are the target folder plus the base name, not the source paths, so
    // stripping this prefix recovers the base file name.
    const std::string folder = out.string() + "/";
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string base = entries[i].name.substr(folder.size());
        EXPECT_EQ(entries[i].name, folder + base);
        const std::string bytes = EntryBytes(package, i);
        // Lua entries must equal a local compile of the same source and start with the Lua
        // bytecode signature; every other entry must be byte-identical to its source.
        if (yox::IsLuaSourceName(base)) {
            // Bytecode of the engine's Lua, equal to compiling the source here.
            std::string expected;
            ASSERT_TRUE(yox::CompileLuaChunk(ReadFile(src / base), base, expected));
            EXPECT_EQ(bytes, expected) << base;
            EXPECT_EQ(bytes.substr(0, 4), "\x1bLua") << base;
        } else {
            EXPECT_EQ(bytes, ReadFile(src / base)) << base;
        }
    }
    // The model now shows the package as written.
    EXPECT_EQ(model.GetPath(), target);
    EXPECT_EQ(model.GetEntryCount(), 6u);
}

TEST_F(PackageToolTest, CompiledEntriesRunInTheEngine) {
    CPackageToolModel model;
    AddAll(model);
    ASSERT_TRUE(model.Save((out / "game.YOX").string()).ok);

    // The context is created and freed by hand. The scope lives inside the braces so it ends
    // before Free is called.
    CYOXContext* context = CYOXContext::Create();
    {
        CYOXContextScope scope(context);
        CFileSystem& files = context->GetFileSystem();
        files.SetRoot(out.string());
        // "game" matches the base name of game.YOX written to the root folder.
        files.SetCurrentPackage("game");
        CYOXScriptHost* host = context->GetScriptHost();
        ASSERT_NE(host, nullptr);
        // Bare names: nothing on disk under the root, so they come from the package.
        ASSERT_TRUE(host->DoFile("main.lua", true)) << host->GetLastError();
        ASSERT_TRUE(host->DoFile("Util.LUA", true)) << host->GetLastError();
        // Runs after both files are loaded, proving that the compiled chunks defined their globals
        // and function: 6 * 7 = 42 and Twice(21) = 42.
        const std::string check = "assert(Answer == 42 and Twice(21) == 42 and UtilLoaded == true)";
        EXPECT_TRUE(host->RunBuffer(check.data(), check.size())) << host->GetLastError();
    }
    CYOXContext::Free(context);
}

TEST_F(PackageToolTest, ALuaFileThatDoesNotCompileIsStoredAsSource) {
    // "function (" fails to compile. The save still succeeds: the file is stored as its source
    // text, a single warning names it, and compiled counts only main.lua.
    WriteFile(src / "broken.lua", "function (");
    CPackageToolModel model;
    ASSERT_TRUE(model.AddFile((src / "broken.lua").string()));
    ASSERT_TRUE(model.AddFile((src / "main.lua").string()));
    CPackageToolModel::JobResult r = model.Save((out / "p.YOX").string());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.compiled, 1u);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("broken.lua"), std::string::npos) << r.warnings[0];
    CYOXPackage package;
    ASSERT_TRUE(package.OpenPackage((out / "p.YOX").string()));
    // Index 0 is broken.lua, because entries keep the order in which they were added.
    EXPECT_EQ(EntryBytes(package, 0), "function (");
}

TEST_F(PackageToolTest, SavingOverAPackageKeepsABackupAndItsEntries) {
    const std::string target = (out / "game.YOX").string();
    {
        CPackageToolModel model;
        AddAll(model);
        ASSERT_TRUE(model.Save(target).ok);
    }
    const std::string first = ReadFile(target);
    // A new session: load, add one file, save again. The other entries' files are not
    // beside the package: their bytes come from the package itself.
    CPackageToolModel model;
    // Loading an existing package restores its six entries, whose bytes now come from the package
    // file itself.
    ASSERT_TRUE(model.Load(target));
    EXPECT_EQ(model.GetEntryCount(), 6u);
    WriteFile(dir / "more" / "c.png", "sea");
    ASSERT_TRUE(model.AddFile((dir / "more" / "c.png").string()));
    CPackageToolModel::JobResult r = model.Save(target);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.written, 7u);
    // Before overwriting, the previous package is kept byte-for-byte under the same path with
    // "_bk" appended.
    EXPECT_EQ(ReadFile(target + "_bk"), first);

    CYOXPackage package;
    ASSERT_TRUE(package.OpenPackage(target));
    EXPECT_EQ(package.GetBuildCounter(), 2);
    CYOXPackage old;
    ASSERT_TRUE(old.OpenPackage(target + "_bk"));
    // The loaded entries keep their names, order and bytes; the newly added entry is appended at
    // index 6.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(package.GetEntries()[i].name, old.GetEntries()[i].name);
        EXPECT_EQ(EntryBytes(package, i), EntryBytes(old, i)) << i;
    }
    EXPECT_EQ(EntryBytes(package, 6), "sea");

    // A file beside the package replaces a loaded entry's bytes.
    WriteFile(out / "b.png", "new bee");
    ASSERT_TRUE(model.Save(target).ok);
    ASSERT_TRUE(package.OpenPackage(target));
    EXPECT_EQ(package.GetBuildCounter(), 3);
    const YOXPackageEntry* bee = package.FindEntry("b.png");
    ASSERT_NE(bee, nullptr);
    // The entry index is recovered as the pointer difference between the found entry and the start
    // of the entry array.
    EXPECT_EQ(EntryBytes(package, static_cast<size_t>(bee - package.GetEntries().data())),
              "new bee");
}

TEST_F(PackageToolTest, ProgressIsReportedAndCancelKeepsTheOldPackage) {
    // With 40 entries, a save reports two steps per entry, so total is 80 and done runs 1, 2, ...
    // 80.
    for (int i = 0; i < 40; ++i)
        WriteFile(src / "many" / ("f" + std::to_string(i) + ".lua"), "x = " + std::to_string(i));
    const std::string target = (out / "game.YOX").string();
    // An existing target, so this test can check that the first save moves it to the backup and
    // that a cancelled save leaves the package intact.
    WriteFile(target, "previous package");

    CPackageToolModel model;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(model.AddFile((src / "many" / ("f" + std::to_string(i) + ".lua")).string()));
    // Watch a whole save: steps rise one by one up to two per entry.
    std::vector<size_t> steps;
    model.SetProgressObserver([&](size_t done, size_t total) {
        EXPECT_EQ(total, 80u);
        steps.push_back(done);
    });
    ASSERT_TRUE(model.Save(target).ok);
    ASSERT_EQ(steps.size(), 80u);
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], i + 1);
    const std::string saved = ReadFile(target);

    // Cancel in the middle of the copying: the job stops, the package is unchanged and
    // no temporary file stays behind.
    model.SetProgressObserver([&](size_t done, size_t) {
        // Cancelling at step 50 of 80 stops the job in its second half, after the first 40 steps.
        if (done == 50) model.Cancel();
    });
    // StartSave runs the job in the background. While it is running, a second StartSave and
    // AddFile are refused, and Finish returns the job's result.
    ASSERT_TRUE(model.StartSave(target));
    EXPECT_FALSE(model.StartSave(target));  // one job at a time
    EXPECT_FALSE(model.AddFile((src / "a.PNG").string()));
    CPackageToolModel::JobResult r = model.Finish();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    size_t done = 0, total = 0;
    model.GetProgress(done, total);
    // Progress stays at the step where the cancel happened rather than being reset.
    EXPECT_EQ(done, 50u);
    EXPECT_EQ(total, 80u);
    EXPECT_EQ(ReadFile(target), saved);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(out))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    // Only the package and the backup left by the first save remain; a cancelled save leaves no
    // temporary file.
    EXPECT_EQ(left, (std::vector<std::string>{"game.YOX", "game.YOX_bk"}));

    // Extract all, cancelled after 10 files: exactly those are written.
    const fs::path dest = dir / "dest";
    model.SetProgressObserver([&](size_t done, size_t) {
        if (done == 10) model.Cancel();
    });
    // ExtractAll reports progress through the same observer; cancelling at 10 leaves exactly the
    // 10 files already written in dest.
    r = model.ExtractAll(dest.string());
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.written, 10u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dest), fs::directory_iterator()), 10);
}

TEST_F(PackageToolTest, ExtractAllWritesEveryEntryInsideTheFolder) {
    // A package whose names climb out of their folder or have no file name.
    WriteFile(src / "x.bin", "xx");
    CYOXPackage built;
    // Each entry is written under dest by the last part of its name: "../../evil.png" becomes
    // evil.png, "ui/main.lua" becomes main.lua and "C:\game\x.bin" becomes x.bin.
    built.AddEntry("../../evil.png", (src / "b.png").string());
    built.AddEntry("ui/main.lua", (src / "main.lua").string());
    built.AddEntry("C:\\game\\x.bin", (src / "x.bin").string());
    // "sub/.." has no file name, so it is skipped with a warning. That is why written is 3 from 4
    // entries.
    built.AddEntry("sub/..", (src / "b.png").string());
    const std::string target = (out / "odd.YOX").string();
    ASSERT_TRUE(built.BuildPackage(target));

    CPackageToolModel model;
    ASSERT_TRUE(model.Load(target));
    const fs::path dest = dir / "dest";
    CPackageToolModel::JobResult r = model.ExtractAll(dest.string());
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.written, 3u);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("sub/.."), std::string::npos);
    EXPECT_EQ(ReadFile(dest / "evil.png"), "bee");
    EXPECT_EQ(ReadFile(dest / "main.lua"), ReadFile(src / "main.lua"));
    EXPECT_EQ(ReadFile(dest / "x.bin"), "xx");
    // Nothing lands outside dest, even for a name that climbs two folders up.
    EXPECT_FALSE(fs::exists(dir / "evil.png"));
    EXPECT_FALSE(fs::exists(out / "evil.png"));
    // Extracting again overwrites.
    WriteFile(dest / "x.bin", "changed");
    EXPECT_TRUE(model.ExtractAll(dest.string()).ok);
    EXPECT_EQ(ReadFile(dest / "x.bin"), "xx");
}

// Build, a, core and dir come from EditorTest; dir is joined with "+", so here it is a string.
class PackageToolSynTest : public EditorTest {};

TEST_F(PackageToolSynTest, SynSendsThePackagePathToTheManagersListeners) {
    Build();
    std::vector<std::string> got;
    a->SetMessageHook(
        [&](CYOXWindow*, const char* name, const uint8_t* bytes, int size, CYOXWindow*) {
            // Only OnSynPackage messages are recorded. The payload is copied by its given size, so
            // the path needs no terminator.
            if (std::string(name) == "OnSynPackage")
                got.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
        });
    CPackageToolModel model;
    // With no package loaded and no window booked for OnSynPackage, Syn returns 0 and nothing is
    // delivered.
    EXPECT_EQ(model.Syn(*core->GetContext()), 0);
    EXPECT_TRUE(got.empty());
    // Booking registers window a as a listener for OnSynPackage with the window manager.
    core->GetContext()->GetWindowMgr().BookMessage(a, "OnSynPackage");
    CYOXPackage built;
    // A single entry read from /dev/null is empty, which is enough to build a package that can be
    // loaded.
    built.AddEntry("f", "/dev/null");
    const std::string path = dir + "game.YOX";
    ASSERT_TRUE(built.BuildPackage(path));
    ASSERT_TRUE(model.Load(path));
    // Syn returns the number of listeners reached. Here that is one, and it receives the loaded
    // package's path as its payload.
    EXPECT_EQ(model.Syn(*core->GetContext()), 1);
    EXPECT_EQ(got, (std::vector<std::string>{path}));
}

}  // namespace
