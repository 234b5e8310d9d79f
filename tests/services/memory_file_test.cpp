// CYOXMemoryFile: reads all or nothing, seek limits, fixed and growing writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "services/CFileSystem.h"
#include "services/CYOXMemoryFile.h"
#include "services/CYOXPackageState.h"
#include "services/fs_test_helpers.h"

namespace {

// Read succeeds only when the whole count fits between the position and the size. Otherwise it
// returns 0 and leaves the position alone. From 5 of 12 bytes, 10 fails and 7 reads exactly the
// rest, ending at 12. A zero count also returns 0, and so does any read after SetPos moves to a
// negative position.
TEST(MemoryFile, ReadIsAllOrNothing) {
    char data[] = "0123456789AB";  // 12 bytes used
    CYOXMemoryFile file(data, 12, false, true);
    char buffer[16] = {};
    ASSERT_EQ(file.Seek(5, YOX_SEEK_SET), 1);
    EXPECT_EQ(file.Read(buffer, 10), 0);  // 5 + 10 > 12
    EXPECT_EQ(file.Tell(), 5);
    EXPECT_EQ(file.Read(buffer, 7), 7);
    EXPECT_EQ(std::string(buffer, 7), "56789AB");
    EXPECT_EQ(file.Tell(), 12);
    EXPECT_EQ(file.Read(buffer, 1), 0);
    EXPECT_EQ(file.Read(buffer, 0), 0);
    file.SetPos(-3);
    EXPECT_EQ(file.Read(buffer, 1), 0);
}

// Each case starts a fresh 12-byte file at position start, seeks, then checks the result and where
// the position ends. A rejected seek returns 0 and keeps the position. The INT64_MAX case expects
// an addition that would overflow to be rejected rather than wrapped.
TEST(MemoryFile, SeekRules) {
    char data[12] = {};
    struct Case {
        int64_t start;
        int64_t offset;
        int origin;
        int result;
        int64_t position;
    };
    const Case cases[] = {
        {3, 0, YOX_SEEK_SET, 1, 0},
        {3, 11, YOX_SEEK_SET, 1, 11},
        {3, 12, YOX_SEEK_SET, 0, 3},  // origin 0 needs value < size
        {3, -1, YOX_SEEK_SET, 0, 3},
        {3, 8, YOX_SEEK_CUR, 1, 11},
        {3, 9, YOX_SEEK_CUR, 0, 3},  // position + value must stay below the size
        {3, -3, YOX_SEEK_CUR, 1, 0},
        {3, -4, YOX_SEEK_CUR, 0, 3},
        {3, 0, YOX_SEEK_END, 1, 12},  // origin 2 allows -size..0
        {3, -12, YOX_SEEK_END, 1, 0},
        {3, -13, YOX_SEEK_END, 0, 3},
        {3, 1, YOX_SEEK_END, 0, 3},
        {3, 0, 7, 0, 3},
        {INT64_MAX, 1, YOX_SEEK_CUR, 0, INT64_MAX},
    };
    // A new file per case keeps one case's position from carrying into the next.
    for (const Case& c : cases) {
        CYOXMemoryFile file(data, 12, false, true);
        file.SetPos(c.start);
        EXPECT_EQ(file.Seek(c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
        EXPECT_EQ(file.Tell(), c.position) << c.offset << "/" << c.origin;
    }
}

// With the fourth argument true the size stays fixed. A write that would pass the end writes
// nothing and returns 0: from position 4 of 6, three bytes fail. Writes land in the caller's
// array, which is why data reads back as "abXYef".
TEST(MemoryFile, FixedSizeWritesOnlyWithinTheSize) {
    char data[] = "abcdef";
    CYOXMemoryFile file(data, 6, false, true);
    ASSERT_EQ(file.Seek(2, YOX_SEEK_SET), 1);
    EXPECT_EQ(file.Write("XY", 2), 2);
    EXPECT_EQ(file.Tell(), 4);
    EXPECT_EQ(file.Write("123", 3), 0);  // would pass the end
    EXPECT_EQ(file.Tell(), 4);
    EXPECT_EQ(file.GetSize(), 6);
    EXPECT_EQ(std::string(data), "abXYef");
}

// With the fourth argument false a write may extend the file, and doing so moves the content into
// a block the file owns. Four bytes at position 4 of 6 give size 8 and set OwnsData, while the
// caller's array stays as it was.
TEST(MemoryFile, GrowingWriteTakesItsOwnBuffer) {
    char data[] = "abcdef";
    CYOXMemoryFile file(data, 6, false, false);
    ASSERT_EQ(file.Seek(4, YOX_SEEK_SET), 1);
    EXPECT_EQ(file.Write("WXYZ", 4), 4);
    EXPECT_EQ(file.GetSize(), 8);
    EXPECT_EQ(file.Tell(), 8);
    EXPECT_TRUE(file.OwnsData());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()), 8), "abcdWXYZ");
    EXPECT_EQ(std::string(data), "abcdef");  // the caller's block is untouched
    // Appending at the end grows again.
    ASSERT_EQ(file.Seek(0, YOX_SEEK_END), 1);
    EXPECT_EQ(file.Write("!", 1), 1);
    EXPECT_EQ(file.GetSize(), 9);
    char back[9];
    file.SetPos(0);
    ASSERT_EQ(file.Read(back, 9), 9);
    EXPECT_EQ(std::string(back, 9), "abcdWXYZ!");
}

// Both blocks come from malloc, are passed as owned and are never freed here. The file must
// release block when growth replaces it and kept when the file is destroyed.
TEST(MemoryFile, OwnedBlockIsFreedWithTheFile) {
    // Under the address sanitizer a leak or a double free fails this test.
    void* block = std::malloc(4);
    std::memcpy(block, "data", 4);
    {
        CYOXMemoryFile file(block, 4, true, false);
        EXPECT_EQ(file.Write("more!", 5), 5);  // replaces the owned block
    }
    void* kept = std::malloc(4);
    { CYOXMemoryFile file(kept, 4, true, true); }
}

// CreateMemoryFile returns null for a null block or a size of zero or less. Close takes the
// pointer by reference and resets it, as the last check shows.
TEST(MemoryFile, CreatedThroughTheFileSystem) {
    fstest::TempDir dir;
    CYOXPackageState state;
    CFileSystem fs(&state, dir.path());
    char data[] = "xyz";
    EXPECT_EQ(fs.CreateMemoryFile(nullptr, 3, false, true), nullptr);
    EXPECT_EQ(fs.CreateMemoryFile(data, 0, false, true), nullptr);
    EXPECT_EQ(fs.CreateMemoryFile(data, -1, false, true), nullptr);
    YOXFilePtr file = fs.CreateMemoryFile(data, 3, false, true);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetSize(), 3);
    fs.Close(file);
    EXPECT_EQ(file, nullptr);
}

}  // namespace
