// The ZIP functions of scripts: create, add, close, open, unzip; passwords; names that
// would leave the base folder.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "script/bind_service_helpers.h"

namespace {

namespace fs = std::filesystem;
using svctest::ServiceFixture;

// Reads the whole file in binary mode; a missing file gives an empty string, which the checks then
// compare against.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first so that any nested path can be written; binary mode keeps the
// bytes exactly as given.
void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// ---- A ZIP file written byte by byte: stored (method 0) entries, local headers, the
// central directory and its end record, all little-endian.
void Put16(std::string& out, uint16_t v) {
    // The low byte comes first, as ZIP expects.
    out += char(v & 0xFF);
    out += char(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// Builds an archive in memory without a ZIP library, so the tests can use names that a normal
// writer might refuse (parent steps, NUL bytes, drive letters). Each local header and its data go
// to out, and the matching central record goes to central. The central directory is then appended,
// followed by the end record. For one entry {"hello.txt", "hi"}, the local part is 30 + 9 + 2 = 41
// bytes, so centralOffset is 41 and the central record is 46 + 9 = 55 bytes.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out, central;
    for (const auto& [name, data] : entries) {
        // This is zlib's CRC-32 over the stored bytes; because of method 0, the compressed and
        // uncompressed sizes below are both the data size.
        const uint32_t crc =
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
        // The offset is taken before the header is written, so the central record points at the
        // start of this entry's local header.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034b50);  // local file header
        Put16(out, 10);          // version needed
        Put16(out, 0);           // flags
        Put16(out, 0);           // method: stored
        Put16(out, 0);           // time
        Put16(out, 0x21);        // date: 1980-01-01
        Put32(out, crc);
        Put32(out, static_cast<uint32_t>(data.size()));  // compressed size
        Put32(out, static_cast<uint32_t>(data.size()));  // uncompressed size
        Put16(out, static_cast<uint16_t>(name.size()));
        Put16(out, 0);  // extra length
        out += name;
        out += data;

        Put32(central, 0x02014b50);  // central directory header
        Put16(central, 20);          // version made by
        Put16(central, 10);          // version needed
        Put16(central, 0);           // flags
        Put16(central, 0);           // method
        Put16(central, 0);           // time
        Put16(central, 0x21);        // date
        Put32(central, crc);
        Put32(central, static_cast<uint32_t>(data.size()));
        Put32(central, static_cast<uint32_t>(data.size()));
        Put16(central, static_cast<uint16_t>(name.size()));
        Put16(central, 0);  // extra length
        Put16(central, 0);  // comment length
        Put16(central, 0);  // disk number
        Put16(central, 0);  // internal attributes
        Put32(central, 0);  // external attributes
        Put32(central, offset);
        central += name;
    }
    // The central directory begins where the last entry's data ends; the end record must give this
    // offset and the directory's size.
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50);  // end of central directory
    Put16(out, 0);           // this disk
    Put16(out, 0);           // disk of the directory
    // The entry counts on this disk and in total are equal, because the archive has a single disk.
    Put16(out, static_cast<uint16_t>(entries.size()));
    Put16(out, static_cast<uint16_t>(entries.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);  // comment length
    return out;
}

// Some tests change the process-wide current folder, so SetUp saves it and TearDown restores it
// before the base fixture removes the root; otherwise later tests would run in a removed folder.
class ScriptZip : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        previousDir = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(previousDir);
        ServiceFixture::TearDown();
    }
    // Gives an absolute path under the test root as text, ready to be placed inside Lua string
    // literals.
    std::string P(const std::string& relative) const { return (root / relative).string(); }
    fs::path previousDir;
};

