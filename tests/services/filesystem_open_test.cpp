// CFileSystem::Open: where a name is looked for, exclusions and the missing-file log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "services/CFileSystem.h"
#include "services/CYOXPackageState.h"
#include "services/fs_test_helpers.h"

namespace {

std::string Content(YOXFilePtr file) {
    if (!file) return "<none>";
    std::string out(static_cast<size_t>(file->GetSize()), '\0');
    if (!out.empty()) file->Read(out.data(), static_cast<int>(out.size()));
    return out;
}

// Every file holds its own path below the root, so a test sees which one was found.
class FileSystemOpen : public ::testing::Test {
protected:
    FileSystemOpen() : fs(&state, app.path()) {
        fs.SetRoot(root.path());
        fs.SetTrace([this](std::string_view t) { trace += std::string(t) + "\n"; });
    }
    void Put(const std::string& relative) { fstest::WriteFile(root / relative, relative); }

    fstest::TempDir root;
    fstest::TempDir app;
    CYOXPackageState state;
    CFileSystem fs;
    std::string trace;
};

TEST_F(FileSystemOpen, BareNameResolutionOrder) {
    for (const char* f : {"top.txt", "ui/top.txt", "ui/sub.txt", "png/sub.txt", "lua/sub.txt",
                          "png.set/set.txt", "particle/set.txt", "deep/tree.txt", "deep/a/tree.txt",
                          "a/x/first.txt", "b/first.txt", "bin/hidden.txt", "package/hidden2.txt",
                          "x/bin/nested.txt", "UI/Case.TXT", "both.txt", "Both.txt"}) {
        Put(f);
    }
    struct Case {
        const char* name;
        const char* found;
    };
    const Case cases[] = {
        {"top.txt", "top.txt"},      // root before its sub-folders
        {"sub.txt", "png/sub.txt"},  // sub-folders in their fixed order
        {"set.txt", "png.set/set.txt"},
        {"tree.txt", "deep/tree.txt"},   // tree search: a folder's files first
        {"first.txt", "a/x/first.txt"},  // depth first, folders in name order
        {"hidden.txt", "<none>"},        // only under an excluded folder
        {"hidden2.txt", "<none>"},
        {"nested.txt", "x/bin/nested.txt"},  // only root + "bin/" is excluded
        {"case.txt", "UI/Case.TXT"},         // no exact match anywhere: ignoring case
        {"both.txt", "both.txt"},            // an exact match wins
        {"Both.txt", "Both.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Content(fs.Open(c.name, "rb")), c.found) << c.name;
    }
}

TEST_F(FileSystemOpen, PathsWithSeparatorsOpenAsGiven) {
    Put("ui/a.ui");
    Put("bin/b.txt");
    EXPECT_EQ(Content(fs.Open(root / "ui/a.ui", "rb")), "ui/a.ui");
    EXPECT_EQ(Content(fs.Open(root / "ui\\a.ui", "rb")), "ui/a.ui");
    EXPECT_EQ(Content(fs.Open(root / "UI/A.UI", "rb")), "ui/a.ui");
    // Relative paths are taken from the working folder, not the root.
    EXPECT_EQ(Content(fs.Open("ui/a.ui", "rb")), "<none>");
    {
        fstest::CwdGuard cwd(root.path());
        EXPECT_EQ(Content(fs.Open("ui/a.ui", "rb")), "ui/a.ui");
    }
    // Excluded for reading, never for writing.
    EXPECT_EQ(fs.Open(root / "bin/b.txt", "rb"), nullptr);
    EXPECT_EQ(fs.Open(root / "bin\\b.txt", "rb"), nullptr);
    EXPECT_EQ(fs.Open(root / "bin/b.txt", "r+b"), nullptr);
    YOXFilePtr out = fs.Open(root / "bin/b.txt", "wb");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Write("new", 3), 3);
    fs.Close(out);
    EXPECT_EQ(fstest::ReadFile(root / "bin/b.txt"), "new");
}

TEST_F(FileSystemOpen, AddedExcludedFolder) {
    Put("secret/s.txt");
    EXPECT_EQ(Content(fs.Open("s.txt", "rb")), "secret/s.txt");
    fs.AddExcludedDir("secret");
    fs.AddExcludedDir("secret");
    EXPECT_EQ(fs.GetExcludedPaths().size(), 3u);
    EXPECT_EQ(fs.Open("s.txt", "rb"), nullptr);
    // SetRoot rebuilds the excluded paths from the names.
    fstest::TempDir other;
    fstest::WriteFile(other / "secret/s.txt", "other");
    fs.SetRoot(other.path());
    EXPECT_EQ(fs.Open("s.txt", "rb"), nullptr);
    EXPECT_EQ(fs.GetExcludedPaths().back(), other / "secret/");
}

TEST_F(FileSystemOpen, BareNameWrittenAtTheRoot) {
    YOXFilePtr out = fs.Open("saved.ui", "wb");
    ASSERT_TRUE(out);
    out->Write("S", 1);
    fs.Close(out);
    EXPECT_EQ(fstest::ReadFile(root / "saved.ui"), "S");
}

TEST_F(FileSystemOpen, MissingBareNameIsLoggedAndTraced) {
    EXPECT_EQ(fs.Open("nothing.xyz", "rb"), nullptr);
    EXPECT_EQ(fs.Open("gone.ui", "rb"), nullptr);
    EXPECT_EQ(fs.Open(root / "dir/missing.txt", "rb"), nullptr);  // paths are not logged
    EXPECT_EQ(fs.GetMissingLogPath(), app / "file_no_exist.txt");
    EXPECT_EQ(fstest::ReadFile(app / "file_no_exist.txt"), "\nnothing.xyz\ngone.ui");
    EXPECT_NE(trace.find("nothing.xyz"), std::string::npos);
    EXPECT_EQ(fs.Open("", "rb"), nullptr);

    // With the log off, misses are still traced but nothing more is written.
    fs.SetLogMissing(false);
    trace.clear();
    EXPECT_EQ(fs.Open("unlogged.png", "rb"), nullptr);
    EXPECT_EQ(fstest::ReadFile(app / "file_no_exist.txt"), "\nnothing.xyz\ngone.ui");
    EXPECT_NE(trace.find("unlogged.png"), std::string::npos);
    fs.SetLogMissing(true);
    EXPECT_EQ(fs.Open("logged.png", "rb"), nullptr);
    EXPECT_EQ(fstest::ReadFile(app / "file_no_exist.txt"), "\nnothing.xyz\ngone.ui\nlogged.png");
}

TEST(FileSystemMissingLog, GoesToTheWritePathWhenTheProgramFolderIsNotWritable) {
    fstest::TempDir root;
    CYOXPackageState state;
    // A program folder that cannot be written: gone (as root, permissions do not stop
    // writes), or read-only when the test runs as another user.
    fstest::TempDir app;
    const std::string gone = app / "gone/";
    for (const bool readOnly : {false, true}) {
        if (readOnly && ::geteuid() == 0) continue;
        const std::string appDir = readOnly ? app.path() : gone;
        if (readOnly) ::chmod(app.path().c_str(), 0555);
        {
            CFileSystem fs(&state, appDir);
            fs.SetRoot(root.path());
            EXPECT_EQ(fs.GetMissingLogPath(), root / "file_no_exist.txt");
            EXPECT_EQ(fs.Open("absent.png", "rb"), nullptr);
            EXPECT_EQ(fstest::ReadFile(root / "file_no_exist.txt"), "\nabsent.png") << readOnly;
        }
        if (readOnly) ::chmod(app.path().c_str(), 0755);
        std::remove((root / "file_no_exist.txt").c_str());
    }
}

TEST_F(FileSystemOpen, TreeSearchSurvivesLinkLoops) {
    Put("real/inner/linked.txt");
    ASSERT_EQ(::symlink(root.path().c_str(), (root / "loop").c_str()), 0);
    ASSERT_EQ(::symlink((root / "real/inner").c_str(), (root / "a-link").c_str()), 0);
    EXPECT_EQ(fs.Open("absent.txt", "rb"), nullptr);
    // Found through the first folder in name order, here a link.
    EXPECT_EQ(Content(fs.Open("linked.txt", "rb")), "real/inner/linked.txt");
}

TEST_F(FileSystemOpen, RootAndPathsAccessors) {
    fs.SetRoot(root.path() + "res");
    EXPECT_EQ(fs.GetRoot(), root / "res/");
    EXPECT_EQ(fs.GetWritePath(), root / "res/");
    EXPECT_EQ(fs.GetWorkDir(), root / "res/");
    EXPECT_EQ(fs.GetAppDir(), app.path());
    fs.SetRoot("c:\\proj\\res");
    EXPECT_EQ(fs.GetRoot(), "c:/proj/res/");
    fs.SetRoot("");
    EXPECT_EQ(fs.GetRoot(), "./");
    fs.AddSearchPath("extra");
    fs.AddSearchPath("extra/");
    fs.AddSearchPath("more/");
    EXPECT_EQ(fs.GetSearchPaths(), (std::vector<std::string>{"extra/", "more/"}));
}

TEST(FileSystemDefaults, ProgramFolderIsTheDefaultRoot) {
    CFileSystem fs;
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(n, 0);
    std::string path(exe, static_cast<size_t>(n));
    std::string dir = path.substr(0, path.rfind('/') + 1);
    EXPECT_EQ(fs.GetAppDir(), dir);
    EXPECT_EQ(fs.GetRoot(), dir);
    EXPECT_EQ(fs.GetWritePath(), dir);
    EXPECT_EQ(fs.GetExcludedPaths(), (std::vector<std::string>{dir + "bin/", dir + "package/"}));
    EXPECT_EQ(fs.GetCurrentPackage(), "Default");
}

}  // namespace
