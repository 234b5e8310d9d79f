// CDiskFile and the disk name lookup (exact first, then ignoring case).
#include <gtest/gtest.h>

#include <string>

#include "services/CDiskFile.h"
#include "services/YOXDiskPath.h"
#include "services/fs_test_helpers.h"

namespace {

TEST(DiskFile, ReadWriteSeekTellSize) {
    fstest::TempDir dir;
    auto file = CDiskFile::Open(dir / "f.bin", "wb+");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("hello world", 11), 11);
    EXPECT_EQ(file->Tell(), 11);
    EXPECT_EQ(file->Seek(6, YOX_SEEK_SET), 1);
    EXPECT_EQ(file->GetSize(), 11);
    EXPECT_EQ(file->Tell(), 6);  // GetSize restores the position
    char buffer[8] = {};
    EXPECT_EQ(file->Read(buffer, 8), 5);
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_EQ(file->Seek(-5, YOX_SEEK_END), 1);
    EXPECT_EQ(file->Tell(), 6);
    EXPECT_EQ(file->Seek(-2, YOX_SEEK_CUR), 1);
    EXPECT_EQ(file->Tell(), 4);
    EXPECT_EQ(file->Seek(0, 3), 0);
    EXPECT_EQ(file->Seek(0, -1), 0);
    file->SetPos(1);
    EXPECT_EQ(file->Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "ello");
}

TEST(DiskFile, MissingFileAndFolderDoNotOpen) {
    fstest::TempDir dir;
    EXPECT_EQ(CDiskFile::Open(dir / "none.txt", "rb"), nullptr);
    EXPECT_EQ(CDiskFile::Open(dir.path(), "rb"), nullptr);
    EXPECT_EQ(CDiskFile::Open("", "rb"), nullptr);
}

TEST(DiskPath, ExactFirstThenIgnoringCasePerComponent) {
    fstest::TempDir dir;
    fstest::WriteFile(dir / "UI/Sub/Main.Ui", "mixed");
    fstest::WriteFile(dir / "ui/x.txt", "lower");
    fstest::WriteFile(dir / "ui/X.txt", "upper");
    struct Case {
        std::string request;
        std::string content;
    };
    const Case cases[] = {
        {"UI/Sub/Main.Ui", "mixed"},   {"ui/sub/main.ui", "mixed"},  // every component matched
                                                                     // without case
        {"ui\\SUB\\MAIN.UI", "mixed"},                               // "\" is a separator
        {"ui/x.txt", "lower"},                                       // exact names win
        {"ui/X.txt", "upper"},         {"ui/nothing.txt", "<none>"}, {"nope/Main.Ui", "<none>"},
    };
    for (const Case& c : cases) {
        auto file = CDiskFile::Open(dir / c.request, "rb");
        std::string got = "<none>";
        if (file) {
            got.assign(static_cast<size_t>(file->GetSize()), '\0');
            file->Read(got.data(), static_cast<int>(got.size()));
        }
        EXPECT_EQ(got, c.content) << c.request;
    }
}

TEST(DiskPath, WritingReusesExistingFoldersIgnoringCase) {
    fstest::TempDir dir;
    fstest::WriteFile(dir / "Data/Old.txt", "old");
    {
        auto file = CDiskFile::Open(dir / "data/new.txt", "wb");
        ASSERT_TRUE(file);
        file->Write("n", 1);
    }
    {
        auto file = CDiskFile::Open(dir / "DATA/old.TXT", "wb");
        ASSERT_TRUE(file);
        file->Write("replaced", 8);
    }
    EXPECT_EQ(fstest::ListTree(dir.path()),
              (std::vector<std::string>{"Data/Old.txt", "Data/new.txt"}));
    EXPECT_EQ(fstest::ReadFile(dir / "Data/Old.txt"), "replaced");
}

}  // namespace
