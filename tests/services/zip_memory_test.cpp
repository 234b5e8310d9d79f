// ZIP files read from memory extract exactly as the same files read from disk: the same
// entries written with the same bytes, the same counts, the same refusals.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/CYOXZipReader.h"
#include "services/CYOXZipWriter.h"
#include "services/fs_test_helpers.h"

namespace {

using fstest::Bytes;
using fstest::TempDir;

// What one extraction left behind.
struct Outcome {
    bool opened = false;
    CYOXZipReader::Result result;
    std::vector<std::string> files;     // relative paths, sorted
    std::vector<std::string> contents;  // in the order of files
};

Outcome Extract(std::unique_ptr<CYOXZipReader> zip, const std::string& dir) {
    Outcome out;
    if (!zip) return out;
    out.opened = true;
    EXPECT_TRUE(zip->SetBaseDir(dir));
    out.result = zip->ExtractAll();
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) out.files = fstest::ListTree(dir);
    for (const std::string& f : out.files)
        out.contents.push_back(fstest::ReadFile(dir + f));
    return out;
}

// Writes a ZIP file of the given entries (name, text) with the engine's writer.
Bytes MakeZip(const TempDir& tmp, const std::vector<fstest::Entry>& entries,
              const std::string& password) {
    const std::string zipPath = tmp / "made.zip";
    auto writer = CYOXZipWriter::Create(zipPath, password);
    EXPECT_TRUE(writer);
    if (!writer) return {};
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string source = tmp / ("source" + std::to_string(i));
        fstest::WriteFile(source, entries[i].data);
        EXPECT_TRUE(writer->AddFile(source, entries[i].name)) << entries[i].name;
    }
    EXPECT_TRUE(writer->Close());
    return fstest::ToBytes(fstest::ReadFile(zipPath));
}

TEST(ZipReaderMemory, ExtractsAsFromDisk) {
    TempDir tmp;
    const std::vector<fstest::Entry> entries = {
        {"a.txt", "first entry"},
        {"sub/b.bin", std::string("\0\x01\x02 binary", 10)},
        {"sub/deeper/c.txt", std::string(70000, 'x')},  // more than one read chunk
        {"empty.txt", ""},
    };
    const Bytes plain = MakeZip(tmp, entries, "");
    const Bytes locked = MakeZip(tmp, entries, "secret");
    Bytes cut = plain;
    cut.resize(plain.size() - 10);  // the end record is cut short
    Bytes headless = plain;
    headless.resize(plain.size() - 22);  // no end record at all
    Bytes damaged = locked;
    damaged[damaged.size() / 2] ^= 0x55;  // entry data changed: the check fails

    // opens: 1 yes, 0 no, -1 as from disk; extracted: -1 as from disk.
    struct Case {
        const char* what;
        Bytes bytes;
        std::string password;
        int opens;
        int extracted;
    };
    const Case cases[] = {
        {"plain", plain, "", 1, 4},
        {"plain, password given", plain, "pw", 1, 4},
        {"encrypted, right password", locked, "secret", 1, 4},
        {"encrypted, wrong password", locked, "wrong", 1, 0},
        {"encrypted, no password", locked, "", 1, 0},
        {"encrypted, damaged", damaged, "secret", 1, -1},
        {"end record cut short", cut, "", -1, -1},
        {"no end record", headless, "", 0, 0},
        {"not a ZIP file", fstest::ToBytes("PK\x03\x04 but nothing more"), "", 0, 0},
        {"empty", Bytes{}, "", 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string diskFile = tmp / ("case" + std::to_string(n) + ".zip");
        fstest::WriteBytes(diskFile, c.bytes);
        const std::string fromDisk = tmp / ("disk" + std::to_string(n) + "/");
        const std::string fromMemory = tmp / ("memory" + std::to_string(n) + "/");
        ++n;

        const Outcome disk = Extract(CYOXZipReader::Open(diskFile, c.password), fromDisk);
        const Outcome memory = Extract(CYOXZipReader::OpenMemory(c.bytes, c.password), fromMemory);

        EXPECT_EQ(memory.opened, disk.opened);
        if (c.opens >= 0) EXPECT_EQ(disk.opened, c.opens == 1);
        EXPECT_EQ(memory.result.extracted, disk.result.extracted);
        EXPECT_EQ(memory.result.failed, disk.result.failed);
        EXPECT_EQ(memory.result.refused, disk.result.refused);
        EXPECT_EQ(memory.files, disk.files);
        EXPECT_EQ(memory.contents, disk.contents);
        if (c.extracted >= 0) EXPECT_EQ(memory.result.extracted, c.extracted);
        if (c.extracted == 4) {
            ASSERT_EQ(memory.files.size(), entries.size());
            EXPECT_EQ(fstest::ReadFile(fromMemory + "sub/deeper/c.txt"), entries[2].data);
            EXPECT_EQ(fstest::ReadFile(fromMemory + "sub/b.bin"), entries[1].data);
        }
        if (c.extracted == 0) EXPECT_TRUE(memory.files.empty());
    }
}

// The reader keeps its own copy: the caller's bytes may go away before extraction.
TEST(ZipReaderMemory, KeepsItsOwnBytes) {
    TempDir tmp;
    auto bytes = std::make_unique<Bytes>(MakeZip(tmp, {{"kept.txt", "still here"}}, ""));
    auto zip = CYOXZipReader::OpenMemory(*bytes, "");
    ASSERT_TRUE(zip);
    std::fill(bytes->begin(), bytes->end(), uint8_t{0});
    bytes.reset();
    const std::string dir = tmp / "out/";
    ASSERT_TRUE(zip->SetBaseDir(dir));
    EXPECT_EQ(zip->ExtractAll().extracted, 1);
    EXPECT_EQ(fstest::ReadFile(dir + "kept.txt"), "still here");
}

}  // namespace
