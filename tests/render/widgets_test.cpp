// Scroll bars, the progress bar, frames and links: registration, stored forms (byte by
// byte), property paths, input sequences and the messages they send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "graphics/CYOXTextureMgr.h"
#include "property/CYOXEditHook.h"
#include "render/CRenderObject_Frame.h"
#include "render/CRenderObject_ScrollBar.h"
#include "render/CYOXRenderRegistry.h"
#include "render/picture_helpers.h"
#include "render/test_bytes.h"
#include "render/test_context.h"
#include "render/widget_test_helpers.h"
#include "services/CYOXTimerSystem.h"

namespace {

using yoxtest::SpriteBytes;

using yoxtest::Filling;
using yoxtest::Load;
using yoxtest::Stored;

// Lists the attribute table's paths, leaving out those that start with group + ":Base" or group +
// ":LayoutRect", so only the class's own properties remain; rfind(prefix, 0) == 0 is a prefix
// test, and an object with no table gives an empty list.
std::vector<std::string> OwnPaths(IRender& ro, const std::string& group) {
    CYOXEditHook* table = ro.GetAttributeTable();
    std::vector<std::string> out;
    for (int i = 0; table && i < table->GetCount(); ++i) {
        const std::string p = table->GetPath(i);
        if (p.rfind(group + ":Base", 0) == 0 || p.rfind(group + ":LayoutRect", 0) == 0) continue;
        out.push_back(p);
    }
    return out;
}

// Stores the values as 32-bit ints in the order given, then switches to SM_READ so a handler reads
// them back from the start; Ints({200, 55}) carries the pointer's x and then its y.
CYOXMessage Ints(std::initializer_list<int32_t> values) {
    CYOXMessage m;
    for (int32_t v : values) {
        int32_t x = v;
        m.SerialInt(x);
    }
    m.setMode(SM_READ);
    return m;
}

class WidgetTest : public ContextTest {
protected:
    // The classes are registered so CreateRender and Load can build them by name; the two 10 x 10
    // textures give NewBar's arrows and thumb a size of 10 pixels.
    void SetUp() override {
        ContextTest::SetUp();
        YOXRegisterRenderClasses();
        ctx->GetTextureMgr().SetTextureKind(YOX_TEXTURE_IMAGE);
        yoxtest::AddTexture("arrow10.png", 10, 10, std::vector<YOXColor>(100, kYOXWhite));
        yoxtest::AddTexture("thumb10.png", 10, 10, std::vector<YOXColor>(100, kYOXWhite));
    }
    // A root window at (x, y) of w x h carrying ro; returns the object.
    template <class T>
    T* Place(std::unique_ptr<T> ro, int x, int y, int w, int h) {
        // A new root is made on every call and covers 0..1000 on both axes, so any bar placed
        // inside it is on screen.
        root = NewWindow("root");
        CYOXLayout& rl = root->GetLayout();
        rl.nLeft = 0, rl.nRight = 1000, rl.nTop = 0, rl.nBottom = 1000;
        root->SetDirty();
        ctx->GetWindowMgr().SetRoot(root);
        win = NewWindow("bar");
        root->AddChild(win);
        CYOXLayout& l = win->GetLayout();
        l.nLeft = x, l.nRight = x + w, l.nTop = y, l.nBottom = y + h;
        win->SetDirty();
        // The pointer is taken before the move, because ro is empty once AddRender owns the
        // object.
        T* raw = ro.get();
        win->AddRender(std::move(ro));
        // From here on, messages sent by win are recorded in seen, which Count and LastInt read.
        Observe(win);
        return raw;
    }
    // A bar filling its window, with 10-pixel arrows and thumb.
    template <class T>
    static std::unique_ptr<T> NewBar() {
        auto bar = std::make_unique<T>();
        // Resetting the layout drops the default that would pin the bar to a 15-pixel strip (see
        // ScrollBarDefaultsAndPlacement).
        bar->LayoutRect = CYOXLayout();
        bar->LayoutRect.nRightSide = ALIGNED_RIGHT;
        bar->LayoutRect.nBottomSide = ALIGNED_BOTTOM;
        bar->First.SetFile("arrow10.png");
        bar->Second.SetFile("arrow10.png");
        bar->Thumb.SetFile("thumb10.png");
        return bar;
    }
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for each match and 0 otherwise.
        for (const SeenMessage& m : seen)
            n += m.name == name;
        return n;
    }
    // Scans from the newest message and decodes the first 4-byte payload with that name in host
    // byte order; INT32_MIN when there is none, so a check against a real position fails.
    int32_t LastInt(const std::string& name) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->name == name && it->bytes.size() == 4) {
                int32_t v;
                std::memcpy(&v, it->bytes.data(), 4);
                return v;
            }
        return INT32_MIN;
    }
    // The window is both receiver and sender.
    void Send(const char* name, CYOXMessage msg) { win->ProcMessage(name, msg, win); }

    // Both are set by Place and replaced on each call.
    CYOXWindow* root = nullptr;
    CYOXWindow* win = nullptr;
};

