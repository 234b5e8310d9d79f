// Damaged and truncated packages fail cleanly: false, no entries, debug text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/YOXDebug.h"
#include "services/CFileSystem.h"
#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"
#include "services/CYOXPackageState.h"
#include "services/fs_test_helpers.h"

namespace {

using fstest::Bytes;

// Two entries: "a.txt" (5 bytes at 16) and "b.txt" (3 bytes at 21); directory at 24,
// first record at 24 (lengths at 24 and 28, name at 32, offset at 38, size at 42),
// second record at 46.
Bytes Valid() {
    return fstest::MakePackage({{"a.txt", "hello"}, {"b.txt", "abc"}}, 4);
}

// Writes value little-endian into bytes[at..at+3]: byte i gets bits 8i to 8i+7, so 0x12345678
// becomes 78 56 34 12. The caller must keep at + 4 within the buffer.
void SetU32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Each case pairs a label, printed with any failing expectation, with a mutation applied to a
// fresh copy of Valid().
struct DamageCase {
    const char* what;
    std::function<void(Bytes&)> damage;
};

// Offset 6 holds the directory offset and offset 10 the entry count; each record stores its name
// length twice, so most cases set both copies. For the overflow case, 0xFFFFFFF0 + 0x20 is
// 0x100000010, which wraps to 16 in 32 bits and would look in range if added in 32-bit arithmetic.
const DamageCase kCases[] = {
    {"empty file", [](Bytes& b) { b.clear(); }},
    {"one byte", [](Bytes& b) { b.resize(1); }},
    {"header cut at 15 bytes", [](Bytes& b) { b.resize(15); }},
    {"directory offset beyond the file", [](Bytes& b) { SetU32(b, 6, b.size() + 1); }},
    {"directory offset 0xFFFFFFFF", [](Bytes& b) { SetU32(b, 6, 0xFFFFFFFF); }},
    {"directory offset inside the header", [](Bytes& b) { SetU32(b, 6, 3); }},
    {"entry count 0xFFFFFFFF", [](Bytes& b) { SetU32(b, 10, 0xFFFFFFFF); }},
    {"entry count one too many", [](Bytes& b) { SetU32(b, 10, 3); }},
    {"entry count 1000", [](Bytes& b) { SetU32(b, 10, 1000); }},
    {"name length -1", [](Bytes& b) { SetU32(b, 24, 0xFFFFFFFF), SetU32(b, 28, 0xFFFFFFFF); }},
    {"name length 0", [](Bytes& b) { SetU32(b, 24, 0), SetU32(b, 28, 0); }},
    {"name length huge", [](Bytes& b) { SetU32(b, 24, 0x7FFFFFFF), SetU32(b, 28, 0x7FFFFFFF); }},
    {"name length past the file", [](Bytes& b) { SetU32(b, 46, 60), SetU32(b, 50, 60); }},
    {"name lengths differ", [](Bytes& b) { SetU32(b, 28, 5); }},
    {"entry data beyond the end", [](Bytes& b) { SetU32(b, 42, 1000); }},
    {"entry offset beyond the end", [](Bytes& b) { SetU32(b, 38, b.size()); }},
    {"offset + size overflow 32 bits",
     [](Bytes& b) { SetU32(b, 38, 0xFFFFFFF0), SetU32(b, 42, 0x20); }},
    {"directory cut in the last record", [](Bytes& b) { b.pop_back(); }},
    {"directory cut in a name", [](Bytes& b) { b.resize(49); }},
};

// Installs a debug sink that appends to text and restores the previous sink on destruction.
// Declared before the package in each loop pass, so it outlives the package and also catches
// anything the package emits while being destroyed.
class CaptureDebug {
public:
    CaptureDebug() {
        m_previous = yox::SetDebugSink([this](std::string_view t) { text += t; });
    }
    ~CaptureDebug() { yox::SetDebugSink(m_previous); }
    std::string text;

private:
    yox::DebugSink m_previous;
};

TEST(PackageDamage, ValidBaseOpens) {
    // The damage offsets above refer to this layout.
    Bytes bytes = Valid();
    // 24 = 16-byte header + 5 + 3 data bytes; each record is 22 = two 4-byte lengths + 6 name
    // bytes ("a.txt" and its NUL) + 4-byte offset + 4-byte size.
    ASSERT_EQ(bytes.size(), 24u + 22u + 22u);
    CYOXPackage package;
    ASSERT_TRUE(package.OpenPackageBytes(bytes, "valid"));
    EXPECT_EQ(package.GetEntries().size(), 2u);
}

// Every case must leave the package closed and empty, refuse lookups, and report the same error
// text both through GetLastError and through the debug sink.
TEST(PackageDamage, EveryDamageFailsCleanly) {
    for (const DamageCase& c : kCases) {
        Bytes bytes = Valid();
        c.damage(bytes);
        CaptureDebug debug;
        CYOXPackage package;
        EXPECT_FALSE(package.OpenPackageBytes(bytes, "broken")) << c.what;
        EXPECT_FALSE(package.IsOpen()) << c.what;
        EXPECT_TRUE(package.GetEntries().empty()) << c.what;
        EXPECT_EQ(package.OpenEntry("a.txt"), nullptr) << c.what;
        EXPECT_NE(package.GetLastError().find("package broken:"), std::string::npos) << c.what;
        EXPECT_NE(debug.text.find(package.GetLastError()), std::string::npos) << c.what;
    }
}

// On disk the broken package still yields a package object from GetPackage, but with no entries,
// so resource lookups through the file system find nothing and the trace names the bad field.
TEST(PackageDamage, DamagedPackageFromDiskGivesNoResource) {
    fstest::TempDir root;
    Bytes bytes = Valid();
    SetU32(bytes, 10, 0xFFFFFFFF);
    fstest::WriteBytes(root / "Default.YOX", bytes);
    CYOXPackageState state;
    CFileSystem fs(&state, root.path());
    fs.SetRoot(root.path());
    std::string trace;
    fs.SetTrace([&](std::string_view t) { trace += std::string(t) + "\n"; });
    CYOXPackage* package = fs.GetPackage("Default");
    ASSERT_NE(package, nullptr);
    EXPECT_TRUE(package->GetEntries().empty());
    EXPECT_EQ(fs.OpenResource("a.txt", false), nullptr);
    EXPECT_NE(trace.find("entry count"), std::string::npos) << trace;
}

// The sixth name byte is the terminator; with it overwritten, the name is still the first five
// bytes, so the stored length, not a NUL search, decides where the name ends.
TEST(PackageDamage, NameWithoutTerminatorKeepsItsBytes) {
    Bytes bytes = Valid();
    bytes[32 + 5] = 'x';  // the NUL of "a.txt"
    CYOXPackage package;
    ASSERT_TRUE(package.OpenPackageBytes(bytes, "lenient"));
    EXPECT_EQ(package.GetEntries()[0].name, "a.txt");
}

}  // namespace