TEST_F(ScriptZip, CreateAddCloseOpenUnzipRoundTrip) {
    std::string binary;
    // 251 is prime and 31 is coprime to it, so the pattern repeats every 251 bytes; that gives
    // deflate plenty to compress across 70000 bytes.
    for (int i = 0; i < 70000; ++i)
        binary += char((i * 31) % 251);
    WriteAll(root / "src/a.txt", "alpha alpha alpha alpha");
    WriteAll(root / "src/sub/b.bin", binary);
    // An empty file checks that a zero-length entry is still created on extraction.
    WriteAll(root / "src/empty.txt", "");
    // The steps run in this order: adding a missing source returns a falsy value without spoiling
    // the archive, a handle from CreateZip refuses UnZip, and only after CloseZip can the file be
    // reopened and extracted into dest.
    const std::string code =
        "local z = YOXAPI_CreateZip('" + P("out.zip") +
        "')\n"
        "assert(type(z) == 'userdata')\n"
        "assert(YOXAPI_AddZip(z, '" +
        P("src/a.txt") +
        "', 'a.txt'))\n"
        "assert(YOXAPI_AddZip(z, '" +
        P("src/sub/b.bin") +
        "', 'sub/b.bin'))\n"
        "assert(YOXAPI_AddZip(z, '" +
        P("src/empty.txt") +
        "', 'empty.txt'))\n"
        "assert(not YOXAPI_AddZip(z, '" +
        P("src/missing.txt") +
        "', 'm.txt'))\n"
        "assert(not YOXAPI_UnZip(z))\n"  // a created archive cannot be extracted
        "assert(YOXAPI_CloseZip(z))\n"
        "local u = YOXAPI_OpenZip('" +
        P("out.zip") +
        "')\n"
        "assert(YOXAPI_SetUnzipBaseDir(u, '" +
        P("dest") +
        "'))\n"
        "assert(YOXAPI_UnZip(u))\n"
        "assert(YOXAPI_CloseZip(u))\n"
        "return true";
    const auto run = Try(code);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(ReadAll(root / "dest/a.txt"), "alpha alpha alpha alpha");
    EXPECT_EQ(ReadAll(root / "dest/sub/b.bin"), binary);
    // The empty entry must exist as a file of size 0, not be skipped.
    EXPECT_TRUE(fs::exists(root / "dest/empty.txt"));
    EXPECT_EQ(fs::file_size(root / "dest/empty.txt"), 0u);
    // Deflated: the archive is smaller than the repetitive text and binary it holds.
    EXPECT_LT(fs::file_size(root / "out.zip"), binary.size());
    // Without a name the file is stored under the path given, minus its leading "/".
    ASSERT_TRUE(Try("local z = YOXAPI_CreateZip('" + P("abs.zip") +
                    "')\n"
                    "assert(YOXAPI_AddZip(z, '" +
                    P("src/a.txt") +
                    "'))\n"
                    "YOXAPI_CloseZip(z)\n"
                    "local u = YOXAPI_OpenZip('" +
                    P("abs.zip") +
                    "')\n"
                    "YOXAPI_SetUnzipBaseDir(u, '" +
                    P("abs") +
                    "/')\n"
                    "assert(YOXAPI_UnZip(u)) YOXAPI_CloseZip(u)")
                    .ok);
    // relative_path drops the root part of the absolute source path, which gives the name that
    // AddZip stored when no name was passed.
    EXPECT_EQ(ReadAll(root / "abs" / fs::path(P("src/a.txt")).relative_path()),
              "alpha alpha alpha alpha");
}

// With no SetUnzipBaseDir call, extraction goes into the current folder, here root/here. The "d/"
// entry has no data and must become a folder.
TEST_F(ScriptZip, OpenUsesTheCurrentFolderAsBase) {
    WriteAll(root / "x.zip", StoredZip({{"hello.txt", "hi"}, {"d/", ""}}));
    fs::create_directories(root / "here");
    fs::current_path(root / "here");
    const auto run = Try("local u = YOXAPI_OpenZip('" + P("x.zip") +
                         "')\n"
                         "local ok = YOXAPI_UnZip(u) YOXAPI_CloseZip(u) return ok");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "true");
    EXPECT_EQ(ReadAll(root / "here/hello.txt"), "hi");
    EXPECT_TRUE(fs::is_directory(root / "here/d"));
}