// Each name must create an object whose GetID gives back the same name.
TEST(WidgetClasses, RegisteredAndCreatedByName) {
    YOXRegisterRenderClasses();
    for (const char* name : {"Frame", "FrameHorz", "FrameVert", "Link", "HorzScrollBar",
                             "VertScrollBar", "ProgressControl"}) {
        std::unique_ptr<IRender> ro = IRender::CreateRender(name);
        ASSERT_NE(ro, nullptr) << name;
        EXPECT_STREQ(ro->GetID(), name);
        EXPECT_EQ(ro->IsRender(), 1);
    }
}

TEST(WidgetClasses, ScrollBarDefaultsAndPlacement) {
    CRenderObject_HorzScrollBar h;
    CRenderObject_VertScrollBar v;
    for (CYOXScrollBarBase* b :
         {static_cast<CYOXScrollBarBase*>(&h), static_cast<CYOXScrollBarBase*>(&v)}) {
        EXPECT_EQ(b->Min, 0);
        EXPECT_EQ(b->Max, 100);
        EXPECT_EQ(b->Page, 5);
        EXPECT_EQ(b->Pos, 0);
        EXPECT_EQ(b->TrackPos, 1);
        EXPECT_EQ(b->nBlendMode, 2);
    }
    // YOXRect is left, right, top, bottom: in a 200 x 100 rect the horizontal bar takes the bottom
    // 15 rows (85..100) and the vertical one the right 15 columns (185..200).
    EXPECT_EQ(h.LayoutRect.GetRect({0, 200, 0, 100}), (YOXRect{0, 200, 85, 100}));
    EXPECT_EQ(v.LayoutRect.GetRect({0, 200, 0, 100}), (YOXRect{185, 200, 0, 100}));
    // The horizontal bar handles left and right arrow timers; the vertical one handles up and
    // down, and not left.
    for (const char* m : {"OnLClickDown", "OnMouseMove", "OnLClickUp", "OnLeftArrowTimer",
                          "OnRightArrowTimer", "OnSetScrollPosition"})
        EXPECT_TRUE(h.HasHandler(m)) << m;
    EXPECT_TRUE(v.HasHandler("OnUpArrowTimer"));
    EXPECT_TRUE(v.HasHandler("OnDownArrowTimer"));
    EXPECT_FALSE(v.HasHandler("OnLeftArrowTimer"));
}

