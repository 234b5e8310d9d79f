// The global texture functions of scripts, on the fixture picture (3 x 2: red, green,
// blue / white, black, (10, 20, 30, 128)).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphics/CYOXTextureMgr.h"
#include "graphics/YOXColor.h"
#include "script/bind_service_helpers.h"

namespace {

namespace fs = std::filesystem;
using svctest::ServiceFixture;

class ScriptTextures : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // Copies the fixture picture to png/face.png under the test root, and the scripts load it
        // by the bare name 'face.png'; each test starts from this unmodified copy, so edits in one
        // test never reach another.
        fs::create_directories(root / "png");
        fs::copy_file(std::string(YOX_FIXTURE_DIR) + "/images/rgba.png", root / "png/face.png");
    }
    // Packed colours are spliced into Lua source as their decimal text, so the scripts receive the
    // same integer that YOXMakeColor produced.
    static std::string N(YOXColor c) { return std::to_string(c); }
    // GetTexturePixelColor returns several values or none, so the call is wrapped in a table: four
    // channels join as "r g b a" (for example "255 0 0 255"), and an empty result becomes 'none'.
    std::string Pixel(const std::string& name, int x, int y) {
        return Value("(function() local t = {GetTexturePixelColor('" + name + "', " +
                     std::to_string(x) + ", " + std::to_string(y) +
                     ")} return #t == 0 and 'none' or table.concat(t, ' ') end)()");
    }
};

TEST_F(ScriptTextures, LoadReadAndCount) {
    EXPECT_EQ(Value("YOXAPI_PreloadImageFile('face.png')"), "true");
    EXPECT_NE(context->GetTextureMgr().FindTexture("face.png"), nullptr);
    EXPECT_EQ(Value("YOXAPI_PreloadImageFile('missing.png')"), "false");
    EXPECT_EQ(Pixel("face.png", 0, 0), "255 0 0 255");
    EXPECT_EQ(Pixel("face.png", 2, 1), "10 20 30 128");
    // Coordinates past either edge of the 3 x 2 picture return no values rather than raising an
    // error, and so does an unknown texture.
    EXPECT_EQ(Pixel("face.png", 100, 100), "none");
    EXPECT_EQ(Pixel("face.png", -1, 0), "none");
    EXPECT_EQ(Pixel("missing.png", 0, 0), "none");
    // Only the top-left pixel is pure opaque red, so the count is 1.
    EXPECT_EQ(Value("SumTextureColor('face.png', " + N(YOXMakeColor(255, 0, 0)) + ")"), "1");
    // A missing texture gives 4294967295 rather than a count, so it cannot be mistaken for zero
    // matches.
    EXPECT_EQ(Value("SumTextureColor('missing.png', 0)"), "4294967295");
    // Leaving out the y coordinate is a script error, not an empty answer.
    EXPECT_FALSE(Try("GetTexturePixelColor('face.png', 0)").ok);
}

TEST_F(ScriptTextures, ReplaceCloneFrameRemove) {
    const std::string red = N(YOXMakeColor(255, 0, 0)), blue = N(YOXMakeColor(0, 0, 255));
    // The result is the number of pixels changed: only (0, 0) was red.
    EXPECT_EQ(Value("ReplaceTextureColor('face.png', " + red + ", " + blue + ")"), "1");
    EXPECT_EQ(Pixel("face.png", 0, 0), "0 0 255 255");
    // Two blue pixels now exist: the original one at (2, 0) and the replaced one at (0, 0).
    EXPECT_EQ(Value("SumTextureColor('face.png', " + blue + ")"), "2");
    // With replaceAlpha the alpha of `to` is taken as well.
    EXPECT_EQ(Value("ReplaceTextureColor('face.png', " + N(YOXMakeColor(10, 20, 30)) + ", " +
                    N(YOXMakeColor(1, 2, 3, 4)) + ", true)"),
              "1");
    EXPECT_EQ(Pixel("face.png", 2, 1), "1 2 3 4");
    // A missing texture gives nil here, which differs from the count returned by the colour
    // counting call.
    EXPECT_EQ(Value("ReplaceTextureColor('missing.png', 0, 0)"), "nil");

    EXPECT_EQ(Value("CloneTexture('face.png', 'copy')"), "true");
    // The clone has its own name and keeps the source's pixels, such as the green at (1, 0).
    EXPECT_EQ(Pixel("copy", 1, 0), "0 255 0 255");
    EXPECT_EQ(Value("CloneTexture('missing.png', 'copy2')"), "nil");

    EXPECT_EQ(Value("TextureAddFrame('copy', 0, 0, 0, 1)"), "true");
    EXPECT_EQ(Value("TextureAddFrame('missing.png', 0, 0, 0, 1)"), "nil");

    // The first removal returns true and the manager no longer finds the name; removing it again
    // returns false, not an error.
    EXPECT_EQ(Value("RemoveTexture('copy')"), "true");
    EXPECT_EQ(context->GetTextureMgr().FindTexture("copy"), nullptr);
    EXPECT_EQ(Value("RemoveTexture('copy')"), "false");
}

}  // namespace
