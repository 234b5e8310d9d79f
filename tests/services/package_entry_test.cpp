// Entry lookup and reading entries of an open package.
#include <gtest/gtest.h>

#include <string>

#include "services/CYOXPackage.h"
#include "services/CYOXPackageFile.h"
#include "services/fs_test_helpers.h"

namespace {

// The build counter is 1. EXPECT rather than ASSERT lets a failed open still return a closed
// package, which the caller's checks then report.
CYOXPackage OpenFrom(const std::vector<fstest::Entry>& entries) {
    CYOXPackage package;
    EXPECT_TRUE(package.OpenPackageBytes(fstest::MakePackage(entries, 1), "mem"));
    return package;
}

std::string ContentOf(const CYOXPackage& package, std::string_view name) {
    auto file = package.OpenEntry(name);
    if (!file) return "<none>";
    std::string out(static_cast<size_t>(file->GetSize()), '\0');
    if (!out.empty()) file->Read(out.data(), static_cast<int>(out.size()));
    return out;
}

// A request matches an entry whose name equals it, or ends with it directly after a '/' or '\'
// separator; the first match in directory order wins and case counts.
TEST(PackageEntry, NameMatchingRule) {
    CYOXPackage package = OpenFrom({
        {"x/a/b.png", "xab"},
        {"b.png", "b"},
        {"ab.png", "ab"},
        {"d\\c.lua", "dc"},
        {"Up.TXT", "up"},
        {"q/r.ui", "qr1"},
        {"p/q/r.ui", "qr2"},
    });
    struct Case {
        const char* request;
        const char* content;  // "<none>" when nothing matches
    };
    // "q/r.ui" gets qr1 because that entry comes before "p/q/r.ui", which also ends with
    // "/q/r.ui". "png" fails because the byte before "png" in each name is '.', not a separator.
    const Case cases[] = {
        {"b.png", "xab"},       // first matching entry in directory order
        {"a/b.png", "xab"},     // a trailing part of the path
        {"x/a/b.png", "xab"},   // the whole name
        {"ab.png", "ab"},       // "ab.png" is not "b.png" preceded by a separator
        {"/b.png", "<none>"},   // "x/a/b.png" does not end with a separator + "/b.png"
        {"c.lua", "dc"},        // "\" before the ending counts as a separator
        {"d/c.lua", "<none>"},  // separators are not equated
        {"d\\c.lua", "dc"},    {"up.txt", "<none>"},  // case-sensitive
        {"Up.TXT", "up"},      {"q/r.ui", "qr1"},    {"p/q/r.ui", "qr2"},
        {"png", "<none>"},     {"", "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContentOf(package, c.request), c.content) << "request " << c.request;
        // HasEntry must agree with OpenEntry on every request.
        EXPECT_EQ(package.HasEntry(c.request), std::string(c.content) != "<none>")
            << "request " << c.request;
    }
}

// Twelve alternating one-byte reads go past both sizes, 8 and 10, so the extra reads must return 0
// and leave each Tell at its own entry size.
TEST(PackageEntry, TwoEntriesReadAlternatelyKeepTheirOwnPositions) {
    CYOXPackage package = OpenFrom({{"one.txt", "ABCDEFGH"}, {"two.txt", "abcdefghij"}});
    auto one = package.OpenEntry("one.txt");
    auto two = package.OpenEntry("two.txt");
    ASSERT_TRUE(one && two);
    std::string gotOne, gotTwo;
    char c;
    for (int i = 0; i < 12; ++i) {
        if (one->Read(&c, 1) == 1) gotOne += c;
        if (two->Read(&c, 1) == 1) gotTwo += c;
    }
    EXPECT_EQ(gotOne, "ABCDEFGH");
    EXPECT_EQ(gotTwo, "abcdefghij");
    EXPECT_EQ(one->Tell(), 8);
    EXPECT_EQ(two->Tell(), 10);
}

// Entry "b" follows "a" directly in the data, so a 16-byte read of "a" must stop at 3 bytes rather
// than run into "456789". The zeroed buffer lets std::string(buffer) stop after the three bytes.
TEST(PackageEntry, ReadStopsAtTheEntryEnd) {
    CYOXPackage package = OpenFrom({{"a", "123"}, {"b", "456789"}});
    auto a = package.OpenEntry("a");
    ASSERT_TRUE(a);
    char buffer[16] = {};
    EXPECT_EQ(a->Read(buffer, sizeof(buffer)), 3);
    EXPECT_EQ(std::string(buffer), "123");
    EXPECT_EQ(a->Read(buffer, sizeof(buffer)), 0);
    EXPECT_EQ(a->Tell(), 3);
}

// The 10-byte "pad" entry puts "e" at a nonzero package offset, so positions here are measured
// from the start of "e". After each seek, one byte is read, which advances the position before the
// next step.
TEST(PackageEntry, SeekIsRelativeToTheEntry) {
    CYOXPackage package = OpenFrom({{"pad", "0123456789"}, {"e", "abcdef"}});
    auto e = package.OpenEntry("e");
    ASSERT_TRUE(e);
    struct Step {
        int64_t offset;
        int origin;
        int result;
        int64_t position;  // after the step
        char next;         // byte read at that position, 0 for none
    };
    // Trace of -2 from END: 6 - 2 = 4, byte 'e'. Refused seeks (negative target such as 10 - 20,
    // or origin 3) return 0 and keep the position at 10.
    const Step steps[] = {
        {2, YOX_SEEK_SET, 1, 2, 'c'},                               // read advances to 3
        {1, YOX_SEEK_CUR, 1, 4, 'e'},                               // 3 + 1, read advances to 5
        {-2, YOX_SEEK_END, 1, 4, 'e'}, {0, YOX_SEEK_END, 1, 6, 0},  // at the end: nothing to read
        {10, YOX_SEEK_SET, 1, 10, 0},  // past the end: allowed, reads nothing
        {-1, YOX_SEEK_SET, 0, 10, 0},  // before the start: refused, position kept
        {-20, YOX_SEEK_CUR, 0, 10, 0}, {0, 3, 0, 10, 0},  // unknown origin
        {0, YOX_SEEK_SET, 1, 0, 'a'},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(e->Seek(s.offset, s.origin), s.result) << s.offset << "/" << s.origin;
        EXPECT_EQ(e->Tell(), s.position) << s.offset << "/" << s.origin;
        char c = 0;
        int got = e->Read(&c, 1);
        EXPECT_EQ(got, s.next ? 1 : 0);
        if (s.next) {
            EXPECT_EQ(c, s.next);
        }
    }
    // SetPos(5) places the position on the last byte, 'f'.
    e->SetPos(5);
    char c = 0;
    EXPECT_EQ(e->Read(&c, 1), 1);
    EXPECT_EQ(c, 'f');
    EXPECT_EQ(e->Write("x", 1), 0);  // packages are read-only
}

// The 3000 entries spread over seven directories: file i lives in dir(i % 7), so 1676 % 7 = 3 puts
// it in dir3 only. "file5.dat" matches both "dir5/file5.dat" and the later "late/file5.dat", and
// the earlier one wins.
TEST(PackageEntry, ManyEntriesAreFoundByNameAndFirstDuplicateWins) {
    std::vector<fstest::Entry> entries;
    for (int i = 0; i < 3000; ++i) {
        entries.push_back({"dir" + std::to_string(i % 7) + "/file" + std::to_string(i) + ".dat",
                           std::to_string(i)});
    }
    entries.push_back({"late/file5.dat", "late"});
    CYOXPackage package = OpenFrom(entries);
    EXPECT_EQ(ContentOf(package, "file2999.dat"), "2999");
    EXPECT_EQ(ContentOf(package, "dir3/file1676.dat"), "1676");
    EXPECT_EQ(ContentOf(package, "dir4/file1676.dat"), "<none>");
    EXPECT_EQ(ContentOf(package, "file5.dat"), "5");
    EXPECT_EQ(ContentOf(package, "late/file5.dat"), "late");
}

TEST(PackageEntry, AddAndRemoveEntries) {
    CYOXPackage package = OpenFrom({{"x/a.txt", "1"}, {"y/a.txt", "2"}, {"b.txt", "3"}});
    // Removes "x/a.txt" only; "y/a.txt" keeps its relative place and becomes the first entry, and
    // then the match for "a.txt".
    EXPECT_TRUE(package.RemoveEntry("a.txt"));  // the first match only
    ASSERT_EQ(package.GetEntries().size(), 2u);
    EXPECT_EQ(package.GetEntries()[0].name, "y/a.txt");
    EXPECT_EQ(ContentOf(package, "a.txt"), "2");
    EXPECT_FALSE(package.RemoveEntry("zzz"));
    package.AddEntry("new.txt");
    EXPECT_TRUE(package.HasEntry("new.txt"));
    EXPECT_EQ(package.GetEntries().back().name, "new.txt");
    EXPECT_TRUE(package.HasEntry("b.txt"));
}

// OpenEntryAt selects by directory index, bypassing name matching, so the second "a.txt" is
// reachable; index 2 is past the end and gives null.
TEST(PackageEntry, OpenByPlaceAndClear) {
    CYOXPackage package = OpenFrom({{"d/a.txt", "first"}, {"e/a.txt", "second"}});
    auto second = package.OpenEntryAt(1);  // reachable although its name matches later
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetSize(), 6);
    EXPECT_EQ(package.OpenEntryAt(2), nullptr);
    package.ClearEntries();
    EXPECT_TRUE(package.GetEntries().empty());
    EXPECT_FALSE(package.HasEntry("a.txt"));
    EXPECT_EQ(package.OpenEntryAt(0), nullptr);
}

}  // namespace
