// The picture family and sprites without drawing: stored forms byte by byte, designs
// kept as bytes before the classes existed, messages, placement and texture resolution.
#include <gtest/gtest.h>

#include <cmath>

#include "common/CYOXMessage.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXWin32DC.h"
#include "graphics/Sprite.h"
#include "render/CRenderObject_Pitcture.h"
#include "render/CYOXRenderRegistry.h"
#include "render/CYOXStoredRender.h"
#include "render/picture_helpers.h"
#include "render/test_context.h"
#include "render/test_render_class.h"
#include "services/YOXCoreCfg.h"

using yoxtest::SpriteBytes;

namespace {

// Saves ro into a fresh message and copies the buffer out, so tests can compare the stored form
// with expected bytes.
std::vector<uint8_t> Stored(IRender& ro) {
    CYOXMessage msg;
    ro.SerialObject(msg);
    return std::vector<uint8_t>(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
}

// Reads record through a new object the registry makes for type; returns null when the type is
// unknown or SerialObject reports failure.
std::unique_ptr<IRender> Load(const char* type, const Bytes& record) {
    CYOXMessage in;
    in.LoadBytes(record.data(), int(record.size()));
    std::unique_ptr<IRender> ro = CYOXRenderRegistry::Get().CreateForLoad(type);
    if (!ro || !ro->SerialObject(in)) return nullptr;
    return ro;
}

class PictureTest : public ContextTest {
protected:
    // Textures the tests add are of image kind, and the clock reads m_now, so a test moves time by
    // changing the field.
    void SetUp() override {
        ContextTest::SetUp();
        ctx->GetTextureMgr().SetTextureKind(YOX_TEXTURE_IMAGE);
        ctx->GetClock().SetSource([this] { return m_now; });
    }
    // Clock value at the start; the retry test steps it by 9999 and then by 1 to cross the
    // ten-second limit.
    uint64_t m_now = 1000;
};

// Moves the stored sprite fields off their SpriteBytes defaults, so a field read into the wrong
// place shows up in the checks.
SpriteBytes SomeSprite() {
    SpriteBytes s;
    s.file = "ui.png";
    s.rect[0] = 1, s.rect[1] = 33, s.rect[2] = 2, s.rect[3] = 18;
    s.align = 0;
    s.colour[0] = 200, s.colour[3] = 128;
    s.hotX = -3, s.hotY = 4;
    s.scaleX = 2.5f, s.scaleY = 0.5f, s.angle = 1.25f;
    s.byWindow = true;
    s.offsetX = 7, s.offsetY = -8;
    s.image = "btn", s.clone = "ui_copy.png";
    s.frameWidth = 1;
    s.frameColour[1] = 9;
    s.scaleType = 3;
    s.replace[0] = 10, s.replace[1] = 20, s.replace[2] = 30, s.replace[3] = 40;
    s.release = true;
    return s;
}

TEST_F(PictureTest, PictureStoredFormBothWays) {
    const SpriteBytes s = SomeSprite();
    Bytes payload;
    // After the nested sprite come seven ints that the checks below read as IsClip 0, the clip's
    // left, right, top and bottom 1 to 4, IsClipByParent 1 and SetWindowSize 1.
    payload.append(s.Nested()).i32(0).i32(1).i32(2).i32(3).i32(4).i32(1).i32(1);
    Bytes record =
        Bytes().nested(CommonFieldBytes(15, 1, 1, "bg", LayoutBytes{}, 2, -1, -1).append(payload));
    std::unique_ptr<IRender> ro = Load("Picture", record);
    ASSERT_NE(ro, nullptr);
    auto* pic = dynamic_cast<CRenderObject_Pitcture*>(ro.get());
    ASSERT_NE(pic, nullptr) << "loads as the real class";
    EXPECT_EQ(pic->IsClip, 0);
    EXPECT_EQ(pic->Clip.left, 1);
    EXPECT_EQ(pic->Clip.right, 2);
    EXPECT_EQ(pic->Clip.top, 3);
    EXPECT_EQ(pic->Clip.bottom, 4);
    EXPECT_EQ(pic->IsClipByParent, 1);
    EXPECT_EQ(pic->SetWindowSize, 1);
    const Sprite& sp = pic->sprite;
    EXPECT_EQ(sp.file, "ui.png");
    EXPECT_EQ(sp.Rect, (YOXRect{1, 33, 2, 18}));
    EXPECT_EQ(sp.nAlign, 0);
    // colour[0] = 200 and colour[3] = 128 become red and alpha, while green and blue keep their
    // default 255.
    EXPECT_EQ(sp.color, (YOXRenderColor{200, 255, 255, 128}));
    EXPECT_EQ(sp.hotX, -3);
    EXPECT_FLOAT_EQ(sp.fScaleX, 2.5f);
    EXPECT_FLOAT_EQ(sp.fRadia, 1.25f);
    EXPECT_TRUE(sp.IsScaleByWnd);
    EXPECT_EQ(sp.Offset.y, -8);
    EXPECT_EQ(sp.ImageName, "btn");
    EXPECT_EQ(sp.clone, "ui_copy.png");
    EXPECT_EQ(sp.framecolor, (YOXRenderColor{255, 9, 255, 255}));
    EXPECT_EQ(sp.ScaleType, 3);
    EXPECT_EQ(sp.replacecolor, (YOXRenderColor{10, 20, 30, 40}));
    EXPECT_TRUE(sp.IsReleasePixels);
    // Saving the loaded object must give back the record byte for byte.
    EXPECT_EQ(Stored(*ro), record.vec());

    // A new picture stores its defaults.
    CRenderObject_Pitcture fresh;
    SpriteBytes defaults;
    // The layout fills the window.
    LayoutBytes fill;
    fill.sides[2] = ALIGNED_RIGHT;
    fill.sides[3] = ALIGNED_BOTTOM;
    Bytes expect = Bytes().nested(CommonFieldBytes(15, 1, 1, "", fill, 0, -1, -1)
                                      .append(defaults.Nested())
                                      .i32(1)
                                      .i32(0)
                                      .i32(0)
                                      .i32(0)
                                      .i32(0)
                                      .i32(0)
                                      .i32(0));
    // After the default sprite, the fresh picture stores IsClip 1 and zeros for the clip rectangle
    // and both flags.
    EXPECT_EQ(Stored(fresh), expect.vec());
}

TEST_F(PictureTest, PictureFrameAndPictureMixStoredForms) {
    Bytes frame = CommonFieldBytes(15, 1, 0, "f", LayoutBytes{}, 0, -1, -1);
    // The mask bytes 11, 22, 33, 44 are alpha, red, blue, green, hence {22, 44, 33, 11} in the
    // red, green, blue, alpha check below; then come type 2 and the rect 0, 30, 0, 9.
    frame.str("frame.png").u8(11).u8(22).u8(33).u8(44).i32(2).i32(0).i32(30).i32(0).i32(9);
    frame.i32(1).str("panel");
    Bytes record = Bytes().nested(frame);
    std::unique_ptr<IRender> ro = Load("PictureFrame", record);
    auto* pf = dynamic_cast<CRenderObject_PictureFrame*>(ro.get());
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(pf->file, "frame.png");
    EXPECT_EQ(pf->mask, (YOXRenderColor{22, 44, 33, 11}));  // alpha, red, blue, green
    EXPECT_EQ(pf->type, 2);
    EXPECT_EQ(pf->Rect, (YOXRect{0, 30, 0, 9}));
    EXPECT_EQ(pf->IsDrawFrameOnly, 1);
    EXPECT_EQ(pf->name, "panel");
    EXPECT_EQ(Stored(*ro), record.vec());

    SpriteBytes pic = SomeSprite(), mask, brush;
    mask.file = "mask.png";
    brush.file = "brush.png";
    brush.withReplace = true;
    Bytes mix = CommonFieldBytes(15, 1, 1, "m", LayoutBytes{}, 0, -1, -1);
    // The values 5 to 8 are the clip, left to bottom, which is why Clip.bottom reads 8.
    mix.append(pic.Nested()).i32(1).i32(5).i32(6).i32(7).i32(8).i32(0);
    // The mask and brush sprites follow, then the brush hot point 3, 4 and brush mode 9.
    mix.append(mask.Nested()).append(brush.Nested()).i32(3).i32(4).i32(9);
    // These colour bytes come back as {1, 2, 3, 4} in red, green, blue, alpha order, unlike the
    // frame's reordered mask.
    mix.u8(1).u8(2).u8(3).u8(4);
    record = Bytes().nested(mix);
    ro = Load("PictureMix", record);
    auto* pm = dynamic_cast<CRenderObject_PitctureMix*>(ro.get());
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->mask.file, "mask.png");
    EXPECT_EQ(pm->brush.file, "brush.png");
    EXPECT_EQ(pm->BrushHotPos, (YOXPoint{3, 4}));
    EXPECT_EQ(pm->nBrushMode, 9);
    EXPECT_EQ(pm->color, (YOXRenderColor{1, 2, 3, 4}));
    EXPECT_EQ(pm->Clip.bottom, 8);
    EXPECT_EQ(Stored(*ro), record.vec());
}

// A design saved while these classes were kept as bytes loads them as the real classes
// and saves the same bytes.
TEST_F(PictureTest, KeptBytesBecomeRealClassesAndSaveTheSame) {
    SpriteBytes s;
    s.file = "bg.png";
    Bytes picture = CommonFieldBytes(15, 1, 1, "bg", LayoutBytes{}, 0, -1, -1)
                        .append(s.Nested())
                        .i32(1)
                        .i32(0)
                        .i32(0)
                        .i32(0)
                        .i32(0)
                        .i32(0)
                        .i32(0);
    Bytes record = Bytes().nested(picture);
    // Kept by a stand-in first (as before the class existed) ...
    CYOXStoredRender standIn("Picture");
    // A generic stored render that keeps the raw bytes reads the record first, and saving it must
    // reproduce the record exactly.
    CYOXMessage in;
    in.LoadBytes(record.data(), int(record.size()));
    ASSERT_TRUE(standIn.SerialObject(in));
    const std::vector<uint8_t> kept = Stored(standIn);
    EXPECT_EQ(kept, record.vec());
    // ... and now the registry builds the class, which writes them back unchanged.
    std::unique_ptr<IRender> ro = Load("Picture", Bytes().raw(kept.data(), kept.size()));
    ASSERT_NE(dynamic_cast<CRenderObject_Pitcture*>(ro.get()), nullptr);
    EXPECT_EQ(Stored(*ro), kept);
    EXPECT_NE(IRender::CreateRender("PictureMix"), nullptr);
    EXPECT_NE(IRender::CreateRender("PictureFrame"), nullptr);
}

TEST_F(PictureTest, OlderSpritesLoadWithoutColourReplacement) {
    SpriteBytes old = SomeSprite();
    // Serial must accept this shorter message and fill the two missing fields itself.
    old.withReplace = false;
    Sprite sp;
    // Preset to 9s, so the check shows that Serial overwrites the colour with {1, 2, 3, 4} even
    // when it is not stored.
    sp.replacecolor = {9, 9, 9, 9};
    CYOXMessage in;
    const Bytes b = old.Nested();
    in.LoadBytes(b.data(), int(b.size()));
    ASSERT_TRUE(sp.Serial(in));
    EXPECT_EQ(sp.ScaleType, 3);
    EXPECT_EQ(sp.replacecolor, (YOXRenderColor{1, 2, 3, 4}));
    EXPECT_FALSE(sp.HasReplaceColor());
    EXPECT_FALSE(sp.IsReleasePixels);
}

TEST_F(PictureTest, ZoomMultipliesTheScales) {
    CRenderObject_Pitcture pic;
    CYOXWindow* w = NewWindow("w");
    // Two OnZoom messages carrying 2 leave the scales at 4, so each zoom multiplies the current
    // scale rather than replacing it.
    for (int i = 0; i < 2; ++i) {
        CYOXMessage msg;
        float f = 2.0f;
        msg.SerialFloat(f);
        pic.ProcMessage(w, "OnZoom", msg, nullptr);
    }
    EXPECT_FLOAT_EQ(pic.sprite.fScaleX, 4.0f);
    EXPECT_FLOAT_EQ(pic.sprite.fScaleY, 4.0f);
    // A mix keeps the zoom in fZoom and also applies it to its picture sprite's scale.
    CRenderObject_PitctureMix mix;
    CYOXMessage msg;
    float f = 3.0f;
    msg.SerialFloat(f);
    mix.ProcMessage(w, "OnZoom", msg, nullptr);
    EXPECT_FLOAT_EQ(mix.fZoom, 3.0f);
    EXPECT_FLOAT_EQ(mix.picture.fScaleY, 3.0f);
    w->Delete();
}

TEST_F(PictureTest, SetWindowSizeTakesTheImageSize) {
    ASSERT_NE(yoxtest::AddTexture("big.png", 64, 32, std::vector<YOXColor>(64 * 32, kYOXWhite)),
              CYOXTextureMgr::kInvalidHandle);
    CYOXWindow* w = NewWindow("w");
    w->SetWidth(10);
    w->SetHeight(10);
    auto pic = std::make_unique<CRenderObject_Pitcture>();
    pic->SetWindowSize = 1;
    pic->sprite.SetFile("big.png");
    // Keeps a raw pointer before the window takes ownership of the render.
    CRenderObject_Pitcture* p = pic.get();
    ASSERT_TRUE(w->AddRender(std::move(pic)));
    p->Render(nullptr, w->GetRect());  // without a drawing context nothing happens
    EXPECT_EQ(w->GetWidth(), 10);
    CYOXWin32DC dc;
    ASSERT_EQ(dc.Init(16, 16, nullptr), 1);
    // With a drawing context and SetWindowSize 1, rendering resizes the owning window from 10 x 10
    // to the texture's 64 x 32.
    p->Render(&dc, w->GetRect());
    EXPECT_EQ(w->GetWidth(), 64);
    EXPECT_EQ(w->GetHeight(), 32);
    w->Delete();
}

TEST_F(PictureTest, SpriteWithoutImageNameShowsTheWholeTextureAndNamesIt) {
    yoxtest::AddTexture("whole.png", 6, 4, std::vector<YOXColor>(24, kYOXWhite));
    Sprite sp;
    sp.SetFile("whole.png");
    YOXRect src;
    // With no ImageName the source is the whole 6 x 4 texture, and the sprite names its image
    // after the file, adding an image of that name to the file's image set.
    sp.GetSourceRect(src);
    EXPECT_EQ(src, (YOXRect{0, 6, 0, 4}));
    EXPECT_EQ(sp.ImageName, "whole.png");
    _Image* image = ctx->GetImageSetMgr().FindImage("whole.png", "whole.png", false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->rect, (YOXRect{0, 6, 0, 4}));

    // A named image of the file's set gives its rectangle.
    ctx->GetImageSetMgr().FindImageSet("whole.png")->AddImage("part", {1, 3, 0, 2});
    Sprite named;
    named.SetFile("whole.png");
    // An ImageName found in the file's set replaces the whole-texture rectangle with that image's
    // rectangle.
    named.ImageName = "part";
    named.GetSourceRect(src);
    EXPECT_EQ(src, (YOXRect{1, 3, 0, 2}));
}

TEST_F(PictureTest, TargetRectPlacement) {
    yoxtest::AddTexture("wide.png", 100, 50, std::vector<YOXColor>(5000, kYOXWhite));
    struct Case {
        const char* what;
        bool byWindow;
        int scaleType, align;
        float sx, sy;
        YOXRect window, expect;
    };
    // Worked on the 100 x 50 texture: by area takes the larger of 200 / 100 = 2 and 200 / 50 = 4,
    // giving 400 x 200; by width scales by 50 / 100 to 50 x 25; by height scales by 100 / 50 to
    // 200 x 100; bottom centre in 120 x 80 puts left at (120 - 100) / 2 = 10 and top at 80 - 50 =
    // 30.
    const Case cases[] = {
        {"by area covers the window",
         true,
         SPRITE_SCALE_BY_AREA,
         0,
         1,
         1,
         {0, 200, 0, 200},
         {0, 400, 0, 200}},
        {"by all", true, SPRITE_SCALE_BY_ALL, 0, 1, 1, {10, 40, 5, 25}, {10, 40, 5, 25}},
        {"by width", true, SPRITE_SCALE_BY_WIDTH, 0, 1, 1, {0, 50, 0, 100}, {0, 50, 0, 25}},
        {"by height", true, SPRITE_SCALE_BY_HEIGHT, 0, 1, 1, {0, 50, 0, 100}, {0, 200, 0, 100}},
        {"bottom centre",
         false,
         0,
         SPRITE_ALIGN_BOTTOMCENTER,
         1,
         1,
         {0, 120, 0, 80},
         {10, 110, 30, 80}},
        {"centre", false, 0, SPRITE_ALIGN_CENTER, 1, 1, {0, 120, 0, 80}, {10, 110, 15, 65}},
        {"top centre", false, 0, SPRITE_ALIGN_TOPCENTER, 1, 1, {0, 120, 0, 80}, {10, 110, 0, 50}},
        {"scaled top left", false, 0, SPRITE_ALIGN_TOPLEFT, 0.5f, 2, {5, 6, 7, 8}, {5, 55, 7, 107}},
    };
    // Centre puts the top at (80 - 50) / 2 = 15; scales 0.5 and 2 make the image 50 x 100, placed
    // from the window's top-left corner 5, 7.
    for (const Case& c : cases) {
        Sprite sp;
        sp.SetFile("wide.png");
        sp.IsScaleByWnd = c.byWindow;
        sp.ScaleType = c.scaleType;
        sp.nAlign = c.align;
        sp.fScaleX = c.sx;
        sp.fScaleY = c.sy;
        YOXRect out;
        sp.ComputeTargetRect(c.window, out);
        EXPECT_EQ(out, c.expect) << c.what;
    }
    Sprite offset;
    offset.SetFile("wide.png");
    offset.nAlign = SPRITE_ALIGN_TOPLEFT;
    // The offset moves the top-left placement to 10 + 3 = 13 and 10 - 2 = 8, keeping the unscaled
    // 100 x 50 size.
    offset.Offset = {3, -2};
    YOXRect out;
    offset.ComputeTargetRect({10, 20, 10, 20}, out);
    EXPECT_EQ(out, (YOXRect{13, 113, 8, 58}));
}

TEST_F(PictureTest, AMissingFileIsNotRetriedForTenSeconds) {
    Sprite sp;
    sp.SetFile("late.png");
    // The first failed lookup stamps the time, and the file is not looked up again for 10000 clock
    // units.
    EXPECT_EQ(sp.Resolve(), -1);
    yoxtest::AddTexture("late.png", 2, 2, std::vector<YOXColor>(4, kYOXWhite));
    m_now += 9999;
    EXPECT_EQ(sp.Resolve(), -1) << "too early";
    m_now += 1;
    // At exactly 10000 units after the miss the lookup runs again and finds the texture added in
    // the meantime.
    EXPECT_NE(sp.Resolve(), -1);
}

// The replace colour changes the shared texture's pixels once: pixels that another user
// of the texture puts back are left alone on later draws.
TEST_F(PictureTest, ColourReplacementHappensOnce) {
    // The key colour has alpha 200, and the replace colour matches its red, green and blue at
    // alpha 255.
    const YOXColor key = YOXMakeColor(10, 20, 30, 200);
    yoxtest::AddTexture("keyed.png", 2, 1, {key, kYOXWhite});
    Sprite sp;
    sp.SetFile("keyed.png");
    sp.replacecolor = {10, 20, 30, 255};
    ASSERT_TRUE(sp.HasReplaceColor());
    CYOXWin32DC dc;
    ASSERT_EQ(dc.Init(8, 8, nullptr), 1);
    sp.Draw(&dc, {0, 8, 0, 8});
    IYOXTexture* t = sp.GetTexture();
    ASSERT_NE(t, nullptr);
    uint32_t* pixels = t->PeekTextureObject()->GetPixels();
    EXPECT_EQ(pixels[0], YOXMakeColor(255, 255, 255, 200)) << "white, alpha kept";
    // Writing the key back by hand plays another user of the shared texture; the next draw with
    // the same replace colour must leave it alone.
    pixels[0] = key;
    sp.Draw(&dc, {0, 8, 0, 8});
    EXPECT_EQ(pixels[0], key);
    // A new colour is applied (once) again.
    sp.replacecolor = {255, 255, 255, 255};
    sp.Draw(&dc, {0, 8, 0, 8});
    EXPECT_EQ(pixels[1], YOXMakeColor(255, 255, 255, 255));
}

TEST(PictureFrameCut, ChoosesByTheSizes) {
    struct Case {
        int type;
        YOXRect S, W;
        int cut;
    };
    // For type 0, a source as tall as the window or taller (30 against 20 or 30) gives H3, and a
    // shorter source gives 3X3, or V3 when the source and window widths match (30 and 30). Types 1
    // and 2 give H3 and V3 in the cases shown, whatever the sizes.
    const Case cases[] = {
        {0, {0, 30, 0, 30}, {0, 100, 0, 20}, FRAME_CUT_H3},  // taller than the window
        {0, {0, 30, 0, 30}, {0, 100, 0, 30}, FRAME_CUT_H3},
        {0, {0, 30, 0, 9}, {0, 100, 0, 20}, FRAME_CUT_3X3},
        {0, {0, 30, 0, 9}, {0, 30, 0, 20}, FRAME_CUT_V3},
        {1, {0, 30, 0, 9}, {0, 100, 0, 100}, FRAME_CUT_H3},
        {2, {0, 30, 0, 90}, {0, 100, 0, 10}, FRAME_CUT_V3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRenderObject_PictureFrame::ChooseCut(c.type, c.S, c.W), c.cut)
            << c.type << " " << c.S.Width() << "x" << c.S.Height();
}

TEST_F(PictureTest, BrushPaintsOnlyWhileAButtonIsHeld) {
    yoxtest::AddTexture("canvas.png", 4, 4, std::vector<YOXColor>(16, YOXMakeColor(0, 0, 0)));
    yoxtest::AddTexture("maskall.png", 4, 4, std::vector<YOXColor>(16, kYOXWhite));
    yoxtest::AddTexture("dot.png", 1, 1, {YOXMakeColor(255, 0, 0)});
    CYOXWindow* w = NewWindow("w");
    w->SetWidth(4);
    w->SetHeight(4);
    auto owned = std::make_unique<CRenderObject_PitctureMix>();
    CRenderObject_PitctureMix* mix = owned.get();
    mix->picture.SetFile("canvas.png");
    mix->picture.nAlign = SPRITE_ALIGN_TOPLEFT;
    mix->mask.SetFile("maskall.png");
    mix->brush.SetFile("dot.png");
    ASSERT_TRUE(w->AddRender(std::move(owned)));
    // Sends a brush message with x and y as two ints, in the same coordinates as the window rect.
    auto brush = [&](const char* name, int x, int y) {
        CYOXMessage msg;
        msg.SerialInt(x);
        msg.SerialInt(y);
        mix->ProcMessage(w, name, msg, nullptr);
    };
    const YOXRect r = w->GetRect();
    brush("OnBeginBrush", r.left + 0, r.top + 1);
    brush("OnBrush", r.left + 3, r.top + 1);
    // Resolve loads the canvas texture, so its pixels can be read straight from the texture
    // object.
    ASSERT_NE(mix->picture.Resolve(), -1);
    uint32_t* px = mix->picture.GetTexture()->PeekTextureObject()->GetPixels();
    // Neither the begin nor the move paints while IsClickDown is not set.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(px[i], YOXMakeColor(0, 0, 0)) << "no button: " << i;

    ctx->GetCfg().SetBool("IsClickDown", nullptr, true);
    brush("OnBrush", r.left + 3, r.top + 1);
    // With IsClickDown set, the move to (3, 1) paints the whole row y = 1, which is indexes 4 to 7
    // of the 4 x 4 canvas for x 0 to 3; rows 0 and 2 stay black.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(px[4 + x], YOXMakeColor(255, 0, 0)) << x;
    EXPECT_EQ(px[0], YOXMakeColor(0, 0, 0));
    EXPECT_EQ(px[8], YOXMakeColor(0, 0, 0));
    w->Delete();
}

}  // namespace

namespace {

// DrawAt centres the image on the point, scales it, and draws nothing of 1 pixel or less.
TEST_F(PictureTest, DrawAtCentresOnThePoint) {
    yoxtest::AddTexture("dot4.png", 4, 4, std::vector<YOXColor>(16, YOXMakeColor(255, 0, 0)));
    CYOXWin32DC dc;
    ASSERT_EQ(dc.Init(32, 32, nullptr), 1);
    dc.BeginScene();
    dc.Clear();
    dc.FillRect({0, 32, 0, 32}, kYOXWhite);
    dc.SetBlendMode(BM_REPLACE);
    Sprite sp;
    sp.SetFile("dot4.png");
    // At scale 1 the 4 x 4 image centred on (10, 10) covers 8 to 11, so (11, 11) is red and (12,
    // 12) stays white.
    sp.DrawAt(&dc, 10, 10, 0, {0, 32, 0, 32}, 1, 1);
    // At scale 2 the image is 8 x 8 centred on (24, 24), covering 20 to 27.
    sp.DrawAt(&dc, 24, 24, 0, {0, 32, 0, 32}, 2, 2);
    sp.DrawAt(&dc, 24, 5, 0, {0, 32, 0, 32}, 0.25f, 0.25f);  // 1 x 1: nothing
    dc.EndScene();
    const uint32_t* px = dc.GetPixelBuffer();
    auto at = [&](int x, int y) { return px[y * 32 + x]; };
    int red = 0;
    for (int i = 0; i < 32 * 32; ++i)
        red += px[i] == YOXMakeColor(255, 0, 0) ? 1 : 0;
    // 16 + 64 counts the 4 x 4 and 8 x 8 squares, with nothing from the quarter-scale draw.
    EXPECT_EQ(red, 16 + 64);
    EXPECT_EQ(at(8, 8), YOXMakeColor(255, 0, 0));
    EXPECT_EQ(at(11, 11), YOXMakeColor(255, 0, 0));
    EXPECT_EQ(at(12, 12), kYOXWhite);
    EXPECT_EQ(at(20, 20), YOXMakeColor(255, 0, 0));
    EXPECT_EQ(at(27, 27), YOXMakeColor(255, 0, 0));
    EXPECT_EQ(at(24, 5), kYOXWhite);
}

}  // namespace