TEST(WidgetClasses, ScrollBarStoredForm) {
    CRenderObject_HorzScrollBar bar;
    bar.First.SetFile("l.png");
    bar.Min = -5, bar.Max = 50, bar.Page = 7, bar.TrackPos = 3, bar.Pos = 9;
    LayoutBytes l;
    // These layout bytes describe the horizontal bar's default 15-pixel strip from
    // ScrollBarDefaultsAndPlacement.
    l.sides[1] = 1, l.sides[2] = 1, l.sides[3] = 1;
    l.offsets[2] = -15;
    Bytes inner = CommonFieldBytes(15, 1, 2, "", l, 0, -1, -1);
    SpriteBytes first;
    first.file = "l.png";
    // Three sprites in the order First, Second, Thumb; only First names a file.
    inner.append(first.Nested()).append(SpriteBytes().Nested()).append(SpriteBytes().Nested());
    // TrackPos is stored before Pos, unlike the order of the assignments above.
    inner.i32(-5).i32(50).i32(7).i32(3).i32(9);
    const Bytes expected = Bytes().nested(inner);
    EXPECT_EQ(Stored(bar), expected.vec());
    // Loading by class name and storing again must give the same bytes, so no field is lost or
    // reordered.
    std::unique_ptr<IRender> back = Load("HorzScrollBar", expected);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Stored(*back), expected.vec());
    auto* b = dynamic_cast<CRenderObject_HorzScrollBar*>(back.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Pos, 9);
    EXPECT_EQ(b->TrackPos, 3);
}

TEST(WidgetClasses, ProgressStoredForm) {
    CRenderObject_ProgressControl p;
    // Stored order: mode, FixWidth, FixHeight, current, total, right-to-left, bottom-to-top, then
    // one sprite.
    p.mode = 1, p.FixWidth = 11, p.FixHeight = 12, p.nCurrentProgress = 13;
    p.nTotalProgress = 140, p.IsRightToLeft = 1, p.IsBottomToTop = 0;
    Bytes inner = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    inner.i32(1).i32(11).i32(12).i32(13).i32(140).i32(1).i32(0).append(SpriteBytes().Nested());
    const Bytes expected = Bytes().nested(inner);
    EXPECT_EQ(Stored(p), expected.vec());
    std::unique_ptr<IRender> back = Load("ProgressControl", expected);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Stored(*back), expected.vec());
}

TEST(WidgetClasses, FrameStoredFormsKeepPieceOrder) {
    CRenderObject_Frame f;
    // Piece(i) follows this order, and it is also the order in which the pieces are stored.
    const char* files[9] = {"tl", "tr", "bl", "br", "lc", "rc", "tc", "bc", "c"};
    for (int i = 0; i < 9; ++i)
        f.Piece(i).SetFile(files[i]);
    f.IsClip = 1, f.Clip.left = 1, f.Clip.top = 2, f.Clip.right = 3, f.Clip.bottom = 4;
    f.file = "frame.png", f.ImageName = "panel";
    Bytes inner = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    for (const char* name : files) {
        SpriteBytes s;
        s.file = name;
        inner.append(s.Nested());
    }
    // After IsClip, the clip is stored as left, right, top, bottom (1, 3, 2, 4), then a zero and
    // the two strings.
    inner.i32(1).i32(1).i32(3).i32(2).i32(4).i32(0).str("frame.png").str("panel");
    const Bytes expected = Bytes().nested(inner);
    EXPECT_EQ(Stored(f), expected.vec());
    std::unique_ptr<IRender> back = Load("Frame", expected);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Stored(*back), expected.vec());

    CRenderObject_FrameVert v;
    // FrameVert has three pieces; Bottom is stored second, and the tail holds zeros and empty
    // strings.
    v.Piece(CRenderObject_FrameVert::Bottom).SetFile("b");
    Bytes vi = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    SpriteBytes b;
    b.file = "b";
    vi.append(SpriteBytes().Nested()).append(b.Nested()).append(SpriteBytes().Nested());
    vi.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).str("").str("");
    EXPECT_EQ(Stored(v), Bytes().nested(vi).vec());
}

TEST(WidgetClasses, LinkStoredForm) {
    CRenderObject_Link link;
    EXPECT_EQ(link.nObjectID, 3);
    EXPECT_EQ(link.LineWidth, 1);
    link.nObjectID = 2;
    link.YOXWindowName = "a:b";
    link.LineColor = {0x11, 0x22, 0x33, 0x44};
    link.LineWidth = 6;
    Bytes inner = CommonFieldBytes(15, 1, 0, "", Filling(), 0, -1, -1);
    // The colour bytes come out as the 4th, 1st, 3rd and 2nd values of the initializer above.
    inner.i32(2).str("a:b").u8(0x44).u8(0x11).u8(0x33).u8(0x22).i32(6);
    const Bytes expected = Bytes().nested(inner);
    EXPECT_EQ(Stored(link), expected.vec());
    std::unique_ptr<IRender> back = Load("Link", expected);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Stored(*back), expected.vec());
}

