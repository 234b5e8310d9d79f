// CFileSystem::OpenResource, packages by name and the current package.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "services/CFileSystem.h"
#include "services/CYOXPackage.h"
#include "services/CYOXPackageState.h"
#include "services/fs_test_helpers.h"

namespace {

std::string Content(YOXFilePtr file) {
    if (!file) return "<none>";
    std::string out(static_cast<size_t>(file->GetSize()), '\0');
    if (!out.empty()) file->Read(out.data(), static_cast<int>(out.size()));
    return out;
}

class FileSystemResource : public ::testing::Test {
protected:
    // fs can take &state and app.path() because members are built in declaration order, and root,
    // app, extra and state all come before fs. The body sets up loose files that share base names
    // with package entries, so each request shows whether the disk or a package wins.
    FileSystemResource() : fs(&state, app.path()) {
        fs.SetRoot(root.path());
        // Installs a trace callback that discards every message.
        fs.SetTrace([](std::string_view) {});
        // Default.YOX holds loose.txt and ui/main.ui, which also exist loose on disk with "disk:"
        // content. It also holds only.lua, which exists nowhere else.
        fstest::WriteBytes(root / "Default.YOX", fstest::MakePackage({{"ui/main.ui", "pkg:main"},
                                                                      {"loose.txt", "pkg:loose"},
                                                                      {"only.lua", "pkg:only"}},
                                                                     1));
        // Other.YOX holds only other/main.ui. CurrentPackageSwitches expects "ui/main.ui" to reach
        // it once Other is current.
        fstest::WriteBytes(root / "Other.YOX",
                           fstest::MakePackage({{"other/main.ui", "other:main"}}, 1));
        fstest::WriteFile(root / "loose.txt", "disk:loose");
        fstest::WriteFile(root / "ui/main.ui", "disk:main");
        fstest::WriteFile(root / "ui/disk.ui", "disk:ui");
        fstest::WriteFile(extra / "searched.txt", "disk:searched");
        // bin is added as a search path in WhereEachRequestIsServedFrom, yet hidden.txt is
        // expected to stay unserved.
        fstest::WriteFile(root / "bin/hidden.txt", "disk:hidden");
    }

    fstest::TempDir root;
    fstest::TempDir app;
    fstest::TempDir extra;
    CYOXPackageState state;
    CFileSystem fs;
};

// Search paths are added here rather than in the fixture, so the other tests see only the root.
TEST_F(FileSystemResource, WhereEachRequestIsServedFrom) {
    fs.AddSearchPath(extra.path());
    fs.AddSearchPath(root / "bin");
    struct Case {
        const char* path;
        bool allowDisk;
        const char* content;
    };
    const Case cases[] = {
        {"loose.txt", true, "disk:loose"},   // a bare name prefers the loose file
        {"loose.txt", false, "pkg:loose"},   // packages only
        {"x/loose.txt", true, "pkg:loose"},  // a path prefers the package, by base name
        {"ui/main.ui", true, "pkg:main"},
        {"main.ui", true, "pkg:main"},  // not at the root or in a search path
        {"searched.txt", true, "disk:searched"},
        {"searched.txt", false, "<none>"},
        {"only.lua", false, "pkg:only"},
        {"disk.ui", true, "disk:ui"},  // last: the full Open search
        {"disk.ui", false, "<none>"},
        {"hidden.txt", true, "<none>"},  // search paths under an excluded folder
        {"", true, "<none>"},
    };
    // All cases share one loop, so the message names the path and disk flag of a failing case.
    for (const Case& c : cases) {
        EXPECT_EQ(Content(fs.OpenResource(c.path, c.allowDisk)), c.content)
            << c.path << " disk=" << c.allowDisk;
    }
}

// With the root as the working folder, the relative "ui/disk.ui" resolves on disk. With disk
// disallowed the same path finds nothing, because no package holds disk.ui.
TEST_F(FileSystemResource, PathWithFoldersFallsBackToDisk) {
    fstest::CwdGuard cwd(root.path());
    EXPECT_EQ(Content(fs.OpenResource("ui/disk.ui", true)), "disk:ui");
    EXPECT_EQ(Content(fs.OpenResource("ui/disk.ui", false)), "<none>");
}

// SetCurrentPackage returns the name it replaced, and the state passed to the constructor records
// current and previous. Switching to "Missing" still returns "Other". Afterwards main.ui opens
// nothing rather than falling back to Default, until Default is made current again.
TEST_F(FileSystemResource, CurrentPackageSwitches) {
    EXPECT_EQ(fs.GetCurrentPackage(), "Default");
    EXPECT_EQ(fs.SetCurrentPackage("Other"), "Default");
    EXPECT_EQ(state.GetCurrent(), "Other");
    EXPECT_EQ(state.GetPrevious(), "Default");
    EXPECT_EQ(Content(fs.OpenResource("ui/main.ui", false)), "other:main");
    EXPECT_EQ(fs.SetCurrentPackage("Missing"), "Other");
    EXPECT_EQ(fs.OpenResource("main.ui", false), nullptr);
    fs.SetCurrentPackage("Default");
    EXPECT_EQ(Content(fs.OpenResource("main.ui", false)), "pkg:main");
}

TEST_F(FileSystemResource, PackagesOpenOnceAndStayOpen) {
    CYOXPackage* first = fs.GetPackage("Default");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(first->GetPath(), "Default.YOX");
    EXPECT_EQ(fs.GetPackage("Default"), first);
    // The package may be replaced on disk (as the builder does, by renaming); the
    // open package keeps its directory and its bytes.
    fstest::WriteBytes(root / "next.tmp", fstest::MakePackage({{"new.txt", "n"}}, 2));
    std::filesystem::rename(root / "next.tmp", root / "Default.YOX");
    EXPECT_EQ(fs.GetPackage("Default"), first);
    EXPECT_TRUE(first->HasEntry("only.lua"));
    EXPECT_EQ(Content(fs.OpenResource("only.lua", false)), "pkg:only");
    CYOXPackage* missing = fs.GetPackage("NULL");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsOpen());
    EXPECT_TRUE(missing->GetEntries().empty());
}

// Sizes match the served content: "disk:loose" is 10 bytes, so a bare name takes the loose file,
// and "pkg:only" is 8. With the flag false, the absolute disk path still reports 7, while
// only.lua, which exists only in a package, reports -1.
TEST_F(FileSystemResource, FileSize) {
    EXPECT_EQ(fs.GetFileSize("loose.txt", true), 10);
    EXPECT_EQ(fs.GetFileSize("only.lua", true), 8);
    EXPECT_EQ(fs.GetFileSize(root / "ui/disk.ui", false), 7);
    EXPECT_EQ(fs.GetFileSize("only.lua", false), -1);
    EXPECT_EQ(fs.GetFileSize("none.txt", true), -1);
}

// With a null state pointer the file system keeps its own current-package record, starting at
// "Default" and following SetCurrentPackage.
TEST(FileSystemState, OwnStateWhenNoneIsGiven) {
    fstest::TempDir app;
    CFileSystem fs(nullptr, app.path());
    EXPECT_EQ(fs.GetCurrentPackage(), "Default");
    EXPECT_EQ(fs.SetCurrentPackage("P"), "Default");
    EXPECT_EQ(fs.GetCurrentPackage(), "P");
}

}  // namespace
