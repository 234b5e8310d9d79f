// "Line" and "Rectangle": registration, defaults, stored forms (byte by byte), properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "graphics/CYOXDC.h"
#include "property/CYOXEditHook.h"
#include "render/CRenderObject_Line.h"
#include "render/CRenderObject_Rectangle.h"
#include "render/CYOXRenderRegistry.h"
#include "render/test_bytes.h"
#include "render/test_context.h"
#include "render/test_render_class.h"

namespace {

using ShapesTest = ContextTest;

// Copies the message's buffer from its start for GetSize bytes into a plain vector, so a written
// stored form can be compared with a hand-built Bytes string in one EXPECT_EQ.
std::vector<uint8_t> BytesOf(const CYOXMessage& m) {
    return std::vector<uint8_t>(m.GetBuffer(), m.GetBuffer() + m.GetSize());
}

// The layout of a new shape: it fills the window (right and bottom measured from the right
// and the bottom, all offsets 0).
LayoutBytes FillingLayout() {
    LayoutBytes l;
    // Indices 2 and 3 are right and bottom in the LayoutBytes side order. Every offset, percent
    // and limit stays zero, so Write emits the side bytes 0, 0, 1, 1 followed by zeros only.
    l.sides[2] = 1;
    l.sides[3] = 1;
    return l;
}

// Colour bytes in stored order: alpha, red, blue, green.
Bytes& Colour(Bytes& b, uint8_t r, uint8_t g, uint8_t bl, uint8_t a) {
    // The arguments come in red, green, blue, alpha order, but the bytes are appended as alpha,
    // red, blue, green. For example, Colour(b, 0x11, 0x22, 0x33, 0x44) appends 44 11 33 22.
    return b.u8(a).u8(r).u8(bl).u8(g);
}

// The archive version decides which version-gated fields the loader expects. The default of 15
// matches the records that CommonFieldBytes builds at version 15. A record built at version 13
// must be read with 13, or the reader would look for a SubState that is not there.
CYOXMessage Reader(const Bytes& file, int version = 15) {
    CYOXMessage m;
    m.LoadBytes(file.data(), static_cast<int>(file.size()));
    m.SetArchiveVersion(static_cast<uint8_t>(version));
    return m;
}

TEST(ShapeClasses, RegisteredInTheirSlotsAndCreatedByName) {
    // The registry is reached through the Get singleton, so slots 5 and 7 are positions in one
    // shared list that YOXRegisterRenderClasses fills.
    YOXRegisterRenderClasses();
    const auto& entries = CYOXRenderRegistry::Get().GetEntries();
    // ASSERT rather than EXPECT: with fewer than 8 entries, indexing 5 and 7 would read past the
    // end, so the test stops here instead.
    ASSERT_GE(entries.size(), 8u);
    EXPECT_EQ(entries[5].typeName, "Line");
    EXPECT_EQ(entries[7].typeName, "Rectangle");
    EXPECT_TRUE(entries[5].listed);
    EXPECT_TRUE(entries[7].listed);

    std::unique_ptr<IRender> line = IRender::CreateRender("Line");
    std::unique_ptr<IRender> rect = IRender::CreateRender("Rectangle");
    ASSERT_NE(dynamic_cast<CRenderObject_Line*>(line.get()), nullptr);
    ASSERT_NE(dynamic_cast<CRenderObject_Rectangle*>(rect.get()), nullptr);
    EXPECT_STREQ(line->GetID(), "Line");
    EXPECT_STREQ(rect->GetID(), "Rectangle");
    EXPECT_EQ(line->IsRender(), 1);
    EXPECT_EQ(rect->IsRender(), 1);
    EXPECT_EQ(line->GetHandlerCount(), 0);
    EXPECT_EQ(rect->GetHandlerCount(), 0);
    // The name lookup is exact and case-sensitive, so lower-case "line" creates nothing.
    EXPECT_EQ(IRender::CreateRender("line"), nullptr) << "names are exact";
}

TEST(ShapeClasses, Defaults) {
    CRenderObject_Line line;
    EXPECT_EQ(line.nLineType, 0);
    EXPECT_EQ(line.nLineWidth, 1);
    // A new line is opaque white, one pixel wide, with line type 0.
    EXPECT_EQ(line.LineColor.Get(), YOXMakeColor(255, 255, 255, 255));
    CRenderObject_Rectangle rect;
    EXPECT_EQ(rect.IsFill, 0);
    EXPECT_EQ(rect.IsGradient, 0);
    EXPECT_EQ(rect.IsDrawFrame, 0);
    EXPECT_EQ(rect.nFrameWidth, 1);
    EXPECT_EQ(rect.FillColor.Get(), YOXMakeColor(100, 100, 100, 255));
    // All four edge colours of a rectangle start as kYOXWhite, whatever the fill colour is.
    for (const YOXRenderColor* c :
         {&rect.LeftColor, &rect.TopColor, &rect.RightColor, &rect.BottomColor})
        EXPECT_EQ(c->Get(), kYOXWhite);
    // The fields shared through IRender are checked on both classes through the base pointer:
    // visible, replace blending and a layout that fills the window.
    for (IRender* ro : std::initializer_list<IRender*>{&line, &rect}) {
        EXPECT_EQ(ro->IsVisible, 1);
        EXPECT_EQ(ro->nBlendMode, BM_REPLACE);
        // Fills the window.
        EXPECT_EQ(ro->LayoutRect.GetRect({10, 50, 20, 40}), (YOXRect{10, 50, 20, 40}));
    }
}

TEST(ShapeClasses, LineStoredForm) {
    CRenderObject_Line line;
    line.SetName("diag");
    line.nLineType = 3;
    // Each byte of 0x01020304 differs, so a byte-order mistake in the int32 would show in the
    // comparison. The expected bytes are 04 03 02 01.
    line.nLineWidth = 0x01020304;
    line.LineColor = {0x11, 0x22, 0x33, 0x44};
    CYOXMessage msg;
    ASSERT_TRUE(line.SerialObject(msg));

    // The shared fields come first: visible 1, blend 0, the name "diag", the filling layout, layer
    // 0, and State and SubState -1. The line's own fields then follow as colour, width, type,
    // which is the reverse of their property order.
    Bytes inner = CommonFieldBytes(15, 1, 0, "diag", FillingLayout(), 0, -1, -1);
    Colour(inner, 0x11, 0x22, 0x33, 0x44).i32(0x01020304).i32(3);
    Bytes expected;
    // nested wraps the whole record as int32 n, then n again, then the n bytes. The archive
    // therefore frames each object with its size twice.
    expected.nested(inner);
    EXPECT_EQ(BytesOf(msg), expected.vec());
}

TEST(ShapeClasses, RectangleStoredForm) {
    CRenderObject_Rectangle rect;
    rect.IsFill = 1;
    rect.IsDrawFrame = 0;
    rect.IsGradient = 1;
    rect.nFrameWidth = 7;
    rect.FillColor = {1, 2, 3, 4};
    rect.LeftColor = {5, 6, 7, 8};
    rect.TopColor = {9, 10, 11, 12};
    rect.RightColor = {13, 14, 15, 16};
    rect.BottomColor = {17, 18, 19, 20};
    // The blend argument 1 in CommonFieldBytes below is the value BM_BLEND is expected to store
    // as.
    rect.nBlendMode = BM_BLEND;
    CYOXMessage msg;
    ASSERT_TRUE(rect.SerialObject(msg));

    Bytes inner = CommonFieldBytes(15, 1, 1, "", FillingLayout(), 0, -1, -1);
    Colour(inner, 1, 2, 3, 4);
    Colour(inner, 5, 6, 7, 8);
    Colour(inner, 9, 10, 11, 12);
    Colour(inner, 13, 14, 15, 16);
    Colour(inner, 17, 18, 19, 20);
    // After the five colours come IsFill, IsDrawFrame, nFrameWidth and IsGradient. The values 1,
    // 0, 7, 1 follow the field settings above; the hand-made load test confirms which of the two
    // 1s is IsFill.
    inner.i32(1).i32(0).i32(7).i32(1);
    Bytes expected;
    expected.nested(inner);
    EXPECT_EQ(BytesOf(msg), expected.vec());
}

TEST(ShapeClasses, HandMadeRecordsLoad) {
    LayoutBytes layout;
    layout.offsets[0] = 4;
    // offsets[1] is the right offset in LayoutBytes order, which is why the loaded
    // LayoutRect.nRight is 24.
    layout.offsets[1] = 24;
    {
        // A version-15 record with visible 1, blend 2, name "l", layer 3, State 1 and SubState 2.
        // Every field has a distinct value, so a field read from the wrong position shows up.
        Bytes inner = CommonFieldBytes(15, 1, 2, "l", layout, 3, 1, 2);
        Colour(inner, 200, 100, 50, 25).i32(9).i32(1);
        Bytes file;
        file.nested(inner);
        CYOXMessage in = Reader(file);
        CRenderObject_Line line;
        ASSERT_TRUE(line.SerialObject(in));
        EXPECT_EQ(line.LineColor, (YOXRenderColor{200, 100, 50, 25}));
        EXPECT_EQ(line.nLineWidth, 9);
        EXPECT_EQ(line.nLineType, 1);
        EXPECT_EQ(line.nBlendMode, 2);
        EXPECT_EQ(line.GetName(), "l");
        EXPECT_EQ(line.LayoutRect.nRight, 24);
        EXPECT_EQ(line.nLayer, 3);
        EXPECT_EQ(line.State, 1);
        EXPECT_EQ(line.SubState, 2);
        // The position equals the size only if the loader consumed the nested header and every
        // payload byte.
        EXPECT_EQ(in.getMsgPos(), in.GetSize());
    }
    {
        // Stored booleans other than 1 load as false.
        Bytes inner = CommonFieldBytes(13, 1, 0, "", layout, 0, 4, -1);
        Colour(inner, 1, 2, 3, 4);
        // The four edge colours differ only in alpha (40 to 43), so each loaded alpha shows which
        // slot it was read into.
        for (int i = 0; i < 4; ++i)
            Colour(inner, 10, 20, 30, uint8_t(40 + i));
        inner.i32(2).i32(1).i32(5).i32(1);
        Bytes file;
        file.nested(inner);
        // Read at version 13, the loader skips SubState, and the layout carries the fields gated
        // up to version 12. SubState keeps its constructor value of -1.
        CYOXMessage in = Reader(file, 13);
        CRenderObject_Rectangle rect;
        ASSERT_TRUE(rect.SerialObject(in));
        EXPECT_EQ(rect.FillColor, (YOXRenderColor{1, 2, 3, 4}));
        EXPECT_EQ(rect.LeftColor, (YOXRenderColor{10, 20, 30, 40}));
        EXPECT_EQ(rect.TopColor.alpha, 41);
        EXPECT_EQ(rect.RightColor.alpha, 42);
        EXPECT_EQ(rect.BottomColor.alpha, 43);
        EXPECT_EQ(rect.IsFill, 0) << "stored 2";
        EXPECT_EQ(rect.IsDrawFrame, 1);
        EXPECT_EQ(rect.nFrameWidth, 5);
        EXPECT_EQ(rect.IsGradient, 1);
        EXPECT_EQ(rect.State, 4);
        EXPECT_EQ(rect.SubState, -1) << "absent before version 15";
        EXPECT_EQ(in.getMsgPos(), in.GetSize());
    }
}

TEST(ShapeClasses, ACutPayloadKeepsTheDefaults) {
    // The class bytes end early: nothing of them is taken, the next object is still read.
    for (int keep : {0, 3, 11}) {
        Bytes inner = CommonFieldBytes(15, 1, 0, "", FillingLayout(), 0, -1, -1);
        Bytes payload;
        Colour(payload, 9, 9, 9, 9).i32(44).i32(2);
        inner.raw(payload.data(), static_cast<size_t>(keep));
        Bytes file;
        // The nested length covers only the kept bytes, so the marker int32 sits right after the
        // cut record.
        file.nested(inner).i32(0x5A5A5A5A);
        CYOXMessage in = Reader(file);
        CRenderObject_Line line;
        // The return value is not checked: only the fields and the reader position matter here.
        line.SerialObject(in);
        EXPECT_EQ(line.nLineWidth, 1) << keep;
        EXPECT_EQ(line.nLineType, 0) << keep;
        EXPECT_EQ(line.LineColor.Get(), kYOXWhite) << keep;
        int32_t next = 0;
        // Reading the marker proves the loader skipped to the end of the nested block, even after
        // giving up on the class fields.
        EXPECT_TRUE(in.SerialInt(next));
        EXPECT_EQ(next, 0x5A5A5A5A) << keep;
    }
}

TEST_F(ShapesTest, WindowsKeepTheirShapesThroughSaveAndLoad) {
    // Both registration calls may already have run. RegisterTestRender checks IsRegistered first,
    // so the fixture's call and this one do not register twice.
    YOXRegisterRenderClasses();
    RegisterTestRender();
    CYOXWindow* w = NewWindow("w");
    auto line = std::make_unique<CRenderObject_Line>();
    line->nLineType = 2;
    line->LineColor = {1, 2, 3, 4};
    auto rect = std::make_unique<CRenderObject_Rectangle>();
    rect->IsFill = 1;
    rect->FillColor = {9, 8, 7, 6};
    rect->LayoutRect.nLeft = 3;
    w->AddRender(std::move(line));
    w->AddRender(std::move(rect));
    const std::vector<uint8_t> saved = RecordOf(*w);

    CYOXWindow* copy = NewWindow("copy");
    CYOXMessage in;
    in.LoadBytes(saved.data(), static_cast<int>(saved.size()));
    // The copy is rebuilt from the saved bytes. Render objects come back in the order they were
    // added: the line at index 0 and the rectangle at index 1.
    ASSERT_TRUE(copy->SerialRecord(in));
    ASSERT_EQ(copy->GetRenderCount(), 2);
    auto* l = dynamic_cast<CRenderObject_Line*>(copy->GetRenderByIndex(0));
    auto* r = dynamic_cast<CRenderObject_Rectangle*>(copy->GetRenderByIndex(1));
    ASSERT_NE(l, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(l->nLineType, 2);
    EXPECT_EQ(l->LineColor, (YOXRenderColor{1, 2, 3, 4}));
    EXPECT_EQ(r->IsFill, 1);
    EXPECT_EQ(r->FillColor, (YOXRenderColor{9, 8, 7, 6}));
    EXPECT_EQ(r->LayoutRect.nLeft, 3);
    // Saving the loaded window again gives a record of the same length, so nothing is dropped or
    // added in the round trip.
    EXPECT_EQ(RecordOf(*copy).size(), saved.size());

    std::unique_ptr<IRender> clone = r->Clone();
    auto* rc = dynamic_cast<CRenderObject_Rectangle*>(clone.get());
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->FillColor, r->FillColor);
    // The clone belongs to no window until it is added to one.
    EXPECT_EQ(rc->GetOwner(), nullptr);
    rc->FillColor.red = 77;
    EXPECT_EQ(r->FillColor.red, 9) << "the clone is independent";
}

// Paths of the class's own properties, in description order.
std::vector<std::string> OwnPaths(IRender& ro, const std::string& group) {
    // The table comes from the class, not from a particular object, and lists paths in the order
    // the class declares them.
    CYOXEditHook* table = ro.GetAttributeTable();
    std::vector<std::string> paths;
    for (int i = 0; i < table->GetCount(); ++i) {
        const std::string p = table->GetPath(i);
        // rfind(prefix, 0) == 0 is a prefix test. It drops the shared Base and LayoutRect entries
        // but keeps the class's own group entry, for example "Line" itself.
        if (p.rfind(group + ":Base", 0) == 0 || p.rfind(group + ":LayoutRect", 0) == 0) continue;
        paths.push_back(p);
    }
    return paths;
}

TEST(ShapeClasses, PropertyPathsInOrder) {
    CRenderObject_Line line;
    EXPECT_EQ(
        OwnPaths(line, "Line"),
        (std::vector<std::string>{"Line", "Line:nLineType", "Line:nLineWidth", "Line:LineColor",
                                  "Line:LineColor:red", "Line:LineColor:green",
                                  "Line:LineColor:blue", "Line:LineColor:alpha"}));
    // The filtered shared entries are still present in the table, which is shown by their lookup
    // returning a valid index.
    EXPECT_GE(line.GetAttributeNameRef("Line:Base:BlendMode"), 0);
    EXPECT_GE(line.GetAttributeNameRef("Line:LayoutRect:Left"), 0);

    CRenderObject_Rectangle rect;
    // The rectangle's property group is "Rect", not its registered type name "Rectangle". The
    // flags and width come first; each colour group then follows with its red, green, blue and
    // alpha entries.
    std::vector<std::string> expected = {"Rect", "Rect:IsGradient", "Rect:IsFill",
                                         "Rect:IsDrawFrame", "Rect:nFrameWidth"};
    for (const char* c : {"FillColor", "LeftColor", "TopColor", "RightColor", "BottomColor"}) {
        const std::string g = std::string("Rect:") + c;
        for (const char* part : {"", ":red", ":green", ":blue", ":alpha"})
            expected.push_back(g + part);
    }
    EXPECT_EQ(OwnPaths(rect, "Rect"), expected);
    EXPECT_GE(rect.GetAttributeNameRef("Rect:Base:RenderID"), 0);
}

TEST(ShapeClasses, PropertiesReadAndWriteTheFields) {
    CRenderObject_Rectangle rect;
    struct Case {
        const char* path;
        const char* text;
        int type;
    };
    const Case cases[] = {
        {"Rect:IsGradient", "true", PT_BOOL32},  {"Rect:IsFill", "true", PT_BOOL32},
        {"Rect:IsDrawFrame", "true", PT_BOOL32}, {"Rect:nFrameWidth", "6", PT_INT},
        {"Rect:FillColor:green", "7", PT_UCHAR}, {"Rect:BottomColor:alpha", "128", PT_UCHAR},
    };
    for (const Case& c : cases) {
        const int i = rect.GetAttributeNameRef(c.path);
        ASSERT_GE(i, 0) << c.path;
        EXPECT_EQ(rect.GetAttributeType(i), c.type) << c.path;
        rect.SetAttribute(i, c.text);
        // GetAttribute gives back the same text that was set, and PT_BOOL32 values read as "true".
        EXPECT_STREQ(rect.GetAttribute(i), c.text) << c.path;
    }
    EXPECT_EQ(rect.IsGradient, 1);
    EXPECT_EQ(rect.IsFill, 1);
    EXPECT_EQ(rect.IsDrawFrame, 1);
    EXPECT_EQ(rect.nFrameWidth, 6);
    // Only green changed, so the rest keeps the default fill colour of 100, 100, 100, 255.
    EXPECT_EQ(rect.FillColor, (YOXRenderColor{100, 7, 100, 255}));
    EXPECT_EQ(rect.BottomColor, (YOXRenderColor{255, 255, 255, 128}));

    CRenderObject_Line line;
    line.SetAttribute(line.GetAttributeNameRef("Line:nLineType"), "2");
    line.SetAttribute(line.GetAttributeNameRef("Line:nLineWidth"), "4");
    line.SetAttribute(line.GetAttributeNameRef("Line:LineColor:red"), "0");
    EXPECT_EQ(line.nLineType, 2);
    EXPECT_EQ(line.nLineWidth, 4);
    // Setting red to 0 leaves the other channels of the white default at 255.
    EXPECT_EQ(line.LineColor, (YOXRenderColor{0, 255, 255, 255}));
    EXPECT_STREQ(line.GetAttribute(line.GetAttributeNameRef("Line:LineColor:green")), "255");

    // One table per class serves every object.
    CRenderObject_Line other;
    // The shared table reads each object's own field: other shows 12 while line keeps 4.
    other.nLineWidth = 12;
    EXPECT_STREQ(other.GetAttribute(other.GetAttributeNameRef("Line:nLineWidth")), "12");
    EXPECT_EQ(line.nLineWidth, 4);
}

TEST(ShapeClasses, LineEndPoints) {
    struct Case {
        int type;
        YOXRect r;
        YOXPoint from, to;
    };
    const Case cases[] = {
        {CRenderObject_Line::Vertical, {0, 10, 0, 20}, {5, 0}, {5, 20}},
        {CRenderObject_Line::Horizon, {0, 10, 0, 20}, {0, 10}, {10, 10}},
        {CRenderObject_Line::Vertical, {3, 8, 1, 4}, {5, 1}, {5, 4}},  // 3 + 5 / 2
        {CRenderObject_Line::Descend, {2, 12, 4, 9}, {2, 4}, {12, 9}},
        {CRenderObject_Line::Ascend, {2, 12, 4, 9}, {2, 8}, {12, 3}},
        {CRenderObject_Line::Vertical, {-7, 0, 0, 1}, {-4, 0}, {-4, 1}},  // truncated division
        {CRenderObject_Line::Horizon,
         {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
         {INT32_MIN, -1},
         {INT32_MAX, -1}},
        {CRenderObject_Line::Ascend, {0, 1, INT32_MIN, INT32_MIN}, {0, INT32_MIN}, {1, INT32_MIN}},
    };
    for (const Case& c : cases) {
        YOXPoint from, to;
        ASSERT_TRUE(CRenderObject_Line::GetEndPoints(c.type, c.r, from, to)) << c.type;
        EXPECT_EQ(from, c.from) << c.type << " " << c.r.left;
        EXPECT_EQ(to, c.to) << c.type << " " << c.r.left;
    }
    YOXPoint from, to;
    // Line types 4 and -1 are rejected, so GetEndPoints returns false and the caller draws
    // nothing.
    EXPECT_FALSE(CRenderObject_Line::GetEndPoints(4, {0, 10, 0, 10}, from, to));
    EXPECT_FALSE(CRenderObject_Line::GetEndPoints(-1, {0, 10, 0, 10}, from, to));
}

}  // namespace