TEST_F(ScriptZip, PasswordEncryptsEntries) {
    const std::string secret = "a secret line that must not appear in the archive";
    WriteAll(root / "s.txt", secret);
    ASSERT_TRUE(Try("local z = YOXAPI_CreateZip('" + P("p.zip") +
                    "', 'pw')\n"
                    "assert(YOXAPI_AddZip(z, '" +
                    P("s.txt") +
                    "', 's.txt'))\n"
                    "assert(YOXAPI_CloseZip(z))")
                    .ok);
    const std::string bytes = ReadAll(root / "p.zip");
    // The local header is 30 bytes, so bytes 0 to 29, including the flags at offset 6, can be read
    // safely.
    ASSERT_GE(bytes.size(), 30u);
    // These are the signature bytes of the first local header, the same 0x04034b50 that StoredZip
    // writes in little-endian order.
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\3\4"));
    // Byte 6 is the low byte of the flags field, after the 4-byte signature and the 2-byte
    // version.
    EXPECT_EQ(bytes[6] & 1, 1) << "general-purpose flag bit 0: encrypted";
    EXPECT_EQ(bytes.find("a secret line"), std::string::npos);

    // Right password: extracted. Wrong or no password: nothing written, an existing file
    // left as it was.
    WriteAll(root / "wrong/s.txt", "old");
    // The third call passes no password, so pw is nil inside the helper.
    const auto run =
        Try("local function unzip(dir, pw)\n"
            "  local u = YOXAPI_OpenZip('" +
            P("p.zip") +
            "', pw)\n"
            "  YOXAPI_SetUnzipBaseDir(u, dir)\n"
            "  local ok = YOXAPI_UnZip(u) YOXAPI_CloseZip(u) return ok\n"
            "end\n"
            "return tostring(unzip('" +
            P("right") + "', 'pw')) .. tostring(unzip('" + P("wrong") +
            "', 'nope')) .. tostring(unzip('" + P("none") + "'))");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "truefalsefalse");
    EXPECT_EQ(ReadAll(root / "right/s.txt"), secret);
    EXPECT_EQ(ReadAll(root / "wrong/s.txt"), "old");
    EXPECT_FALSE(fs::exists(root / "none/s.txt"));
    // After the failed attempts, no path anywhere under the root may contain "unzip~".
    for (const auto& e : fs::recursive_directory_iterator(root))
        EXPECT_EQ(e.path().string().find("unzip~"), std::string::npos) << e.path();

    // Without a password the entries are stored plainly (flag bit 0 clear).
    ASSERT_TRUE(Try("local z = YOXAPI_CreateZip('" + P("plain.zip") +
                    "')\n"
                    "YOXAPI_AddZip(z, '" +
                    P("s.txt") + "', 's.txt') YOXAPI_CloseZip(z)")
                    .ok);
    // The same source file without a password must leave the flag bit clear.
    EXPECT_EQ(ReadAll(root / "plain.zip")[6] & 1, 0);
}

// An archive written by Info-ZIP ("zip -P yox"): a stored and a deflated entry, both
// encrypted, with data descriptors (the check byte then comes from the entry's time).
TEST_F(ScriptZip, ReadsPasswordArchivesOfOtherTools) {
    const std::string fixture = std::string(YOX_FIXTURE_DIR) + "/zip/infozip_password.zip";
    std::string lines;
    // Rebuilds the expected contents of lines.txt in the fixture: 50 numbered lines, each ending
    // in a newline.
    for (int i = 1; i <= 50; ++i)
        lines += "line " + std::to_string(i) + " of a repetitive text file\n";
    const auto run =
        Try("local function unzip(dir, pw)\n"
            "  local u = YOXAPI_OpenZip('" +
            fixture +
            "', pw)\n"
            "  YOXAPI_SetUnzipBaseDir(u, dir)\n"
            "  local ok = YOXAPI_UnZip(u) YOXAPI_CloseZip(u) return tostring(ok)\n"
            "end\n"
            "return unzip('" +
            P("good") + "', 'yox') .. unzip('" + P("bad") + "', 'yoy')");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "truefalse");
    EXPECT_EQ(ReadAll(root / "good/hello.txt"), "Hello from Info-ZIP\n");
    EXPECT_EQ(ReadAll(root / "good/lines.txt"), lines);
    // The wrong password must leave neither entry behind, including the stored one.
    EXPECT_FALSE(fs::exists(root / "bad/hello.txt"));
    EXPECT_FALSE(fs::exists(root / "bad/lines.txt"));
}