TEST(WidgetClasses, PropertyPaths) {
    CRenderObject_HorzScrollBar h;
    std::vector<std::string> paths = OwnPaths(h, "HorzScrollBar");
    auto has = [&](const std::string& p) {
        return std::find(paths.begin(), paths.end(), p) != paths.end();
    };
    // The scroll values sit under ScrollInfo, and the horizontal arrows are named Left and Right.
    for (const char* p : {"HorzScrollBar:ScrollInfo:Min", "HorzScrollBar:ScrollInfo:Max",
                          "HorzScrollBar:ScrollInfo:Pos", "HorzScrollBar:ScrollInfo:TrackPos",
                          "HorzScrollBar:ScrollInfo:Page", "HorzScrollBar:Left:file",
                          "HorzScrollBar:Right:file", "HorzScrollBar:Thumb:file"})
        EXPECT_TRUE(has(p)) << p;
    CRenderObject_VertScrollBar v;
    // The vertical bar names its thumb VerThumbFile and its arrows Top.
    EXPECT_GE(v.GetAttributeNameRef("VertScrollBar:VerThumbFile:file"), 0);
    EXPECT_GE(v.GetAttributeNameRef("VertScrollBar:Top:file"), 0);

    CRenderObject_ProgressControl p;
    const int cur = p.GetAttributeNameRef("ProgressControl:nCurrentProgress");
    ASSERT_GE(cur, 0);
    // SetAttribute parses the text into the int field.
    p.SetAttribute(cur, "42");
    EXPECT_EQ(p.nCurrentProgress, 42);
    EXPECT_GE(p.GetAttributeNameRef("ProgressControl:Offset:x"), 0);
    EXPECT_GE(p.GetAttributeNameRef("ProgressControl:mode"), 0);

    CRenderObject_Frame f;
    for (const char* piece : {"TopLeft", "TopRight", "TopCenter", "BottomLeft", "BottomRight",
                              "BottomCenter", "LeftCenter", "RightCenter", "Center"})
        EXPECT_GE(f.GetAttributeNameRef((std::string("Frame:") + piece + ":file").c_str()), 0)
            << piece;
    EXPECT_GE(f.GetAttributeNameRef("Frame:ImageName"), 0);
    CRenderObject_FrameVert fv;
    // FrameVert has no ImageName path, while FrameHorz does.
    EXPECT_LT(fv.GetAttributeNameRef("Vert:ImageName"), 0);
    EXPECT_GE(fv.GetAttributeNameRef("Vert:Bottom:file"), 0);
    CRenderObject_FrameHorz fh;
    EXPECT_GE(fh.GetAttributeNameRef("Horz:ImageName"), 0);
    CRenderObject_Link link;
    EXPECT_GE(link.GetAttributeNameRef("Link:LineColor:red"), 0);
}

TEST(WidgetClasses, FrameImageNameNamesEveryPiece) {
    CRenderObject_Frame f;
    // Setting ImageName names each piece name_row_col on a 3 x 3 grid: TopRight is row 0, column 2
    // and LeftCenter is row 1, column 0.
    f.SetAttribute(f.GetAttributeNameRef("Frame:ImageName"), "panel");
    EXPECT_EQ(f.Piece(CRenderObject_Frame::TopRight).ImageName, "panel_0_2");
    EXPECT_EQ(f.Piece(CRenderObject_Frame::Center).ImageName, "panel_1_1");
    EXPECT_EQ(f.Piece(CRenderObject_Frame::BottomLeft).ImageName, "panel_2_0");
    EXPECT_EQ(f.Piece(CRenderObject_Frame::LeftCenter).ImageName, "panel_1_0");
    CRenderObject_FrameHorz h;
    h.SetAttribute(h.GetAttributeNameRef("Horz:ImageName"), "bar");
    // The horizontal frame is a single row, so its pieces get _0_0, _0_1 and _0_2.
    EXPECT_EQ(h.Piece(CRenderObject_FrameHorz::Left).ImageName, "bar_0_0");
    EXPECT_EQ(h.Piece(CRenderObject_FrameHorz::Center).ImageName, "bar_0_1");
    EXPECT_EQ(h.Piece(CRenderObject_FrameHorz::Right).ImageName, "bar_0_2");
}

