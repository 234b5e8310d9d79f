// Writing packages: the bytes the builder writes, its counter and its failures.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "services/CYOXMemoryFile.h"
#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"
#include "services/fs_test_helpers.h"

namespace {

using fstest::Bytes;

// Returns the package as raw bytes, to compare with layouts from MakePackage or written out by
// hand.
Bytes FileBytes(const std::string& path) {
    return fstest::ToBytes(fstest::ReadFile(path));
}

// Packs one 3-byte file. The expected bytes are the 16-byte header, then the three data bytes
// XORed with 16 (the low byte of their offset), then one directory entry.
TEST(PackageBuild, OneThreeByteFileBesideThePackage) {
    fstest::TempDir dir;
    fstest::WriteFile(dir / "x.bin", std::string("\x01\x02\xF0", 3));
    CYOXPackage package;
    package.AddEntry("x.bin");
    ASSERT_TRUE(package.BuildPackage(dir / "out.YOX")) << package.GetLastError();

    // The directory stores the full source path rather than "x.bin". So the entry is built at run
    // time: the name length with its terminating zero, written twice, then the name, offset 16 and
    // size 3.
    const std::string name = dir / "x.bin";
    Bytes expected = {0x2E, 0x6D, 0x61, 0x70, 0x01, 0x00, 0x13, 0x00, 0x00, 0x00,
                      0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x12, 0xE0};
    fstest::PutU32(expected, static_cast<uint32_t>(name.size() + 1));
    fstest::PutU32(expected, static_cast<uint32_t>(name.size() + 1));
    expected.insert(expected.end(), name.begin(), name.end());
    expected.push_back(0);
    fstest::PutU32(expected, 16);
    fstest::PutU32(expected, 3);
    EXPECT_EQ(FileBytes(dir / "out.YOX"), expected);
    // The entry now carries the source path, offset and size.
    ASSERT_EQ(package.GetEntries().size(), 1u);
    // After building, the entry's name is the source path.
    EXPECT_EQ(package.GetEntries()[0].name, name);
}

// With no explicit source, the builder looks for the entry's base name in the package's folder. So
// "sub/a.png" takes dir/a.png ("near"), not dir/sub/a.png. gone.txt has no file, so the package
// ends up with a single entry named by its source path.
TEST(PackageBuild, SourceIsTheFileOfTheSameNameBesideThePackage) {
    fstest::TempDir dir;
    fstest::WriteFile(dir / "a.png", "near");
    fstest::WriteFile(dir / "sub/a.png", "far");
    CYOXPackage package;
    package.AddEntry("sub/a.png");  // the entry's own folder is ignored
    package.AddEntry("gone.txt");   // no such file: left out
    ASSERT_TRUE(package.BuildPackage(dir / "p.YOX"));
    EXPECT_EQ(FileBytes(dir / "p.YOX"), fstest::MakePackage({{dir / "a.png", "near"}}, 1));
}

// With an explicit source, the given name is written and the data comes from the source path. The
// offsets are 16 for main.ui, 23 for a.lua and 323 for empty.txt. The empty file adds a directory
// entry of size 0 and no data bytes.
TEST(PackageBuild, ExplicitSourcesKeepTheirNames) {
    fstest::TempDir dir;
    fstest::WriteFile(dir / "src/main.ui", "MAIN-UI");
    fstest::WriteFile(dir / "src/lua/a.lua", std::string(300, 'L'));
    fstest::WriteFile(dir / "src/empty.txt", "");
    CYOXPackage package;
    package.AddEntry("ui/main.ui", dir / "src/main.ui");
    package.AddEntry("lua/a.lua", dir / "src/lua/a.lua");
    package.AddEntry("empty.txt", dir / "src/empty.txt");
    ASSERT_TRUE(package.BuildPackage(dir / "out.YOX"));
    EXPECT_EQ(FileBytes(dir / "out.YOX"), fstest::MakePackage({{"ui/main.ui", "MAIN-UI"},
                                                               {"lua/a.lua", std::string(300, 'L')},
                                                               {"empty.txt", ""}},
                                                              1));
}

// Byte 4 is the low byte of the counter, right after the four magic bytes; a fresh package writes
// 1. reopened reads 1 and writes 2. Building again still writes 2, because the base is the counter
// last read by OpenPackage, not the last one written; reopening reads 2.
TEST(PackageBuild, CounterIsTheOpenedCounterPlusOne) {
    fstest::TempDir dir;
    fstest::WriteFile(dir / "f.txt", "f");
    CYOXPackage fresh;
    fresh.AddEntry("f.txt");
    ASSERT_TRUE(fresh.BuildPackage(dir / "c.YOX"));
    EXPECT_EQ(FileBytes(dir / "c.YOX")[4], 1);

    // reopened is given the folder, so OpenPackage takes a name relative to it.
    CYOXPackage reopened(dir.path());
    ASSERT_TRUE(reopened.OpenPackage("c.YOX"));
    EXPECT_EQ(reopened.GetBuildCounter(), 1);
    ASSERT_TRUE(reopened.BuildPackage(dir / "c.YOX"));
    EXPECT_EQ(FileBytes(dir / "c.YOX")[4], 2);
    // Building does not change the counter the object last read.
    ASSERT_TRUE(reopened.BuildPackage(dir / "c.YOX"));
    EXPECT_EQ(FileBytes(dir / "c.YOX")[4], 2);
    // The entry name written is the source path; reading it back gives the bytes.
    ASSERT_TRUE(reopened.OpenPackage("c.YOX"));
    EXPECT_EQ(reopened.GetBuildCounter(), 2);
    // OpenEntry finds the entry as "f.txt" although the stored name is the full source path.
    auto file = reopened.OpenEntry("f.txt");
    ASSERT_TRUE(file);
    char c = 0;
    EXPECT_EQ(file->Read(&c, 1), 1);
    EXPECT_EQ(c, 'f');
}

// The generator is seeded, so the same bytes recur on every run. The odd length keeps the data
// from splitting into equal pieces.
TEST(PackageBuild, LargeBinaryRoundTrip) {
    fstest::TempDir dir;
    std::mt19937 random(7);
    std::string big(2500007, '\0');  // several write blocks and read pieces
    for (char& c : big)
        c = static_cast<char>(random());
    fstest::WriteFile(dir / "big.bin", big);
    fstest::WriteFile(dir / "small.bin", "s");
    CYOXPackage builder;
    builder.AddEntry("small.bin");
    builder.AddEntry("big.bin");
    ASSERT_TRUE(builder.BuildPackage(dir / "r.YOX"));
    CYOXPackage reader;
    ASSERT_TRUE(reader.OpenPackage(dir / "r.YOX"));
    auto file = reader.OpenEntry("big.bin");
    ASSERT_TRUE(file);
    // The expected key matches big.bin's offset, since the 16-byte header and small.bin's one byte
    // come before it.
    EXPECT_EQ(file->GetKey(), 17);  // offset 16 + 1
    std::string back(big.size(), '\0');
    // One Read of the whole size must return every byte, and the comparison after it checks that
    // the pieces came back in order.
    EXPECT_EQ(file->Read(back.data(), static_cast<int>(back.size())), big.size());
    EXPECT_TRUE(back == big);
}

// A source that claims more bytes than it delivers.
class ShortFile : public IFile {
public:
    // Hands out at most 10 'z' bytes per call while GetSize claims 100000, so the builder receives
    // far fewer bytes than the size it records.
    int Read(void* buffer, int count) override {
        int n = count < 10 ? count : 10;
        std::memset(buffer, 'z', static_cast<size_t>(n));
        return n;
    }
    int Write(const void*, int) override { return 0; }
    int64_t GetSize() override { return 100000; }
    int64_t Tell() override { return 0; }
    int Seek(int64_t, int) override { return 0; }
    void SetPos(int64_t) override {}
};

// The short source makes the build fail with an error mentioning "in full". keep.YOX stays
// byte-identical and the folder lists the same files, so the failed build left no partial or
// temporary file.
TEST(PackageBuild, FailedBuildKeepsThePreviousPackage) {
    fstest::TempDir dir;
    fstest::WriteFile(dir / "ok.txt", "ok");
    CYOXPackage first;
    first.AddEntry("ok.txt");
    ASSERT_TRUE(first.BuildPackage(dir / "keep.YOX"));
    const Bytes before = FileBytes(dir / "keep.YOX");
    const auto filesBefore = fstest::ListTree(dir.path());

    CYOXPackage second;
    // Discards trace messages.
    second.SetTrace([](std::string_view) {});
    second.SetSourceOpener(
        [](const std::string&) -> YOXFilePtr { return std::make_unique<ShortFile>(); });
    second.AddEntry("ok.txt");
    EXPECT_FALSE(second.BuildPackage(dir / "keep.YOX"));
    EXPECT_NE(second.GetLastError().find("in full"), std::string::npos);
    EXPECT_EQ(FileBytes(dir / "keep.YOX"), before);
    EXPECT_EQ(fstest::ListTree(dir.path()), filesBefore);  // no temporary file left
}

TEST(PackageBuild, TargetInMissingFolderFails) {
    fstest::TempDir dir;
    fstest::WriteFile(dir / "ok.txt", "ok");
    CYOXPackage package;
    package.SetTrace([](std::string_view) {});
    package.AddEntry("ok.txt", dir / "ok.txt");
    // A target whose folder does not exist makes the build fail with a non-empty last error; the
    // builder does not create the folders.
    EXPECT_FALSE(package.BuildPackage(dir / "no/such/folder/p.YOX"));
    EXPECT_FALSE(package.GetLastError().empty());
}

// The opener stands in for disk reads. It serves "virtual/a.lua" from memory and returns null for
// every other path, so b.lua is left out as a missing file would be.
TEST(PackageBuild, SourcesFromMemoryThroughTheOpener) {
    fstest::TempDir dir;
    CYOXPackage package;
    package.SetSourceOpener([](const std::string& path) -> YOXFilePtr {
        // static keeps the text alive after the lambda returns, because the memory file is created
        // with the third argument false and reads the caller's block.
        static char text[] = "compiled";
        if (path != "virtual/a.lua") return nullptr;
        return std::make_unique<CYOXMemoryFile>(text, 8, false, true);
    });
    package.AddEntry("a.lua", "virtual/a.lua");
    package.AddEntry("b.lua", "virtual/b.lua");
    ASSERT_TRUE(package.BuildPackage(dir / "m.YOX"));
    EXPECT_EQ(FileBytes(dir / "m.YOX"), fstest::MakePackage({{"a.lua", "compiled"}}, 1));
}

}  // namespace
