// Image sets: the ".set" file byte by byte in both directions, damaged files, the name
// list and the per-context manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/CIArchive.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/graphics_test_helpers.h"
#include "render/test_bytes.h"
#include "services/CFileSystem.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary directory, named from gtest's random seed and the test's name,
// with a CFileSystem rooted there.
class ImageSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root =
            fs::temp_directory_path() /
            ("yox_imageset_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_root);
        // File names given to Save and Load are taken relative to m_root, as Write and Read also
        // assume.
        m_fs = std::make_unique<CFileSystem>(nullptr, m_root.string());
        m_fs->SetRoot(m_root.string());
    }
    void TearDown() override {
        // The file system goes first, so it is gone before its root directory is deleted.
        m_fs.reset();
        fs::remove_all(m_root);
    }
    // Writes raw bytes past CFileSystem, so a load reads exactly what the test built.
    void Write(const char* name, const Bytes& b) {
        std::ofstream out(m_root / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    std::vector<uint8_t> Read(const char* name) {
        return yoxtest::ReadFile((m_root / name).string());
    }

    fs::path m_root;
    std::unique_ptr<CFileSystem> m_fs;
};

// picture, stored name list, count, then (name, left, right, top, bottom) per image.
Bytes SetBytes(const char* picture, const char* list,
               std::vector<std::pair<const char*, YOXRect>> images) {
    // Bytes::str writes two 32-bit length words, then the characters and one more byte: "a" takes
    // 4 + 4 + 2 = 10, as the size check below bears out.
    Bytes b;
    // The image count is a signed 32-bit value, written after both strings.
    b.str(picture).str(list).i32(int32_t(images.size()));
    for (auto& [name, r] : images)
        b.str(name).i32(r.left).i32(r.right).i32(r.top).i32(r.bottom);
    return b;
}

TEST_F(ImageSetTest, SavesTheStoredFormByteForByte) {
    CYOXImageSet set;
    set.SetPicture("ui.png");
    set.AddImage("a", {0, 10, 0, 20});
    set.AddImage("bb", {10, 42, 5, 37});
    ASSERT_TRUE(set.Save("ui.png.set", m_fs.get()));
    const Bytes expect =
        SetBytes("ui.png", "|a|bb|", {{"a", {0, 10, 0, 20}}, {"bb", {10, 42, 5, 37}}});
    // Save writes the name list as |name|name|, with a separator before and after each name.
    EXPECT_EQ(Read("ui.png.set"), expect.vec());
    // Exactly: picture 4+4+7, list 4+4+7, count 4, images (4+4+2+16) + (4+4+3+16).
    EXPECT_EQ(expect.size(), 15u + 15u + 4u + 26u + 27u);
}

TEST_F(ImageSetTest, LoadsAHandMadeFileAndRebuildsTheNameList) {
    // The stored name list is ignored: the loader rebuilds it from the images.
    Write("hand.set", SetBytes("atlas.png", "stale|list",
                               {{"a", {0, 10, 0, 20}}, {"b", {10, 30, 0, 8}}, {"", {1, 2, 3, 4}}}));
    CYOXImageSet set;
    ASSERT_TRUE(set.Load("hand.set", m_fs.get()));
    EXPECT_STREQ(set.GetPicture(), "atlas.png");
    // Each name is followed by '|' after one leading '|', so the empty third name ends the list
    // with '||'.
    EXPECT_EQ(set.GetNameList(), "|a|b||");
    auto list = set.GetImageList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->name, "a");
    EXPECT_EQ(list[0]->rect, (YOXRect{0, 10, 0, 20}));
    EXPECT_EQ(list[1]->rect, (YOXRect{10, 30, 0, 8}));
    EXPECT_EQ(list[2]->rect, (YOXRect{1, 2, 3, 4}));
    // Lookup by name gives a pointer to the stored rect, or null for a name not in the set.
    ASSERT_NE(set.GetImageRect("b"), nullptr);
    EXPECT_EQ(*set.GetImageRect("b"), (YOXRect{10, 30, 0, 8}));
    EXPECT_EQ(set.GetImageRect("c"), nullptr);
    // And writes the same images back, with the rebuilt list.
    ASSERT_TRUE(set.Save("again.set", m_fs.get()));
    EXPECT_EQ(Read("again.set"),
              SetBytes("atlas.png", "|a|b||",
                       {{"a", {0, 10, 0, 20}}, {"b", {10, 30, 0, 8}}, {"", {1, 2, 3, 4}}})
                  .vec());
}

TEST_F(ImageSetTest, SaveAndLoadKeepOrderAndRects) {
    CYOXImageSet set;
    set.SetPicture("p.png");
    set.AddImage("a", {0, 10, 0, 20});
    set.AddImage("b", {3, 4, 5, 6});
    ASSERT_TRUE(set.Save("p.png.set", m_fs.get()));
    CYOXImageSet back;
    ASSERT_TRUE(back.Load("p.png.set", m_fs.get()));
    EXPECT_EQ(back.GetNameList(), "|a|b|");
    auto list = back.GetImageList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->rect, (YOXRect{0, 10, 0, 20}));
    EXPECT_EQ(list[1]->name, "b");
    EXPECT_EQ(list[1]->rect, (YOXRect{3, 4, 5, 6}));
}