TEST_F(WidgetTest, FrameHorzFileCutsThirds) {
    // A width of 31 does not divide by 3: each third is 31 / 3 = 10, and the right piece takes the
    // remainder, 20..31; every piece keeps the full height of 5.
    yoxtest::AddTexture("h30.png", 31, 5, std::vector<YOXColor>(31 * 5, kYOXWhite));
    CRenderObject_FrameHorz h;
    h.SetAttribute(h.GetAttributeNameRef("Horz:file"), "h30.png");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.Piece(i).file, "h30.png");
    EXPECT_EQ(h.Piece(CRenderObject_FrameHorz::Left).Rect, (YOXRect{0, 10, 0, 5}));
    EXPECT_EQ(h.Piece(CRenderObject_FrameHorz::Center).Rect, (YOXRect{10, 20, 0, 5}));
    EXPECT_EQ(h.Piece(CRenderObject_FrameHorz::Right).Rect, (YOXRect{20, 31, 0, 5}));
}

TEST_F(WidgetTest, ZoomScalesPiecesMarginsAndLineWidth) {
    CYOXWindow* w = NewWindow("w");
    CRenderObject_Frame f;
    f.Clip.left = 5, f.Clip.bottom = 3;
    CYOXMessage m;
    float two = 2.5f;
    m.SerialFloat(two);
    m.setMode(SM_READ);
    // A factor of 2.5 drops the fraction: clip left 5 becomes 12 (12.5) and bottom 3 becomes 7
    // (7.5).
    f.ProcMessage(w, "OnZoom", m, w);
    EXPECT_FLOAT_EQ(f.Piece(4).fScaleX, 2.5f);
    EXPECT_FLOAT_EQ(f.Piece(8).fScaleY, 2.5f);
    EXPECT_EQ(f.Clip.left, 12);
    EXPECT_EQ(f.Clip.bottom, 7);
    CRenderObject_Link link;
    link.LineWidth = 3;
    // Rewinds the same message so the link reads the factor again; its line width 3 becomes 7
    // (7.5).
    m.setMsgPos(0);
    link.ProcMessage(w, "OnZoom", m, w);
    w->Delete();
    EXPECT_EQ(link.LineWidth, 7);
}

// Bar at (100, 50), 150 x 10: arrows of 10, track 130 from x 110 to 240, thumb of 10, so a
// span of 120 for a range of 0..120 (one pixel per step).
TEST_F(WidgetTest, ScrollBarGeometryAndSetPosition) {
    auto made = NewBar<CRenderObject_HorzScrollBar>();
    made->Max = 120;
    CRenderObject_HorzScrollBar* bar = Place(std::move(made), 100, 50, 150, 10);
    ASSERT_EQ(win->GetRect(), (YOXRect{100, 250, 50, 60}));
    // In the bar's own 150 x 10 space the arrows take 10 pixels at each end and the track lies
    // between them.
    bar->ComputeParts(150, 10);
    EXPECT_EQ(bar->m_rcFirst, (YOXRect{0, 10, 0, 10}));
    EXPECT_EQ(bar->m_rcSecond, (YOXRect{140, 150, 0, 10}));
    EXPECT_EQ(bar->m_rcTrack, (YOXRect{10, 140, 0, 10}));
    bar->Pos = 60;
    // Pos 60 of 120 on a span of 120 puts the thumb 60 pixels into the track: 110 + 60 = 170 on
    // screen.
    EXPECT_EQ(bar->ThumbRect(win->GetRect()), (YOXRect{170, 180, 50, 60}));

    // 150 is clamped to Max 120, and the message carries the clamped value.
    Send("OnSetScrollPosition", Ints({150}));
    EXPECT_EQ(bar->Pos, 120);
    EXPECT_EQ(Count("OnHorzScrollPositionChanged"), 1);
    EXPECT_EQ(LastInt("OnHorzScrollPositionChanged"), 120);
    Send("OnSetScrollPosition", Ints({150}));
    EXPECT_EQ(Count("OnHorzScrollPositionChanged"), 1) << "an unchanged position is not sent";
    // -4 is clamped to Min 0.
    Send("OnSetScrollPosition", Ints({-4}));
    EXPECT_EQ(bar->Pos, 0);
    EXPECT_EQ(LastInt("OnHorzScrollPositionChanged"), 0);
}

