// The texture manager: loading by name, the name map, removal, clones, drawing targets,
// QR images, outlines and pause/resume.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "graphics/CYOXDC.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/graphics_test_helpers.h"
#include "services/CFileSystem.h"
#include "services/YOXCoreCfg.h"

namespace fs = std::filesystem;

namespace {

class TextureMgrTest : public ::testing::Test {
protected:
    // Each test gets its own folder, named from the run's seed and the test's name; face.png sits
    // two folders deep and plain.bmp one, so bare names have to be searched for.
    void SetUp() override {
        m_root =
            fs::temp_directory_path() /
            ("yox_texmgr_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_root / "png" / "sub");
        fs::copy_file(yoxtest::FixturePath("rgba.png"), m_root / "png" / "sub" / "face.png");
        fs::copy_file(yoxtest::FixturePath("rgb24.bmp"), m_root / "png" / "plain.bmp");
        // This file starts like a PNG but holds text after the signature, so decoding it fails.
        std::ofstream(m_root / "png" / "broken.png") << "\x89PNG\r\n\x1a\nnot really";
        m_fs = std::make_unique<CFileSystem>(nullptr, m_root.string());
        m_fs->SetRoot(m_root.string());
        m_mgr = std::make_unique<CYOXTextureMgr>(m_fs.get(), &m_cfg);
        m_mgr->SetTextureKind(YOX_TEXTURE_OPENGL);
    }
    // Names with folders are opened from the working folder: give them absolute.
    std::string Path(const char* name) const { return (m_root / name).string(); }
    void TearDown() override {
        // The manager holds a raw pointer to m_fs, so it is released first.
        m_mgr.reset();
        m_fs.reset();
        fs::remove_all(m_root);
    }

    fs::path m_root;
    YOXCoreCfg m_cfg;
    std::unique_ptr<CFileSystem> m_fs;
    std::unique_ptr<CYOXTextureMgr> m_mgr;
};

constexpr uint32_t kInvalid = CYOXTextureMgr::kInvalidHandle;

TEST_F(TextureMgrTest, LoadsOncePerShortName) {
    const uint32_t h = m_mgr->LoadTexture(Path("png/sub/face.png"));
    ASSERT_NE(h, kInvalid);
    IYOXTexture* t = m_mgr->GetTexture(h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetName(), "face.png");
    EXPECT_EQ(t->GetFullName(), Path("png/sub/face.png"));
    EXPECT_EQ(t->GetWidth(), 3);
    EXPECT_EQ(t->GetTextureWidth(), 4);
    // The 3 pixel wide image is allocated 4 wide, so index 4 + 2 is row 1, column 2.
    EXPECT_EQ(t->GetTextureObject()->GetPixels()[4 + 2], YOXMakeColor(10, 20, 30, 128));
    // The bare name and the full name reach the same entry.
    EXPECT_EQ(m_mgr->LoadTexture("face.png"), h);
    EXPECT_EQ(m_mgr->LoadTexture(Path("png/sub/face.png")), h);
    EXPECT_EQ(m_mgr->FindTexture("face.png"), t);
    EXPECT_EQ(m_mgr->GetCount(), 1);
    // A bare name is found under the resource root; upper case still finds the file.
    EXPECT_NE(m_mgr->LoadTexture("Plain.BMP"), kInvalid);
    EXPECT_EQ(m_mgr->GetCount(), 2);
}

TEST_F(TextureMgrTest, UnreadableFilesGiveNothing) {
    EXPECT_EQ(m_mgr->LoadTexture("missing.png"), kInvalid);
    EXPECT_EQ(m_mgr->LoadTexture(Path("png/missing.png")), kInvalid);
    EXPECT_EQ(m_mgr->LoadTexture("broken.png"), kInvalid);
    // A missing file, a broken file and an empty name all give kInvalid and leave no entry.
    EXPECT_EQ(m_mgr->LoadTexture(""), kInvalid);
    EXPECT_EQ(m_mgr->GetCount(), 0);
    EXPECT_EQ(m_mgr->FindTexture("broken.png"), nullptr);
    // Neither 0 nor kInvalid names an entry.
    EXPECT_EQ(m_mgr->GetTexture(0), nullptr);
    EXPECT_EQ(m_mgr->GetTexture(kInvalid), nullptr);
}

TEST_F(TextureMgrTest, RemoveForgetsEveryNameAndTheHandle) {
    const uint32_t h = m_mgr->LoadTexture(Path("png/sub/face.png"));
    // Removing by the short name also drops the full name and invalidates the handle; a second
    // removal finds nothing.
    ASSERT_TRUE(m_mgr->RemoveTexture("face.png"));
    EXPECT_EQ(m_mgr->GetTexture(h), nullptr);
    EXPECT_EQ(m_mgr->FindTexture(Path("png/sub/face.png")), nullptr);
    EXPECT_FALSE(m_mgr->RemoveTexture("face.png"));
    // Loading again makes a new entry with a new handle.
    const uint32_t again = m_mgr->LoadTexture(Path("png/sub/face.png"));
    ASSERT_NE(again, kInvalid);
    EXPECT_NE(again, h);
    EXPECT_EQ(m_mgr->GetCount(), 1);
}

TEST_F(TextureMgrTest, CloneTextureRegistersOrReturnsTheExisting) {
    const uint32_t h = m_mgr->LoadTexture("plain.bmp");
    // Left 1, right 3, top 0, bottom 1: columns 1 and 2 of row 0, width 2.
    const YOXRect part(1, 3, 0, 1);
    const uint32_t c = m_mgr->CloneTexture(h, "part", &part);
    ASSERT_NE(c, kInvalid);
    IYOXTexture* clone = m_mgr->GetTexture(c);
    EXPECT_EQ(clone->GetWidth(), 2);
    EXPECT_EQ(clone->GetTextureObject()->GetPixels()[0], YOXMakeColor(0, 255, 0));
    // A name already in use returns the existing clone; the rectangle passed is ignored.
    EXPECT_EQ(m_mgr->CloneTexture(h, "part", nullptr), c);
    const uint32_t whole = m_mgr->CloneTexture(h, "whole", nullptr);
    EXPECT_EQ(m_mgr->GetTexture(whole)->GetWidth(), 4);  // the allocated area
    // An unknown source handle gives kInvalid.
    EXPECT_EQ(m_mgr->CloneTexture(0x7777, "x", nullptr), kInvalid);
}

TEST_F(TextureMgrTest, TargetTextureDrawsIntoItsPixels) {
    // A size of 5 is allocated as 8.
    const uint32_t h = m_mgr->CreateTargetTexture("target", 5);
    IYOXTexture* t = m_mgr->GetTexture(h);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->GetDC(), nullptr);
    EXPECT_EQ(t->GetTextureWidth(), 8);
    t->GetDC()->FillRect({1, 3, 2, 4}, YOXMakeColor(9, 8, 7));
    const YOXColor* p = t->GetTextureObject()->GetPixels();
    // The fill covers columns 1 to 2 and rows 2 to 3, right and bottom excluded, so (1, 2) and (2,
    // 3) are set and (3, 3) stays zero.
    EXPECT_EQ(p[2 * 8 + 1], YOXMakeColor(9, 8, 7));
    EXPECT_EQ(p[3 * 8 + 2], YOXMakeColor(9, 8, 7));
    EXPECT_EQ(p[3 * 8 + 3], 0u);
    // An existing name returns the first handle; the new size is not applied.
    EXPECT_EQ(m_mgr->CreateTargetTexture("target", 9), h);
    EXPECT_EQ(m_mgr->CreateTargetTexture("bad", 0), kInvalid);
}

TEST_F(TextureMgrTest, QRImageHasFinderPatternsAndMargin) {
    // "yox" needs a version 1 code: 21 modules, so 27 module widths of 5 pixels in 135.
    const uint32_t h = m_mgr->GenerateQRImage("qr", "yox", 135);
    ASSERT_NE(h, kInvalid);
    IYOXTexture* t = m_mgr->GetTexture(h);
    const int stride = t->GetTextureWidth();
    const YOXColor* p = t->GetTextureObject()->GetPixels();
    auto module = [&](int row, int col) {  // colour at the centre of a module
        // Three margin modules of 5 pixels come first and +2 reaches the module's middle, so
        // module (0, 0) is read at pixel (17, 17).
        return p[(static_cast<size_t>((row + 3) * 5 + 2)) * stride + (col + 3) * 5 + 2];
    };
    const YOXColor black = YOXMakeColor(0, 0, 0, 255);
    // Finder pattern: dark ring, light ring, dark 3 x 3 core; in three corners.
    for (const auto& [r0, c0] : {std::pair{0, 0}, std::pair{0, 14}, std::pair{14, 0}}) {
        EXPECT_EQ(module(r0, c0), black);
        EXPECT_EQ(module(r0 + 6, c0 + 6), black);
        // Light modules are left as 0, fully transparent.
        EXPECT_EQ(module(r0 + 1, c0 + 1), 0u);
        EXPECT_EQ(module(r0 + 3, c0 + 3), black);
    }
    // The three-module margin stays blank.
    for (int i = 0; i < 135; ++i) {
        EXPECT_EQ(p[i], 0u);                       // top rows
        // Column 14 is the last pixel of the 15 pixel left margin.
        EXPECT_EQ(p[i * stride + 14], 0u);         // left columns
        EXPECT_EQ(p[(134 - 2) * stride + i], 0u);  // bottom rows
    }
    // Too small for one pixel per module: nothing is made.
    EXPECT_EQ(m_mgr->GenerateQRImage("small", "yox", 26), kInvalid);
    EXPECT_EQ(m_mgr->FindTexture("small"), nullptr);
    EXPECT_NE(m_mgr->GenerateQRImage("tiny", "yox", 27), kInvalid);
    // A new code under the same name replaces the old.
    const uint32_t again = m_mgr->GenerateQRImage("qr", "another text", 135);
    EXPECT_NE(again, h);
    // Replacing the code also invalidates the old handle.
    EXPECT_EQ(m_mgr->GetTexture(h), nullptr);
}

TEST_F(TextureMgrTest, TextureAddFrameThickensTheSilhouette) {
    // A single opaque red pixel at (3, 3) of an 8 x 8 texture.
    std::vector<YOXColor> px(64, 0);
    px[3 * 8 + 3] = YOXMakeColor(200, 0, 0, 255);
    auto obj = m_mgr->CreateTextureObject(px.data(), 8, 8, 8, false);
    m_mgr->Register(std::make_unique<IYOXTexture>(*m_mgr, std::move(obj)), "dot");
    // Adds a frame of thickness 2 to the texture registered as "dot".
    ASSERT_TRUE(m_mgr->TextureAddFrame("dot", 2));
    const YOXColor* p = m_mgr->FindTexture("dot")->GetTextureObject()->GetPixels();
    const YOXColor red = YOXMakeColor(255, 0, 0, 255);
    for (const auto& [x, y] :
         {std::pair{3, 3}, std::pair{5, 3}, std::pair{1, 3}, std::pair{3, 5}, std::pair{3, 1},
          std::pair{5, 5}, std::pair{1, 1}, std::pair{5, 1}, std::pair{1, 5}})
        EXPECT_EQ(p[y * 8 + x], red) << x << "," << y;
    // The direct neighbours (4, 3) and (3, 4) stay clear.
    EXPECT_EQ(p[3 * 8 + 4], 0u);
    EXPECT_EQ(p[4 * 8 + 3], 0u);
    EXPECT_FALSE(m_mgr->TextureAddFrame("missing.png", 1));
}

TEST_F(TextureMgrTest, PauseDropsEntriesWithoutPixels) {
    const uint32_t kept = m_mgr->LoadTexture("plain.bmp");
    const uint32_t released = m_mgr->LoadTexture(Path("png/sub/face.png"));
    // Drops the CPU copy of the face texture only.
    m_mgr->GetTexture(released)->ReleasePixels();
    // After the release the entry whose pixels were dropped is gone, while the one that kept its
    // pixels survives, and survives the restore too.
    m_mgr->ReleaseAllGL();
    EXPECT_NE(m_mgr->GetTexture(kept), nullptr);
    EXPECT_EQ(m_mgr->GetTexture(released), nullptr);
    m_mgr->RestoreAllGL();
    EXPECT_NE(m_mgr->GetTexture(kept), nullptr);
    // Next use reads the file again.
    const uint32_t reloaded = m_mgr->LoadTexture("face.png");
    ASSERT_NE(reloaded, kInvalid);
    EXPECT_NE(reloaded, released);
    EXPECT_NE(m_mgr->GetTexture(reloaded)->GetTextureObject()->GetPixels(), nullptr);
}

TEST_F(TextureMgrTest, ImageKindAndNoKind) {
    m_mgr->SetTextureKind(YOX_TEXTURE_IMAGE);
    IYOXTexture* t = m_mgr->GetTexture(m_mgr->LoadTexture("plain.bmp"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetTextureObject()->IsGLTexture(), 0);
    // The image kind has no padding, so the width stays 3 instead of 4.
    EXPECT_EQ(t->GetTextureWidth(), 3);
    m_mgr->SetTextureKind(YOX_TEXTURE_NONE);
    // With no kind set, loading refuses.
    EXPECT_EQ(m_mgr->LoadTexture(Path("png/sub/face.png")), kInvalid);
}

TEST_F(TextureMgrTest, UserCountIsOnlyACounter) {
    IYOXTexture* t = m_mgr->GetTexture(m_mgr->LoadTexture("plain.bmp"));
    // Increment and Decrement return the new count; going below zero neither removes the entry nor
    // stops FindTexture from finding it.
    EXPECT_EQ(t->Increment(), 1);
    EXPECT_EQ(t->Decrement(), 0);
    EXPECT_EQ(t->Decrement(), -1);
    EXPECT_EQ(m_mgr->FindTexture("plain.bmp"), t);
}

}  // namespace