TEST_F(ScriptZip, NamesLeavingTheBaseFolderAreRefused) {
    // Five names try to reach outside the base folder (a parent step, an absolute path, a nested
    // parent step, backslash separators and a drive letter). Two are allowed, including one with a
    // "." step.
    WriteAll(root / "evil.zip", StoredZip({{"../x", "1"},
                                           {"ok.txt", "fine"},
                                           {"/abs.txt", "2"},
                                           {"a/../../y", "3"},
                                           {"d\\..\\..\\z", "4"},
                                           {"C:/w", "5"},
                                           {"sub/./inner.txt", "inner"}}));
    fs::create_directories(root / "base");
    const auto run = Try("local u = YOXAPI_OpenZip('" + P("evil.zip") +
                         "')\n"
                         "YOXAPI_SetUnzipBaseDir(u, '" +
                         P("base") +
                         "')\n"
                         "local ok = YOXAPI_UnZip(u) YOXAPI_CloseZip(u) return ok");
    ASSERT_TRUE(run.ok) << run.error;
    // One refused entry makes UnZip return false, while the allowed entries are still written.
    EXPECT_EQ(run.value, "false");
    EXPECT_EQ(ReadAll(root / "base/ok.txt"), "fine");
    EXPECT_EQ(ReadAll(root / "base/sub/inner.txt"), "inner");
    EXPECT_FALSE(fs::exists(root / "x"));
    EXPECT_FALSE(fs::exists(root / "y"));
    EXPECT_FALSE(fs::exists(root / "z"));
    // The absolute entry is checked at the filesystem root, the place it would reach if taken
    // literally.
    EXPECT_FALSE(fs::exists("/abs.txt"));
    // Only the two safe files were written anywhere under the test root.
    int files = 0;
    // Counts every regular file under the root except the archive itself; any escaped entry would
    // raise the count above 2.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename() != "evil.zip") ++files;
    EXPECT_EQ(files, 2);

    // A link inside the base folder that points outside is not followed.
    fs::create_directories(root / "outside");
    fs::create_directories(root / "base2");
    // base2/link points to the outside folder, so the entry link/pwned.txt would end up there if
    // the link were followed.
    fs::create_directory_symlink(root / "outside", root / "base2/link");
    WriteAll(root / "link.zip", StoredZip({{"link/pwned.txt", "x"}}));
    ASSERT_TRUE(Try("local u = YOXAPI_OpenZip('" + P("link.zip") +
                    "')\n"
                    "YOXAPI_SetUnzipBaseDir(u, '" +
                    P("base2") +
                    "')\n"
                    "assert(not YOXAPI_UnZip(u)) YOXAPI_CloseZip(u)")
                    .ok);
    EXPECT_FALSE(fs::exists(root / "outside/pwned.txt"));

    // A NUL byte inside a name is refused: it neither overwrites the file named by the
    // part before it nor removes the folder named so when the write fails.
    fs::create_directories(root / "base3/empty");
    WriteAll(root / "base3/keep.txt", "old");
    // The length is given explicitly so the NUL stays in the name: "keep.txt\0x" is 8 + 1 + 1 = 10
    // bytes, and "empty\0y" is 5 + 1 + 1 = 7.
    WriteAll(root / "nul.zip", StoredZip({{std::string("keep.txt\0x", 10), "new"},
                                          {std::string("empty\0y", 7), "z"}}));
    ASSERT_TRUE(Try("local u = YOXAPI_OpenZip('" + P("nul.zip") +
                    "')\n"
                    "YOXAPI_SetUnzipBaseDir(u, '" +
                    P("base3") +
                    "')\n"
                    "assert(not YOXAPI_UnZip(u)) YOXAPI_CloseZip(u)")
                    .ok);
    EXPECT_EQ(ReadAll(root / "base3/keep.txt"), "old");
    EXPECT_TRUE(fs::is_directory(root / "base3/empty"));

    // Such names are not written into new archives either.
    WriteAll(root / "f.txt", "f");
    // AddZip with the stored name '../f.txt' returns false instead of writing the name.
    EXPECT_EQ(Value("(function() local z = YOXAPI_CreateZip('" + P("n.zip") +
                    "')\n"
                    "local r = tostring(YOXAPI_AddZip(z, '" +
                    P("f.txt") +
                    "', '../f.txt'))\n"
                    "YOXAPI_CloseZip(z) return r end)()"),
              "false");
}

