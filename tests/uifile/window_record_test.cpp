/*
 * Tests the binary window record from both directions. A window built in code is written with
 * RecordOf and compared byte for byte with what WindowRecordBytes assembles field by field. The
 * same bytes are then read back through a CYOXMessage into a fresh window with SerialRecord. Cases
 * cover the default record, every field, children left out by flags, older record versions,
 * unknown, stored and aliased render classes, truncated files, deep nesting, cloning and content
 * replacement. LoadRecord is the shared read path, and it sets the outer archive version on the
 * message before reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "render/CYOXStoredRender.h"
#include "render/test_context.h"
#include "services/CYOXSystemBridge.h"
#include "uifile/window_record_bytes.h"
#include "window/CYOXWindow.h"

namespace {

using WindowRecordTest = ContextTest;

// Loads file into a message, tags it with outerVersion (15 unless a test says otherwise) and reads
// it into a new window. The window is returned even when the read fails, so callers can still
// inspect what was built.
CYOXWindow* LoadRecord(const Bytes& file, int outerVersion = 15) {
    CYOXMessage msg;
    msg.LoadBytes(file.data(), static_cast<int>(file.size()));
    // The version is narrowed to one byte; the tests pass values from 2 to 15.
    msg.SetArchiveVersion(static_cast<uint8_t>(outerVersion));
    CYOXWindow* w = CYOXWindow::Create();
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void.
    EXPECT_TRUE(w->SerialRecord(msg));
    return w;
}

TEST_F(WindowRecordTest, ANewWindowStoresTheDefaultRecord) {
    CYOXWindow* w = NewWindow("root");
    const std::vector<uint8_t> bytes = RecordOf(*w);
    WindowRecordBytes expected;
    expected.name = "root";
    // A WindowRecordBytes with only the name set describes the default record, and the whole file
    // must match.
    EXPECT_EQ(bytes, expected.File().vec());
    // The record starts 0F, then the name as an engine string.
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes[8], 0x0F);
    // Bytes 9 through 21 (13 bytes) hold the name, compared against the Bytes().str encoding of
    // "root" rather than against literal bytes.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 9, bytes.begin() + 22),
              Bytes().str("root").vec());
}

TEST_F(WindowRecordTest, EveryFieldInItsPlace) {
    CYOXWindow* w = NewWindow("w");
    w->SetClassName("Dialog");
    w->SetAddString("extra");
    w->SetAddData(7);
    w->SetBit(STATUS_IsActive);
    w->SetState(3, 0);
    w->SetSubState(2);
    // The setter takes left, top, right, bottom, but the record stores left, right, top, bottom,
    // so below 1, 2, 3, 4 become clip 1, 3, 2, 4.
    w->SetClipOffset(1, 2, 3, 4);  // left, top, right, bottom
    w->SetHotAlign(5);
    w->SetHotOffset(-1, -2);
    w->SetLayer(6);
    w->SetMaxLayer(9);
    w->SetMask(10, 20, 30, 40);
    // The bottom side value lands in sides[3], and limitLeft {min, max, valid} fills limits[0],
    // limits[1] and valid[0] below.
    w->GetLayout().nBottomSide = 1;
    w->GetLayout().limitLeft = {-5, 5, 1};
    w->GetLayout().nLayoutFrom = 1;
    w->SetExtX(11);
    w->SetExtY(12);
    w->SetExtW(13);
    w->SetExtH(14);
    w->SetScreenRect({100, 200, 300, 400});
    auto t = std::make_unique<TestRender>();
    t->nValue = 3;
    t->strText = "x";
    w->AddRender(std::move(t));

    WindowRecordBytes e;
    e.name = "w";
    e.className = "Dialog";
    e.addString = "extra";
    e.addData = 7;
    // Every expected status here has bit 0 set in addition to the flags the test turns on.
    e.status = 1u | (1u << STATUS_IsActive);
    e.state = 3;
    e.subState = 2;
    e.clip[0] = 1;
    e.clip[1] = 3;
    e.clip[2] = 2;
    e.clip[3] = 4;
    e.hotAlign = 5;
    e.hotX = -1;
    e.hotY = -2;
    e.layer = 6;
    e.maxLayer = 9;
    e.mask[0] = 10;
    e.mask[1] = 20;
    e.mask[2] = 30;
    e.mask[3] = 40;
    e.layout.sides[3] = 1;
    e.layout.limits[0] = -5;
    e.layout.limits[1] = 5;
    e.layout.valid[0] = 1;
    e.layout.layoutFrom = 1;
    e.extX = 11;
    e.extY = 12;
    e.extW = 13;
    e.extH = 14;
    e.screen[0] = 100;
    e.screen[1] = 200;
    e.screen[2] = 300;
    e.screen[3] = 400;
    // The render body is the common fields (version 15, empty name, default layout, State and
    // SubState -1), followed by TestRender's own fields: the int 3, then the string "x".
    e.renders.push_back(
        {"TestRender", CommonFieldBytes(15, 1, 1, "", LayoutBytes{}, 0, -1, -1).i32(3).str("x")});
    EXPECT_EQ(RecordOf(*w), e.File().vec());

    // And back: loading the bytes gives the same record.
    CYOXWindow* copy = LoadRecord(e.File());
    // Saving the loaded copy reproduces the same bytes, so no field is lost or moved on the way
    // back.
    EXPECT_EQ(RecordOf(*copy), e.File().vec());
    EXPECT_EQ(copy->GetClassName(), "Dialog");
    // The getter returns the stored order, so index 1 is the right clip, 3.
    EXPECT_EQ(copy->GetClipOffset()[1], 3);
    EXPECT_EQ(copy->GetRenderCount(), 1);
    // Renders read from a record are given the loading window as their owner.
    EXPECT_EQ(copy->GetRenderByIndex(0)->GetOwner(), copy);
    EXPECT_FALSE(copy->IsLoaded()) << "loading sends no OnLoad";
}

// b is flagged IsNotSerialByParent, so root's record lists only a and c as children, and a load
// gives back only those two in order.
TEST_F(WindowRecordTest, ChildrenNestInOrderAndSkipTheOnesMarked) {
    CYOXWindow* root = NewWindow("root");
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    CYOXWindow* c = NewWindow("c");
    root->AddChild(a);
    root->AddChild(b);
    root->AddChild(c);
    b->SetBit(STATUS_IsNotSerialByParent);
    for (CYOXWindow* w : {root, a, b, c})
        w->GetRect();  // cached: the "not dirty" bit and the screen rectangle are stored

    const uint32_t cached = 1u | (1u << STATUS_IsNotDirty);
    WindowRecordBytes ea, ec, er;
    ea.name = "a";
    ec.name = "c";
    er.name = "root";
    for (WindowRecordBytes* e : {&ea, &ec, &er})
        e->status = cached;
    // Root has no parent, so its stored rectangle is its raw layout offsets: the new-window
    // default of 20..70 on both axes.
    const int32_t rootRect[4] = {20, 70, 20, 70};  // raw offsets: no parent
    // Each child's default 20..70 is shifted by root's top-left of (20, 20): 20 + 20 = 40 and 70 +
    // 20 = 90.
    const int32_t kidRect[4] = {40, 90, 40, 90};   // 50 x 50 at (20, 20) in the root
    std::copy(rootRect, rootRect + 4, er.screen);
    std::copy(kidRect, kidRect + 4, ea.screen);
    std::copy(kidRect, kidRect + 4, ec.screen);
    // Children are nested as full record bodies, in the order they were added.
    er.children = {ea.Body(), ec.Body()};
    EXPECT_EQ(RecordOf(*root), er.File().vec());

    CYOXWindow* loaded = LoadRecord(er.File());
    ASSERT_EQ(loaded->GetChildCount(), 2);
    EXPECT_EQ(loaded->GetChildByIndex(0)->GetName(), "a");
    EXPECT_EQ(loaded->GetChildByIndex(1)->GetName(), "c");
}

// IsNotSerialChild drops the child-count field altogether, not just the children. The reader still
// reads every field after it in place, and ends with no children.
TEST_F(WindowRecordTest, NotSerialChildStoresNoChildrenField) {
    CYOXWindow* root = NewWindow("root");
    root->AddChild(NewWindow("kid"));
    root->SetBit(STATUS_IsNotSerialChild);
    root->GetRect();
    WindowRecordBytes e;
    e.name = "root";
    e.status = 1u | (1u << STATUS_IsNotSerialChild) | (1u << STATUS_IsNotDirty);
    // Root's stored rectangle is its raw default offsets: left and top 20, right and bottom 70.
    e.screen[0] = e.screen[2] = 20;
    e.screen[1] = e.screen[3] = 70;
    e.childCount = false;
    EXPECT_EQ(RecordOf(*root), e.File().vec());
    CYOXWindow* loaded = LoadRecord(e.File());
    EXPECT_EQ(loaded->GetChildCount(), 0);
    EXPECT_EQ(loaded->GetHotAlign(), 2) << "the fields after the missing count still load";
}

// Builds a record at each older version with the same layout values, plus a child and a render. It
// then checks which fields are read, how the percent offsets are scaled, and that a save writes
// the current version.
TEST_F(WindowRecordTest, OlderVersions) {
    struct Case {
        int version;
        int32_t left, percent;
        int32_t expectedLeft;
        bool limits;  // stored from version 10
        bool valid;   // from 11
        bool from;    // from 12
    };
    const Case cases[] = {
        {2, 25, 0, 25, false, false, false},    // no percent field
        {7, 25, 1, 2500, false, false, false},  // percent in hundredths
        {7, 25, 0, 25, false, false, false},   {8, 25, 1, 25, false, false, false},
        {10, 25, 0, 25, true, false, false},   {11, 25, 0, 25, true, true, false},
        {12, 25, 0, 25, true, true, true},     {14, 25, 0, 25, true, true, true},
    };
    for (const Case& c : cases) {
        WindowRecordBytes e;
        e.version = c.version;
        e.name = "old";
        e.layout.offsets[0] = c.left;
        e.layout.percent = c.percent;
        e.layout.limits[0] = 3;  // left min
        e.layout.valid[0] = 1;
        e.layout.layoutFrom = 1;
        // Records of version 12 and below carry extra fields. The loader reads past them, as the
        // layout, child and render checks after the load show.
        if (c.version <= 12) e.obsolete = {Bytes().i32(1).i32(2), Bytes()};
        WindowRecordBytes kid;
        kid.version = c.version;
        kid.name = "kid";
        e.children = {kid.Body()};
        // A render object stored with the record's version (State from 13, SubState 15).
        e.renders.push_back(
            {"TestRender", CommonFieldBytes(c.version, 1, 0, "ro", LayoutBytes{}, 0, 4, 5)
                               .i32(8)
                               .append(c.version >= 14 ? Bytes().str("s") : Bytes())});
        CYOXWindow* w = LoadRecord(e.File());
        const CYOXLayout& l = w->GetLayout();
        EXPECT_EQ(w->GetArchiveVersion(), c.version);
        EXPECT_EQ(l.nLeft, c.expectedLeft) << c.version;
        // The default right offset 70 is scaled the same way, to 7000, only for percent records of
        // version 7 or below.
        EXPECT_EQ(l.nRight, c.percent && c.version <= 7 ? 7000 : 70) << c.version;
        EXPECT_EQ(l.limitLeft.nMin, c.limits ? 3 : 0) << c.version;
        EXPECT_EQ(l.limitLeft.bValid, c.valid ? 1 : 0) << c.version;
        EXPECT_EQ(l.nLayoutFrom, c.from ? 1 : 0) << c.version;
        ASSERT_EQ(w->GetChildCount(), 1) << c.version;
        EXPECT_EQ(w->GetFirstChild()->GetName(), "kid");
        // Every one of these older versions loads the window's SubState as 255.
        EXPECT_EQ(w->GetSubState(), 255);
        ASSERT_EQ(w->GetRenderCount(), 1);
        const auto* t = dynamic_cast<TestRender*>(w->GetRenderByIndex(0));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->nValue, 8) << c.version;
        // Render State is read from version 13 and SubState from 15; below that each stays -1.
        EXPECT_EQ(t->State, c.version >= 13 ? 4 : -1) << c.version;
        EXPECT_EQ(t->SubState, c.version >= 15 ? 5 : -1) << c.version;
        EXPECT_EQ(t->strText, c.version >= 14 ? "s" : "") << c.version;
        // Saved again, the record is version 15.
        EXPECT_EQ(RecordOf(*w)[8], 15);
    }
}

// A mask whose fourth channel is 0 loads as all four channels 255, whatever the other three held.
TEST_F(WindowRecordTest, AZeroAlphaMaskLoadsAsWhite) {
    WindowRecordBytes e;
    e.mask[0] = 1;
    e.mask[1] = 2;
    e.mask[2] = 3;
    e.mask[3] = 0;
    CYOXWindow* w = LoadRecord(e.File());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->GetMask()[i], 255);
}

// An unknown render class has its bytes skipped. The renders before and after it, the child and
// the trailing addString all still load.
TEST_F(WindowRecordTest, UnknownClassesAreSkippedAndEverythingAfterLoads) {
    WindowRecordBytes e;
    e.name = "w";
    Bytes ro1 = CommonFieldBytes(15, 1, 0, "first", LayoutBytes{}, 0, -1, -1).i32(1).str("a");
    // Arbitrary content for the unknown class. The loader never parses it, so only its stored
    // extent matters.
    Bytes junk = Bytes().i32(123).str("whatever").u8(9);
    Bytes ro3 = CommonFieldBytes(15, 1, 0, "third", LayoutBytes{}, 0, -1, -1).i32(3).str("c");
    e.renders = {{"TestRender", ro1}, {"NoSuchClass", junk}, {"TestRender", ro3}};
    WindowRecordBytes kid;
    kid.name = "kid";
    e.children = {kid.Body()};
    e.addString = "tail";
    CYOXWindow* w = LoadRecord(e.File());
    ASSERT_EQ(w->GetRenderCount(), 2);
    EXPECT_EQ(w->GetRenderByIndex(0)->GetName(), "first");
    EXPECT_EQ(w->GetRenderByIndex(1)->GetName(), "third");
    EXPECT_EQ(w->GetChildCount(), 1);
    EXPECT_EQ(w->GetAddString(), "tail");
}

// Animate and EffectLogic load as CYOXStoredRender objects. Saving gives back the exact input
// bytes, including those renders' own fields.
TEST_F(WindowRecordTest, ClassesNotBuiltYetSurviveLoadAndSave) {
    WindowRecordBytes e;
    e.name = "design";
    Bytes picture =
        CommonFieldBytes(15, 1, 1, "bg", LayoutBytes{}, 2, -1, 3).str("bg.png").i32(0x11223344);
    Bytes effect = CommonFieldBytes(15, 0, 0, "ev", LayoutBytes{}, 0, 1, -1).u8(1).u8(2);
    e.renders = {
        {"Animate", picture},
        {"EffectLogic", effect},
        {"TestRender", CommonFieldBytes(15, 1, 1, "", LayoutBytes{}, 0, -1, -1).i32(0).str("")}};
    CYOXWindow* w = LoadRecord(e.File());
    ASSERT_EQ(w->GetRenderCount(), 3);
    EXPECT_NE(dynamic_cast<CYOXStoredRender*>(w->GetRenderByIndex(0)), nullptr);
    EXPECT_EQ(RecordOf(*w), e.File().vec());
}

// A render stored as VariableChange loads with the ID EventLogic and is saved under that name with
// the same body bytes.
TEST_F(WindowRecordTest, AnAliasIsSavedUnderItsTarget) {
    WindowRecordBytes e;
    // An event list with no events, IsOnlyExcuteOnce 1, strSave "s".
    Bytes body = CommonFieldBytes(15, 1, 0, "v", LayoutBytes{}, 0, -1, -1).i32(0).i32(1).str("s");
    e.renders = {{"VariableChange", body}};
    CYOXWindow* w = LoadRecord(e.File());
    ASSERT_EQ(w->GetRenderCount(), 1);
    EXPECT_STREQ(w->GetRenderByIndex(0)->GetID(), "EventLogic");
    WindowRecordBytes saved = e;
    saved.renders = {{"EventLogic", body}};
    EXPECT_EQ(RecordOf(*w), saved.File().vec());
}

// Cuts a valid file every 7 bytes, starting with the empty cut, and expects each partial read to
// fail.
TEST_F(WindowRecordTest, DamagedRecordsFailWithoutHarm) {
    WindowRecordBytes e;
    e.name = "w";
    const std::vector<uint8_t> whole = e.File().vec();
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        CYOXMessage msg;
        msg.LoadBytes(whole.data(), static_cast<int>(cut));
        CYOXWindow* w = CYOXWindow::Create();
        EXPECT_FALSE(w->SerialRecord(msg)) << cut;
    }
    // A length that claims more than the file holds.
    Bytes lie;
    // Two 32-bit values of 1000 where lengths are read, then the version byte 15, in a file only 9
    // bytes long.
    lie.i32(1000).i32(1000).u8(15);
    CYOXMessage msg;
    msg.LoadBytes(lie.data(), static_cast<int>(lie.size()));
    EXPECT_FALSE(CYOXWindow::Create()->SerialRecord(msg));
}

// Wraps one empty record in 300 parents, 301 levels in all. SerialRecord fails, yet keeps the
// levels it built before refusing, and that chain is measured below.
TEST_F(WindowRecordTest, NestingIsBounded) {
    // 300 windows each inside the previous one: the deepest ones are refused.
    Bytes body = WindowRecordBytes{}.Body();
    for (int i = 0; i < 300; ++i) {
        WindowRecordBytes outer;
        outer.children = {body};
        body = outer.Body();
    }
    Bytes file;
    // nested wraps the outermost body as the file's top-level record.
    file.nested(body);
    CYOXMessage msg;
    msg.LoadBytes(file.data(), static_cast<int>(file.size()));
    CYOXWindow* w = CYOXWindow::Create();
    EXPECT_FALSE(w->SerialRecord(msg));
    int depth = 0;
    // Counts the levels that loaded by following first children down from the top window.
    for (CYOXWindow* c = w; c->GetFirstChild(); c = c->GetFirstChild())
        ++depth;
    EXPECT_GT(depth, 200);
    EXPECT_LT(depth, 300);
}

// Clone gives a parentless copy with a new handle and ID. The child and render are new objects,
// AddData is copied, and the copy is not marked loaded.
TEST_F(WindowRecordTest, CloneCopiesTheSubtreeWithNewIdentities) {
    CYOXWindow* parent = NewWindow("parent");
    CYOXWindow* w = NewWindow("w");
    parent->AddChild(w);
    CYOXWindow* kid = NewWindow("kid");
    w->AddChild(kid);
    w->AddRender(std::make_unique<TestRender>());
    w->SetAddData(5);
    CYOXWindow* copy = w->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, w);
    EXPECT_NE(copy->GetWindowHandle(), w->GetWindowHandle());
    EXPECT_NE(copy->GetID(), w->GetID());
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetAddData(), 5u);
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_NE(copy->GetFirstChild(), kid);
    EXPECT_EQ(copy->GetRenderCount(), 1);
    EXPECT_NE(copy->GetRenderByIndex(0), w->GetRenderByIndex(0));
    EXPECT_FALSE(copy->IsLoaded());
}

// ReplaceContent keeps target's handle, parent and sibling position, but takes the name, AddString
// and children from source. Source has no render, so target's old render is gone too.
TEST_F(WindowRecordTest, ReplaceContentKeepsPlaceAndHandle) {
    CYOXWindow* parent = NewWindow("parent");
    CYOXWindow* before = NewWindow("before");
    CYOXWindow* target = NewWindow("target");
    CYOXWindow* after = NewWindow("after");
    parent->AddChild(before);
    parent->AddChild(target);
    parent->AddChild(after);
    target->AddChild(NewWindow("oldKid"));
    target->AddRender(std::make_unique<TestRender>());
    CYOXWindow* source = NewWindow("source");
    source->AddChild(NewWindow("newKid"));
    source->SetAddString("from source");
    const uint32_t handle = target->GetWindowHandle();
    std::vector<std::string> added;
    // The hook sees the add-child notices made during the replacement. It is cleared right after,
    // so later calls do not write into the local vector.
    ctx->GetSystemBridge().addChildHook = [&](CYOXWindow* p, CYOXWindow* c) {
        added.push_back(p->GetName().str() + ">" + c->GetName().str());
    };
    ASSERT_TRUE(target->ReplaceContent(*source));
    ctx->GetSystemBridge().addChildHook = nullptr;
    EXPECT_EQ(target->GetWindowHandle(), handle);
    EXPECT_EQ(target->GetParent(), parent);
    EXPECT_EQ(target->GetPrevSibling(), before);
    EXPECT_EQ(target->GetNextSibling(), after);
    EXPECT_EQ(target->GetName(), "source");
    EXPECT_EQ(target->GetAddString(), "from source");
    ASSERT_EQ(target->GetChildCount(), 1);
    EXPECT_EQ(target->GetFirstChild()->GetName(), "newKid");
    EXPECT_EQ(target->GetRenderCount(), 0);
    // The single notice names the parent and the replaced window under its new name, source.
    EXPECT_EQ(added, (std::vector<std::string>{"parent>source"}));
}

}  // namespace
