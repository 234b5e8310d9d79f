// Engine files under the message archive: stored on disk, packed, and loaded back
// from the package.
#include <gtest/gtest.h>

#include <string>

#include "common/CIArchive.h"
#include "common/CIFileSystemSerial.h"
#include "common/CYOXString.h"
#include "services/CFileSystem.h"
#include "services/CYOXPackage.h"
#include "services/CYOXPackageState.h"
#include "services/fs_test_helpers.h"

namespace {

TEST(FileSystemArchive, StoredObjectLoadsBackFromAPackage) {
    fstest::TempDir root;
    fstest::TempDir app;
    CYOXPackageState state;
    CFileSystem fs(&state, app.path());
    fs.SetRoot(root.path());
    {
        YOXFilePtr file = fs.Open("record.ui", "wb");
        ASSERT_TRUE(file);
        CIFileSystemSerial serial(file.get());
        CIArchive ar(&serial, SM_WRITE);
        int32_t number = 0x01020304;
        CYOXString name("ab");
        ASSERT_TRUE(ar.SerialInt(number));
        ASSERT_TRUE(ar.SerialString(name));
        fs.Close(file);
    }
    // int32, then "ab" as n = 3, a 3-byte block ending in 0.
    EXPECT_EQ(fstest::ReadFile(root / "record.ui"),
              std::string("\x04\x03\x02\x01\x03\0\0\0\x03\0\0\0ab\0", 15));

    CYOXPackage builder;
    builder.AddEntry("ui/record.ui", root / "record.ui");
    ASSERT_TRUE(builder.BuildPackage(root / "Game.YOX"));
    fstest::WriteFile(root / "record.ui", "loose copy, not an archive");
    fs.SetCurrentPackage("Game");

    YOXFilePtr file = fs.OpenResource("ui/record.ui", true);  // the package comes first
    ASSERT_TRUE(file);
    CIFileSystemSerial serial(file.get());
    EXPECT_EQ(serial.GetSize(), 15);
    CIArchive ar(&serial, SM_READ);
    int32_t number = 0;
    CYOXString name;
    ASSERT_TRUE(ar.SerialInt(number));
    ASSERT_TRUE(ar.SerialString(name));
    EXPECT_EQ(number, 0x01020304);
    EXPECT_EQ(name, "ab");
    int32_t extra = 7;
    EXPECT_FALSE(ar.SerialInt(extra));  // the entry ends here
    EXPECT_EQ(extra, 7);
    EXPECT_EQ(serial.GetError(), SERIAL_READ_PAST_END);
}

}  // namespace