TEST_F(ScriptZip, HandlesAreChecked) {
    // A missing file, a folder that does not exist and a file that is not a ZIP all give nil
    // rather than a Lua error.
    EXPECT_EQ(Value("YOXAPI_OpenZip('" + P("missing.zip") + "')"), "nil");
    EXPECT_EQ(Value("YOXAPI_CreateZip('" + P("no/such/folder/x.zip") + "')"), "nil");
    WriteAll(root / "junk.zip", "this is not a zip file");
    EXPECT_EQ(Value("YOXAPI_OpenZip('" + P("junk.zip") + "')"), "nil");
    // Closed, forged and missing handles are Lua errors.
    for (const std::string& code :
         std::vector<std::string>{"local z = YOXAPI_CreateZip('" + P("c.zip") +
                                      "') YOXAPI_CloseZip(z) YOXAPI_CloseZip(z)",
                                  "local z = YOXAPI_CreateZip('" + P("d.zip") +
                                      "') YOXAPI_CloseZip(z) "
                                      "YOXAPI_AddZip(z, 'x')",
                                  "YOXAPI_UnZip(nil)", "YOXAPI_CloseZip(io.stdout)",
                                  "YOXAPI_SetUnzipBaseDir(io.stdout, 'x')"}) {
        const auto run = Try(code);
        EXPECT_FALSE(run.ok) << code;
    }
    // Base folders longer than 259 characters are refused.
    WriteAll(root / "b.zip", StoredZip({{"b.txt", "b"}}));
    // The 260-character base is tried first; it is refused, the handle stays usable, and the
    // 259-character base is then accepted.
    EXPECT_EQ(Value("(function() local u = YOXAPI_OpenZip('" + P("b.zip") +
                    "')\n"
                    "local r = tostring(YOXAPI_SetUnzipBaseDir(u, string.rep('d', 260))) .. "
                    "tostring(YOXAPI_SetUnzipBaseDir(u, string.rep('d', 259)))\n"
                    "YOXAPI_CloseZip(u) return r end)()"),
              "falsetrue");
}

// An archive left open by a script is completed when its state closes.
TEST_F(ScriptZip, OpenArchivesCloseWithTheState) {
    WriteAll(root / "a.txt", "kept");
    ASSERT_TRUE(Try("leak = YOXAPI_CreateZip('" + P("left.zip") +
                    "')\n"
                    "YOXAPI_AddZip(leak, '" +
                    P("a.txt") + "', 'a.txt')")
                    .ok);
    // Destroying the host closes the script state without CloseZip ever being called, so the
    // archive must be completed at that point.
    host.reset();
    ASSERT_TRUE(fs::exists(root / "left.zip"));
    const std::string bytes = ReadAll(root / "left.zip");
    // These are the signature bytes of the end-of-central-directory record; finding them shows the
    // archive was completed.
    EXPECT_NE(bytes.find(std::string("PK\5\6")), std::string::npos) << "end record written";
}

}  // namespace
