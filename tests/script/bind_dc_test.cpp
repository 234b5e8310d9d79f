// The drawing context as scripts see it: drawing on the current context, sizes and
// contexts that are no longer current.

#include <gtest/gtest.h>

#include <string>

#include "common/YOXCore.h"
#include "graphics/CYOXWin32DC.h"
#include "script/bind_helpers.h"

namespace {

using bindtest::BindFixture;

// Each test gets a 16x12 context cleared to zero and made current, so a script's YOXAPI_GetDC
// reaches this dc and the test can read its pixels directly.
class BindDC : public BindFixture {
protected:
    void SetUp() override {
        BindFixture::SetUp();
        ASSERT_EQ(dc.Init(16, 12, nullptr), 1);
        dc.FillRect(YOXRect(0, 16, 0, 12), 0, 0, 0, 0);
        // The context that was current before is kept so TearDown can restore it before the base
        // fixture tears down, which is the reverse of SetUp.
        previous = YOXCore_SetCurrentDC(&dc);
    }
    void TearDown() override {
        YOXCore_SetCurrentDC(previous);
        BindFixture::TearDown();
    }
    // Pixels are stored row by row, width pixels per row; for example (1, 2) on the 16-wide
    // context is index 2 * 16 + 1 = 33.
    YOXColor Pixel(int x, int y) { return dc.GetPixelBuffer()[y * dc.GetWidth() + x]; }

    CYOXWin32DC dc;
    CYOXDC* previous = nullptr;
};

TEST_F(BindDC, DrawsOnTheCurrentContext) {
    Run("dc = YOXAPI_GetDC()");
    EXPECT_EQ(Eval("tolua.type(dc)"), "CYOXDC");
    const YOXColor red = YOXMakeColor(255, 0, 0, 255);
    Run("dc:SetBlendMode(BM_REPLACE)");
    // A horizontal line of length 3 starting at x = 1 covers x = 1..3; the checks at x = 3 and x =
    // 4 pin down both ends.
    Run("dc:DrawHLine(YOXPoint(1, 2), 3, " + std::to_string(red) + ")");
    EXPECT_EQ(Pixel(1, 2), red);
    EXPECT_EQ(Pixel(3, 2), red);
    EXPECT_EQ(Pixel(4, 2), 0u);
    Run("dc:DrawVLine(YOXPoint(10, 0), 2, 0xFF00FF00)");
    EXPECT_EQ(Pixel(10, 1), 0xFF00FF00u);
    Run("dc:FillRect(YOXRect:new_local(12, 8, 14, 10), 0xFFFF0000)");
    EXPECT_EQ(Pixel(13, 9), 0xFFFF0000u);
    // SetBlendMode answers the mode it replaces, which here is the BM_REPLACE set above.
    EXPECT_EQ(Eval("dc:SetBlendMode(BM_BLEND)"), std::to_string(BM_REPLACE));
    Run("dc:Resize(32, 20)");
    EXPECT_EQ(dc.GetWidth(), 32);
    // Sizes out of range raise a Lua error and leave the context at its last accepted width of 32.
    const std::string e = Error("dc:Resize(100000, 20)");
    EXPECT_NE(e.find("error in function 'Resize': width 100000 out of range"), std::string::npos)
        << e;
    EXPECT_NE(Error("dc:Resize(20, 0)").find("height 0 out of range"), std::string::npos);
    EXPECT_EQ(dc.GetWidth(), 32);
    EXPECT_NE(Error("dc:DrawRect(5, 1)").find("error in function 'DrawRect'"), std::string::npos);
}

// A script can keep its dc handle after the context stops being current; GetDC then answers nil,
// and drawing through the old handle raises an error.
TEST_F(BindDC, AContextThatIsNoLongerCurrentIsAnError) {
    Run("dc = YOXAPI_GetDC()");
    YOXCore_SetCurrentDC(nullptr);
    EXPECT_EQ(Eval("YOXAPI_GetDC()"), "nil");
    EXPECT_NE(Error("dc:DrawLine(YOXPoint(0, 0), YOXPoint(3, 3), 1)").find("no longer the current"),
              std::string::npos);
}

}  // namespace