TEST(ImageSet, AddReplaceRemoveAndNameList) {
    CYOXImageSet set;
    set.AddImage("a", {0, 1, 0, 1});
    set.AddImage("b", {0, 2, 0, 2});
    // Adding a name already present returns that same entry with its rect replaced, not a second
    // entry.
    _Image* again = set.AddImage("a", {5, 6, 7, 8});
    EXPECT_EQ(again->rect, (YOXRect{5, 6, 7, 8}));
    auto list = set.GetImageList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], again);  // order kept, only the rect changed
    EXPECT_EQ(set.GetNameList(), "|a|b|");
    // Removal reports whether the name was present; the second call finds nothing.
    EXPECT_TRUE(set.RemoveImage("a"));
    EXPECT_FALSE(set.RemoveImage("a"));
    EXPECT_EQ(set.GetImageCount(), 1);
    EXPECT_EQ(set.GetImageRect("a"), nullptr);
    EXPECT_EQ(set.GetNameList(), "|a|b|");  // until the next load
    set.SetPicture("");
    EXPECT_STREQ(set.GetPicture(), "");
    set.SetPicture("x.png");
    // An empty name is ignored, so it does not clear a picture already set.
    set.SetPicture("");
    EXPECT_STREQ(set.GetPicture(), "x.png");
    set.Clear();
    EXPECT_EQ(set.GetImageCount(), 0);
    EXPECT_EQ(set.GetImageRect("b"), nullptr);
}

TEST_F(ImageSetTest, DamagedFilesLeaveTheSetEmpty) {
    // Only the last case uses this valid file, cut 3 bytes short so the final rect's bottom field
    // is incomplete.
    const Bytes good = SetBytes("p.png", "|", {{"a", {0, 1, 0, 1}}, {"b", {0, 2, 0, 2}}});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty file", Bytes()});
    cases.push_back({"count beyond the file", Bytes().str("p.png").str("|").i32(1000000)});
    cases.push_back({"huge count", Bytes().str("p.png").str("|").i32(0x7FFFFFFF)});
    cases.push_back({"negative count", Bytes().str("p.png").str("|").i32(-1)});
    // Both length words are near INT32_MAX with one byte behind them; the load must fail rather
    // than read past that byte.
    cases.push_back({"huge string", Bytes().i32(0x7FFFFFF0).i32(0x7FFFFFF0).u8('x')});
    cases.push_back({"negative string", Bytes().i32(-5).i32(-5)});
    // A name length of 400 with only 2 bytes behind it.
    cases.push_back({"image name too long",
                     Bytes().str("p.png").str("|").i32(1).i32(400).i32(400).raw("ab", 2)});
    Bytes cut;
    cut.raw(good.data(), good.size() - 3);
    cases.push_back({"last rect cut short", cut});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("bad.set", c.bytes);
        CYOXImageSet set;
        // An image added beforehand shows that a failed load also clears what the set held.
        set.AddImage("old", {0, 1, 0, 1});
        EXPECT_FALSE(set.Load("bad.set", m_fs.get()));
        EXPECT_EQ(set.GetImageCount(), 0);
        EXPECT_EQ(set.GetImageRect("old"), nullptr);
    }
    // A file that does not exist fails the same way and leaves the set empty.
    CYOXImageSet missing;
    EXPECT_FALSE(missing.Load("nothing.set", m_fs.get()));
    EXPECT_EQ(missing.GetImageCount(), 0);
}

TEST_F(ImageSetTest, ManagerLoadsOnceAndRegistersMissingFiles) {
    Write("ui.png.set", SetBytes("ui.png", "|", {{"btn", {0, 32, 0, 16}}}));
    // The manager reads "<picture>.set" through the given file system, keyed by the picture name.
    CYOXImageSetMgr mgr(m_fs.get());
    EXPECT_EQ(mgr.FindImageSet("ui.png"), nullptr);
    EXPECT_STREQ(mgr.GetImageNameList("ui.png"), "");
    // With load false nothing is read from disk, so the set stays unknown.
    EXPECT_EQ(mgr.FindImage("ui.png", "btn", false), nullptr);
    _Image* btn = mgr.FindImage("ui.png", "btn", true);
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->rect, (YOXRect{0, 32, 0, 16}));
    EXPECT_STREQ(mgr.GetImageNameList("ui.png"), "|btn|");
    // A second load returns the set already held, not a new one.
    EXPECT_EQ(mgr.LoadImageSet("ui.png", true), mgr.FindImageSet("ui.png"));
    EXPECT_EQ(mgr.FindImage("ui.png", "nope", true), nullptr);

    // A missing file gives an empty set, registered so the file is not tried again.
    CYOXImageSet* none = mgr.LoadImageSet("none.png", true);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none->GetPicture(), "none.png");
    EXPECT_EQ(none->GetImageCount(), 0);
    Write("none.png.set", SetBytes("none.png", "|", {{"late", {0, 1, 0, 1}}}));
    // The file exists now, but the registered empty set is reused, so "late" is not found.
    EXPECT_EQ(mgr.FindImage("none.png", "late", true), nullptr);
    // Only ui.png and none.png are held; the failed lookup for "nope" added nothing.
    EXPECT_EQ(mgr.GetCount(), 2);

    EXPECT_TRUE(mgr.RemoveImageSet("none.png"));
    EXPECT_FALSE(mgr.RemoveImageSet("none.png"));
    // After removal, a lookup with load true reads the file written above.
    EXPECT_NE(mgr.FindImage("none.png", "late", true), nullptr);  // loaded anew
    // Not from file: an empty set named after the picture.
    CYOXImageSet* fresh = mgr.LoadImageSet("fresh.png", false);
    EXPECT_EQ(fresh->GetImageCount(), 0);
    EXPECT_STREQ(fresh->GetPicture(), "fresh.png");
}

}  // namespace