TEST_F(WidgetTest, ScrollBarClicksDragsAndArrowRepeat) {
    auto made = NewBar<CRenderObject_HorzScrollBar>();
    made->Max = 120;
    // TrackPos is the step of one arrow press, as the arrow checks below show (120 to 116).
    made->TrackPos = 4;
    CRenderObject_HorzScrollBar* bar = Place(std::move(made), 100, 50, 150, 10);

    // Page click right of the thumb: its right edge goes to the pointer.
    Send("OnLClickDown", Ints({200, 55}));
    EXPECT_EQ(bar->Pos, 80);  // 200 - 10 - 110
    EXPECT_EQ(LastInt("OnHorzScrollPositionChanged"), 80);
    Send("OnLClickUp", CYOXMessage());
    // Page click left of the thumb: its left edge goes to the pointer.
    Send("OnLClickDown", Ints({130, 55}));
    // The thumb lay at 190..200; its left edge moves to x 130, which is 20 pixels into the track,
    // so Pos is 20.
    EXPECT_EQ(bar->Pos, 20);
    Send("OnLClickUp", CYOXMessage());

    // Drag the thumb (at 130..140) by 30 pixels.
    Send("OnLClickDown", Ints({133, 52}));
    EXPECT_TRUE(bar->m_bDragging);
    // The thumb moves with the pointer: +30 pixels is +30 steps, and y is ignored.
    Send("OnMouseMove", Ints({163, 80}));
    EXPECT_EQ(bar->Pos, 50);
    // Dragging past the track clamps at Max.
    Send("OnMouseMove", Ints({900, 80}));
    EXPECT_EQ(bar->Pos, 120);
    Send("OnLClickUp", CYOXMessage());
    EXPECT_FALSE(bar->m_bDragging);
    const int sent = Count("OnHorzScrollPositionChanged");
    Send("OnMouseMove", Ints({120, 55}));
    EXPECT_EQ(bar->Pos, 120) << "no drag after the button is released";

    // Arrow press: one step at once, then one every 30 ms until released, without
    // position messages.
    Send("OnLClickDown", Ints({102, 55}));
    EXPECT_EQ(bar->Pos, 116);
    CYOXTimerSystem* timers = CYOXTimerSystem::Instance();
    ASSERT_NE(timers, nullptr);
    // Two 1 ms ticks add one step; the two 30 ms ticks below add two more, making three timer
    // messages.
    timers->Tick(1);
    timers->Tick(1);
    EXPECT_EQ(bar->Pos, 112);
    timers->Tick(30);
    timers->Tick(30);
    EXPECT_EQ(bar->Pos, 104);
    Send("OnLClickUp", CYOXMessage());
    timers->Tick(30);
    timers->Tick(30);
    EXPECT_EQ(bar->Pos, 104);
    // Arrow steps move Pos without sending position messages.
    EXPECT_EQ(Count("OnHorzScrollPositionChanged"), sent);
    EXPECT_EQ(Count("OnLeftArrowTimer"), 3);

    // Second arrow, clamped at Max.
    Send("OnLClickDown", Ints({248, 55}));
    EXPECT_EQ(bar->Pos, 108);
    Send("OnLClickUp", CYOXMessage());
    // Outside the bar: nothing.
    Send("OnLClickDown", Ints({10, 10}));
    EXPECT_EQ(bar->Pos, 108);
    EXPECT_FALSE(bar->m_bDragging);
}

