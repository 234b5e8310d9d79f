// The record of used files, its export, and extraction to the write path.
#include <gtest/gtest.h>

#include <string>

#include "services/CFileSystem.h"
#include "services/CYOXPackageState.h"
#include "services/fs_test_helpers.h"

namespace {

class FileSystemUsed : public ::testing::Test {
protected:
    FileSystemUsed() : fs(&state, app.path()) {
        fs.SetRoot(base / "root");
        fs.SetTrace([this](std::string_view t) { trace += std::string(t) + "\n"; });
    }
    std::string Root(const std::string& relative) const { return base / ("root/" + relative); }

    fstest::TempDir base;  // holds root/, out/ and whatever must stay untouched
    fstest::TempDir app;
    CYOXPackageState state;
    CFileSystem fs;
    std::string trace;
};

TEST_F(FileSystemUsed, RecordKeepsFirstFullNamePerBaseName) {
    fstest::WriteFile(Root("a.txt"), "a");
    fs.Open("a.txt", "rb");
    fs.OpenResource("x/y/a.txt", true);    // same base name: not added again
    fs.OpenResource("ui/main.ui", false);  // recorded even when nothing opens
    fs.Open(Root("b.txt"), "rb");
    fs.Open("c:\\dir\\c.txt", "rb");
    EXPECT_EQ(fs.GetUsedFiles(),
              (std::vector<std::string>{"a.txt", "ui/main.ui", Root("b.txt"), "c:\\dir\\c.txt"}));
}

TEST_F(FileSystemUsed, ExportCopiesUsedFilesAndNeverLeavesTheFolder) {
    fstest::WriteFile(Root("a.txt"), "A");
    fstest::WriteFile(Root("ui/main.ui"), "MAIN");
    fstest::WriteFile(base / "elsewhere/up.txt", "UP");
    fstest::WriteFile(base / "work/rel/r.txt", "REL");
    fstest::CwdGuard cwd(base / "work");
    ASSERT_TRUE(fs.Open("a.txt", "rb"));                // bare: found at the root
    ASSERT_TRUE(fs.Open(Root("ui/main.ui"), "rb"));     // same start as the root: base name
    ASSERT_TRUE(fs.Open("rel/r.txt", "rb"));            // relative path: kept
    ASSERT_TRUE(fs.Open("../elsewhere/up.txt", "rb"));  // climbs: base name only
    fs.Open("missing.txt", "rb");                       // recorded, but nothing to copy

    EXPECT_EQ(fs.ExportUsedFiles(base / "out"), 4);
    EXPECT_EQ(fstest::ListTree(base / "out"),
              (std::vector<std::string>{"a.txt", "main.ui", "rel/r.txt", "up.txt"}));
    EXPECT_EQ(fstest::ReadFile(base / "out/rel/r.txt"), "REL");
    EXPECT_EQ(fstest::ReadFile(base / "out/up.txt"), "UP");
    // Nothing was written beside the export folder.
    EXPECT_EQ(fstest::ListTree(base.path()),
              (std::vector<std::string>{"elsewhere/up.txt", "out/a.txt", "out/main.ui",
                                        "out/rel/r.txt", "out/up.txt", "root/a.txt",
                                        "root/ui/main.ui", "work/rel/r.txt"}));
}

TEST_F(FileSystemUsed, AbsoluteNameOutsideTheRootIsFlattened) {
    fstest::TempDir other;  // its path starts like the root's ("/t"), so: base name
    fstest::WriteFile(other / "deep/o.txt", "O");
    ASSERT_TRUE(fs.Open(other / "deep/o.txt", "rb"));
    // Another start: the path is kept, but an absolute one only by its base name.
    ASSERT_TRUE(fs.Open("/dev/null", "rb"));
    EXPECT_EQ(fs.ExportUsedFiles(base / "out/"), 2);
    EXPECT_EQ(fstest::ListTree(base / "out"), (std::vector<std::string>{"null", "o.txt"}));
}

class FileSystemExtract : public FileSystemUsed {
protected:
    FileSystemExtract() {
        fstest::WriteBytes(Root("Default.YOX"), fstest::MakePackage({{"boom.wav", "BOOM-BYTES"},
                                                                     {"music/theme.ogg", "THEME"},
                                                                     {"../evil.wav", "EVIL"},
                                                                     {"empty.wav", ""}},
                                                                    1));
    }
};

TEST_F(FileSystemExtract, CopiesAnEntryOncePerName) {
    EXPECT_TRUE(fs.ExtractToWritePath("boom.wav", "sound"));
    EXPECT_EQ(fstest::ReadFile(Root("sound/boom.wav")), "BOOM-BYTES");
    fstest::WriteFile(Root("sound/boom.wav"), "changed");
    EXPECT_TRUE(fs.ExtractToWritePath("boom.wav", "sound"));  // returns at once
    EXPECT_EQ(fstest::ReadFile(Root("sound/boom.wav")), "changed");
    EXPECT_TRUE(fs.ExtractToWritePath("music/theme.ogg", "sound"));
    EXPECT_EQ(fstest::ReadFile(Root("sound/music/theme.ogg")), "THEME");
    EXPECT_FALSE(fs.ExtractToWritePath("nothing.wav", "sound"));
    EXPECT_FALSE(fstest::FileExists(Root("sound/nothing.wav")));
}

TEST_F(FileSystemExtract, KeepsATargetOfTheSameSize) {
    fstest::WriteFile(Root("sound/boom.wav"), "SAME-SIZE!");  // 10 bytes like the entry
    fstest::WriteFile(Root("sound/empty.wav"), "not empty");
    EXPECT_TRUE(fs.ExtractToWritePath("boom.wav", "sound"));
    EXPECT_TRUE(fs.ExtractToWritePath("empty.wav", "sound"));  // size 0 is never different
    EXPECT_EQ(fstest::ReadFile(Root("sound/boom.wav")), "SAME-SIZE!");
    EXPECT_EQ(fstest::ReadFile(Root("sound/empty.wav")), "not empty");
}

TEST_F(FileSystemExtract, NamesThatLeaveTheWritePathAreRefused) {
    for (const char* name :
         {"../evil.wav", "/tmp/evil.wav", "a/../../evil.wav", "..\\evil.wav", "c:\\evil.wav"}) {
        EXPECT_FALSE(fs.ExtractToWritePath(name, "sound")) << name;
    }
    EXPECT_FALSE(fs.ExtractToWritePath("boom.wav", "../out"));
    EXPECT_NE(trace.find("refused"), std::string::npos);
    EXPECT_EQ(fstest::ListTree(base.path()), (std::vector<std::string>{"root/Default.YOX"}));
}

}  // namespace
