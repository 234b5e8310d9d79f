// Reading ".YOX" packages laid out byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"
#include "services/fs_test_helpers.h"

namespace {

using fstest::Bytes;

// Two entries: "a.txt" = "hi!" at 16 (key 0x10), "ui/b.ui" = "xyz0" at 19 (key 0x13);
// directory at 23; build counter 7.
const Bytes kTwoEntries = {
    0x2E, 0x6D, 0x61, 0x70,  // ".map"
    0x07, 0x00,              // build counter
    0x17, 0x00, 0x00, 0x00,  // directory offset 23
    0x02, 0x00, 0x00, 0x00,  // entry count
    0x00, 0x00,              // reserved
    0x78, 0x79, 0x31,        // "hi!" ^ 0x10
    0x6B, 0x6A, 0x69, 0x23,  // "xyz0" ^ 0x13
    0x06, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 'a',  '.',  't',  'x',  't',  0x00, 0x10, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 'u',  'i',
    '/',  'b',  '.',  'u',  'i',  0x00, 0x13, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,
};

// Reads the bytes from the current position to the end in one call and checks that the call
// returned all of them.
std::string ReadAll(IFile& file) {
    std::string out(static_cast<size_t>(file.GetSize() - file.Tell()), '\0');
    if (!out.empty()) {
        EXPECT_EQ(file.Read(out.data(), static_cast<int>(out.size())), out.size());
    }
    return out;
}

// Checks the header and directory fields against kTwoEntries and that reading returns the text
// before scrambling.
void ExpectTwoEntries(const CYOXPackage& package) {
    EXPECT_TRUE(package.IsOpen());
    EXPECT_EQ(package.GetBuildCounter(), 7);
    ASSERT_EQ(package.GetEntries().size(), 2u);
    EXPECT_EQ(package.GetEntries()[0].name, "a.txt");
    EXPECT_EQ(package.GetEntries()[0].offset, 16u);
    EXPECT_EQ(package.GetEntries()[0].size, 3u);
    EXPECT_EQ(package.GetEntries()[1].name, "ui/b.ui");
    EXPECT_EQ(package.GetEntries()[1].offset, 19u);
    EXPECT_EQ(package.GetEntries()[1].size, 4u);

    auto a = package.OpenEntry("a.txt");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetSize(), 3);
    EXPECT_EQ(a->Tell(), 0);
    EXPECT_EQ(a->GetKey(), 0x10);
    EXPECT_EQ(ReadAll(*a), "hi!");
    // "b.ui" finds "ui/b.ui" through the trailing-part rule.
    auto b = package.OpenEntry("b.ui");
    ASSERT_TRUE(b);
    EXPECT_EQ(ReadAll(*b), "xyz0");
}

// The package is opened by a name relative to the root given to the constructor; GetPath keeps the
// name as given, without the root.
TEST(PackageRead, ReadsHeaderDirectoryAndUnscrambledDataFromDisk) {
    fstest::TempDir dir;
    fstest::WriteBytes(dir / "two.YOX", kTwoEntries);
    CYOXPackage package(dir.path());
    ASSERT_TRUE(package.OpenPackage("two.YOX")) << package.GetLastError();
    EXPECT_EQ(package.GetPath(), "two.YOX");
    ExpectTwoEntries(package);
}

TEST(PackageRead, ReadsTheSameFromMemory) {
    CYOXPackage package;
    ASSERT_TRUE(package.OpenPackageBytes(kTwoEntries, "mem")) << package.GetLastError();
    ExpectTwoEntries(package);
}

// The root names a directory that does not exist, so the open can only succeed by using the
// absolute path as it stands. The empty trace callback keeps trace output quiet.
TEST(PackageRead, AbsolutePathIgnoresTheRoot) {
    fstest::TempDir dir;
    fstest::WriteBytes(dir / "abs.YOX", kTwoEntries);
    CYOXPackage package("/nonexistent-root/");
    package.SetTrace([](std::string_view) {});
    ASSERT_TRUE(package.OpenPackage(dir / "abs.YOX"));
    EXPECT_EQ(package.GetEntries().size(), 2u);
}

// The first and last magic bytes are changed, and the open still succeeds.
TEST(PackageRead, MagicIsNotTested) {
    Bytes bytes = kTwoEntries;
    bytes[0] = 'X';
    bytes[3] = 'Y';
    CYOXPackage package;
    ASSERT_TRUE(package.OpenPackageBytes(bytes, "mem"));
    EXPECT_EQ(package.GetEntries().size(), 2u);
}

// A directory with no entries is a valid package, and the header's build counter is still read.
TEST(PackageRead, EmptyPackageHasNoEntries) {
    CYOXPackage package;
    ASSERT_TRUE(package.OpenPackageBytes(fstest::MakePackage({}, 3), "empty"));
    EXPECT_TRUE(package.GetEntries().empty());
    EXPECT_EQ(package.GetBuildCounter(), 3);
    EXPECT_EQ(package.OpenEntry("a"), nullptr);
}

// A missing file fails like a damaged one: closed, no entries, null lookups, and a non-empty
// error.
TEST(PackageRead, MissingPackageFailsWithoutEntries) {
    fstest::TempDir dir;
    CYOXPackage package(dir.path());
    EXPECT_FALSE(package.OpenPackage("none.YOX"));
    EXPECT_FALSE(package.IsOpen());
    EXPECT_TRUE(package.GetEntries().empty());
    EXPECT_EQ(package.OpenEntry("a.txt"), nullptr);
    EXPECT_FALSE(package.GetLastError().empty());
}

// On disk the name differs in case from the requested name "two.YOX".
TEST(PackageRead, PackageFileNameIsFoundIgnoringCase) {
    fstest::TempDir dir;
    fstest::WriteBytes(dir / "Two.yox", kTwoEntries);
    CYOXPackage package(dir.path());
    ASSERT_TRUE(package.OpenPackage("two.YOX"));
    EXPECT_EQ(package.GetEntries().size(), 2u);
}

// A second open must replace the first directory completely, leaving no entries from it.
TEST(PackageRead, ReopeningReplacesTheDirectory) {
    CYOXPackage package;
    ASSERT_TRUE(package.OpenPackageBytes(kTwoEntries, "first"));
    ASSERT_TRUE(package.OpenPackageBytes(fstest::MakePackage({{"z.bin", "1"}}, 1), "second"));
    ASSERT_EQ(package.GetEntries().size(), 1u);
    EXPECT_FALSE(package.HasEntry("a.txt"));
    EXPECT_TRUE(package.HasEntry("z.bin"));
}

// The entry file is taken before ClosePackage and read after the package is destroyed, so reading
// it must not depend on the package object.
TEST(PackageRead, EntryFileOutlivesItsPackage) {
    std::unique_ptr<CYOXPackageFile> file;
    {
        CYOXPackage package;
        ASSERT_TRUE(package.OpenPackageBytes(kTwoEntries, "mem"));
        file = package.OpenEntry("a.txt");
        package.ClosePackage();
        EXPECT_EQ(package.OpenEntry("a.txt"), nullptr);
    }
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadAll(*file), "hi!");
}

}  // namespace