TEST_F(WidgetTest, ScrollBarWithZeroRangeOrSpanNeverDivides) {
    auto made = std::make_unique<CRenderObject_VertScrollBar>();
    made->LayoutRect = CYOXLayout();
    made->LayoutRect.nRightSide = ALIGNED_RIGHT;
    made->LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    made->Thumb.SetFile("thumb10.png");
    // Only a thumb is set: the thumb fills the 10-pixel window, and Min equals Max, so both the
    // range and the span are 0.
    made->Min = made->Max = 7;
    made->Pos = 7;
    CRenderObject_VertScrollBar* bar = Place(std::move(made), 0, 0, 10, 10);
    EXPECT_EQ(bar->ThumbRect(win->GetRect()).top, 0);
    Send("OnLClickDown", Ints({5, 5}));
    Send("OnMouseMove", Ints({5, 9}));
    EXPECT_EQ(bar->Pos, 7);
    // A track no longer than the thumb: span 0; clicks and drags leave Pos alone.
    bar->Min = 0;
    bar->Max = 100;
    bar->Pos = 0;
    Send("OnLClickDown", Ints({5, 5}));
    Send("OnMouseMove", Ints({5, 9}));
    Send("OnLClickUp", CYOXMessage());
    EXPECT_EQ(bar->Pos, 0);
    EXPECT_EQ(Count("OnVertScrollPositionChanged"), 0);
}

TEST_F(WidgetTest, VerticalBarDragsAlongY) {
    auto made = NewBar<CRenderObject_VertScrollBar>();
    made->Max = 60;
    // The window spans y 10..100; Max 60 on a span of 60 gives one pixel per step.
    CRenderObject_VertScrollBar* bar = Place(std::move(made), 20, 10, 10, 90);
    // Arrows 10 high, track from y 20 to 90 (70), span 60.
    Send("OnLClickDown", Ints({25, 23}));
    ASSERT_TRUE(bar->m_bDragging);
    // +30 pixels gives Pos 30; x is ignored for a vertical bar.
    Send("OnMouseMove", Ints({0, 53}));
    EXPECT_EQ(bar->Pos, 30);
    EXPECT_EQ(LastInt("OnVertScrollPositionChanged"), 30);
    Send("OnLClickUp", CYOXMessage());
    // y 95 is in the lower arrow (90..100): one default step of 1.
    Send("OnLClickDown", Ints({25, 95}));
    EXPECT_EQ(bar->Pos, 31);
    Send("OnLClickUp", CYOXMessage());
}

TEST_F(WidgetTest, LinkFindsItsTarget) {
    CYOXWindow* top = NewWindow("top");
    ctx->GetWindowMgr().SetRoot(top);
    CYOXWindow* mid = NewWindow("mid");
    top->AddChild(mid);
    CYOXWindow* w = NewWindow("w");
    mid->AddChild(w);
    CYOXWindow* sib = NewWindow("sib");
    mid->AddChild(sib);
    CYOXWindow* kid = NewWindow("kid");
    w->AddChild(kid);
    CYOXWindow* other = NewWindow("other");
    top->AddChild(other);
    auto made = std::make_unique<CRenderObject_Link>();
    CRenderObject_Link* link = made.get();
    w->AddRender(std::move(made));
    struct Case {
        int id;
        const char* name;
        CYOXWindow* expected;
    } cases[] = {{0, "", w},          {1, "", mid},     {1, "top:other", other},
                 {1, "top", nullptr}, {2, "kid", kid},  {2, "nope", nullptr},
                 {3, "sib", sib},     {3, "", nullptr}, {7, "sib", nullptr}};
    for (const Case& c : cases) {
        // The ids and names are set as text through attribute paths, the same route the editor
        // uses.
        link->SetAttribute(link->GetAttributeNameRef("Link:nObjectID"),
                           std::to_string(c.id).c_str());
        link->SetAttribute(link->GetAttributeNameRef("Link:YOXWindowName"), c.name);
        EXPECT_EQ(link->FindTarget(), c.expected) << c.id << " " << c.name;
    }
}

}  // namespace
