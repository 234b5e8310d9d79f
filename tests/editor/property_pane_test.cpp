// The property pane without widgets: editing every kind of row through the tree (texts
// read and shown, unreadable texts refused, each edit undone and redone), the commands of
// the window, colour and render-list groups, the window clipboard "YOXWindow.sha" and the
// option texts of the pane's editors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/CPropertyPane.h"
#include "core/PropertyEditText.h"
#include "edit_fixture.h"
#include "render/CYOXRenderRegistry.h"
#include "render/IRender.h"
#include "services/CFileSystem.h"
#include "window/YOXShareObject.h"

namespace {

// The row shows the stored int doubled and stores the typed text halved. Typing "10" stores 5, and
// the starting 3 is shown as "6". A non-numeric text reads as 0 through atoi.
const YOXPropertyAccessor kTwice = {
    [](void* o) { return std::to_string(*static_cast<int32_t*>(o) * 2); },
    [](void* o, const char* t) { *static_cast<int32_t*>(o) = std::atoi(t) / 2; },
};

// A render object with one row of every kind and value type, all of them stored, so undo
// (which reloads the window's record) brings each one back.
class KindsRender : public IRender {
public:
    // The type name is the registry key and the first part of every row path, such as
    // "KindsRender:nEdit".
    static constexpr const char* kType = "KindsRender";
    KindsRender() { SetPropertySink(ClassSink<KindsRender>()); }
    const char* GetID() const override { return kType; }
    // One function both writes and reads the archive, so this order is the record's layout. A
    // field left out here would not come back when undo reloads the record.
    void Serial(CIArchive& ar) override {
        ar.Serial(nEdit);
        ar.Serial(nIndex);
        ar.Serial(nSpin);
        ar.Serial(nFlags);
        ar.Serial(fSlider);
        ar.Serial(fValue);
        ar.Serial(strChoice);
        ar.Serial(strFile);
        ar.Serial(strDoc);
        ar.Serial(bOne);
        ar.Serial(bFour);
        ar.Serial(nHalf);
        for (int32_t& v : aInts)
            ar.Serial(v);
        for (float& v : aFloats)
            ar.Serial(v);
        for (uint8_t& c : aColour)
            ar.Serial(c);
        ar.Serial(nShort);
        ar.Serial(nUShort);
        ar.Serial(nChar);
        // All eight bytes of the buffer are stored one signed char at a time, including those
        // after the terminator.
        for (char& c : buffer)
            ar.Serial(reinterpret_cast<int8_t&>(c));
    }
    // The paths are the group names joined with ":" down to the row name. The colour group is
    // nested, giving "KindsRender:Colour:green".
    void DeclareProperties(CIEditHook* sink) override {
        sink->BeginGroup(this, kType, PK_COMMANDS, "Ping|");
        sink->PushGroup();
        sink->EditInt(&nEdit, "nEdit", PK_EDIT);
        sink->EditInt(&nIndex, "nIndex", PK_CHOICE_INDEX, "zero|one|two|");
        sink->EditInt(&nSpin, "nSpin", PK_SPIN, "0,10,2");
        sink->EditUInt(&nFlags, "nFlags", PK_FLAGS, "A=1|B=2|C=4|");
        sink->EditFloat(&fSlider, "%f", "fSlider", PK_SLIDER, "0:1000:100");
        sink->EditFloat(&fValue, "%.2f", "fValue", PK_EDIT);
        sink->EditString(&strChoice, "strChoice", PK_CHOICE_TEXT, "left|right|");
        sink->EditString(&strFile, "strFile", PK_FILE, "*.png");
        sink->EditString(&strDoc, "strDoc", PK_DOCUMENT);
        sink->EditBool(reinterpret_cast<bool*>(&bOne), "bOne", PK_EDIT);
        sink->EditBOOL(&bFour, "bFour", PK_EDIT);
        // The "Twice" row reads and writes nHalf through kTwice rather than directly.
        sink->EditFunction(&kTwice, "Twice", PK_EDIT, "0", nullptr, &nHalf, 1);
        sink->EditIntArray(aInts, 3, "aInts", PK_EDIT);
        sink->EditFloatArray(aFloats, "%.1f", 2, "aFloats", PK_EDIT);
        sink->EditShort(&nShort, "nShort", PK_EDIT);
        sink->EditUShort(&nUShort, "nUShort", PK_EDIT);
        sink->EditChar(&nChar, "nChar", PK_EDIT);
        // The buffer row edits through pBuffer with room for 8 bytes. The test shows seven
        // characters fit and eight are refused.
        sink->EditCharBuffer(&pBuffer, 0, 8, "buffer", PK_EDIT);
        // The colour group holds the four channel sliders, red to alpha, each ranging 0 to 255.
        sink->BeginGroup(aColour, "Colour", PK_COLOR);
        sink->PushGroup();
        sink->EditUChar(&aColour[0], "red", PK_SLIDER, "0:255");
        sink->EditUChar(&aColour[1], "green", PK_SLIDER, "0:255");
        sink->EditUChar(&aColour[2], "blue", PK_SLIDER, "0:255");
        sink->EditUChar(&aColour[3], "alpha", PK_SLIDER, "0:255");
        sink->PopGroup();
        sink->PopGroup();
    }
    void Render(CYOXDC*, const YOXRect&) override {}

    // The tests rely on these starting values. nEdit 1 with "[+]5" gives 6, fValue 0.25 with
    // "[-]0.5" gives -0.25, and alpha 40 is written by the colour copy. None of them equals a
    // case's edited value, so undo is seen to change each one.
    int32_t nEdit = 1, nIndex = 0, nSpin = 4;
    uint32_t nFlags = 1;
    float fSlider = 1.5f, fValue = 0.25f;
    CYOXString strChoice = "left", strFile = "a.png", strDoc = "doc";
    uint8_t bOne = 0;
    int32_t bFour = 1, nHalf = 3;
    int32_t aInts[3] = {1, 2, 3};
    float aFloats[2] = {0.5f, 1.5f};
    uint8_t aColour[4] = {10, 20, 30, 40};
    int16_t nShort = -2;
    uint16_t nUShort = 7;
    int8_t nChar = -3;
    char buffer[8] = "abc";
    // The buffer row is declared through this pointer, so it must point at buffer.
    char* pBuffer = buffer;
};

// The file system root and the share directory both point at dir. The colour file "rgba" and the
// window clipboard "YOXWindow.sha" are therefore written there.
class PropertyPaneTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        core->GetContext()->GetFileSystem().SetRoot(dir);
        YOXShareObject::SetDirectory(dir);
        Build();
        // After the engine's start-up, which registers its own classes afresh.
        CYOXRenderRegistry& r = CYOXRenderRegistry::Get();
        // The registry is reached through a static Get, so the class is registered only when it is
        // not there already.
        if (!r.IsRegistered(KindsRender::kType))
            r.Register(KindsRender::kType, &YOXCreateRenderOf<KindsRender>, false);
        // The pane records onto the core's undo stack, which is why core->Undo and Redo revert
        // pane edits.
        pane = std::make_unique<CPropertyPane>(core->GetUndo(), &host);
        pane->SetContext(core->GetContext());
    }
    // The pane goes before the fixture tears down the core it was built on. The share directory
    // set in SetUp is cleared.
    void TearDown() override {
        pane.reset();
        YOXShareObject::SetDirectory("");
        EditorTest::TearDown();
    }
    KindsRender* AddKinds(CYOXWindow* w) {
        auto ro = std::make_unique<KindsRender>();
        KindsRender* raw = ro.get();
        w->AddRender(std::move(ro));
        return raw;
    }
    // Undo reloads the window's record and replaces its render objects, so callers look the object
    // up again after every step instead of keeping a pointer.
    KindsRender* Kinds(CYOXWindow* w) {
        for (int i = 0; i < w->GetRenderCount(); ++i)
            if (auto* k = dynamic_cast<KindsRender*>(w->GetRenderByIndex(i))) return k;
        return nullptr;
    }
    // A missing path records a failure and returns one static empty node so the test can go on.
    // Writes to that node persist across calls.
    PropertyNode& Node(const std::string& path) {
        PropertyNode* n = pane->GetTree().FindByPath(path);
        EXPECT_NE(n, nullptr) << path;
        static PropertyNode none;
        return n ? *n : none;
    }
    // Tree nodes hold the text taken at build time, so the tree is rebuilt before reading.
    std::string Value(const std::string& path) {
        pane->Rebuild();
        return Node(path).value;
    }
    // The window's whole record as bytes, so two states can be compared exactly.
    std::vector<uint8_t> Record(CYOXWindow* w) {
        CYOXMessage msg;
        w->SerialRecord(msg);
        return std::vector<uint8_t>(msg.GetBuffer(), msg.GetBuffer() + msg.GetSize());
    }

    static std::string ReadFileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<CPropertyPane> pane;
};

// Every value type and editor kind: a readable text is written and shown as the type
// formats it, an unreadable one is refused, and undo / redo move between the two.
TEST_F(PropertyPaneTest, EditsEveryKindWithUndoAndRedo) {
    AddKinds(a);
    pane->ShowWindow(a);
    struct Case {
        const char* path;
        const char* text;   // the edit
        const char* shown;  // the value shown after a rebuild
        const char* bad;    // refused ("" = every text is readable)
        std::function<bool(KindsRender&)> stored;
    };
    const Case cases[] = {
        {"KindsRender:nEdit", "[+]5", "6", "x1", [](KindsRender& k) { return k.nEdit == 6; }},
        {"KindsRender:nIndex", "2", "2", "two", [](KindsRender& k) { return k.nIndex == 2; }},
        {"KindsRender:nSpin", "8", "8", "", [](KindsRender& k) { return k.nSpin == 8; }},
        {"KindsRender:nFlags", "5", "5", "-", [](KindsRender& k) { return k.nFlags == 5; }},
        {"KindsRender:fSlider", "1.750000", "1.750000", "abc",
         [](KindsRender& k) { return k.fSlider == 1.75f; }},
        {"KindsRender:fValue", "[-]0.5", "-0.25", ".",
         [](KindsRender& k) { return k.fValue == -0.25f; }},
        {"KindsRender:strChoice", "right", "right", "",
         [](KindsRender& k) { return k.strChoice == "right"; }},
        {"KindsRender:strDoc", "line 1\nline 2", "line 1\nline 2", "",
         [](KindsRender& k) { return k.strDoc == "line 1\nline 2"; }},
        {"KindsRender:bOne", "true", "true", "yes", [](KindsRender& k) { return k.bOne == 1; }},
        {"KindsRender:bFour", "0", "0", "no", [](KindsRender& k) { return k.bFour == 0; }},
        {"KindsRender:Twice", "10", "10", "", [](KindsRender& k) { return k.nHalf == 5; }},
        {"KindsRender:aInts", "7,8,9,", "7,8,9,", "",
         [](KindsRender& k) { return k.aInts[2] == 9; }},
        {"KindsRender:aFloats", "2.5,3,", "2.5,3.0,", "",
         [](KindsRender& k) { return k.aFloats[0] == 2.5f && k.aFloats[1] == 3.0f; }},
        {"KindsRender:nShort", "-300", "-300", "e1",
         [](KindsRender& k) { return k.nShort == -300; }},
        {"KindsRender:nUShort", "600", "600", "u", [](KindsRender& k) { return k.nUShort == 600; }},
        {"KindsRender:nChar", "-100", "-100", "q", [](KindsRender& k) { return k.nChar == -100; }},
        {"KindsRender:buffer", "abcdefg", "abcdefg", "abcdefgh",
         [](KindsRender& k) { return std::strcmp(k.buffer, "abcdefg") == 0; }},
        {"KindsRender:Colour:green", "200", "200", "z",
         [](KindsRender& k) { return k.aColour[1] == 200; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        pane->Rebuild();
        const std::string before = Node(c.path).value;
        if (*c.bad) {
            EXPECT_FALSE(pane->Edit(Node(c.path), c.bad));
            EXPECT_EQ(Value(c.path), before) << "an unreadable text leaves the value";
        }
        // The undo count is taken after the refused edit, so a refusal adding a step would also
        // fail this check.
        const size_t steps = core->GetUndo().GetCount();
        ASSERT_TRUE(pane->Edit(Node(c.path), c.text));
        EXPECT_TRUE(c.stored(*Kinds(a)));
        EXPECT_EQ(Value(c.path), c.shown);
        EXPECT_EQ(core->GetUndo().GetCount(), steps + 1) << "one undo step per edit";
        ASSERT_TRUE(core->Undo());
        EXPECT_EQ(Value(c.path), before);
        EXPECT_FALSE(c.stored(*Kinds(a)));
        ASSERT_TRUE(core->Redo());
        EXPECT_EQ(Value(c.path), c.shown);
        EXPECT_TRUE(c.stored(*Kinds(a)));
    }
    // The same text again and read-only rows change nothing.
    pane->Rebuild();
    const size_t steps = core->GetUndo().GetCount();
    EXPECT_FALSE(pane->Edit(Node("KindsRender:nEdit"), "6"));
    EXPECT_FALSE(pane->Edit(Node("CYOXWindow:Attribute:oldState"), "3"));
    EXPECT_EQ(core->GetUndo().GetCount(), steps);
}

TEST_F(PropertyPaneTest, WindowRowsRenameResizeAndToggle) {
    pane->ShowWindow(a);
    CYOXWindow* renamed = nullptr;
    pane->SetRenamedHandler([&](CYOXWindow* w) { renamed = w; });
    // Renaming calls the renamed handler with the window.
    ASSERT_TRUE(pane->Edit(Node("CYOXWindow:Attribute:name"), "panel"));
    EXPECT_EQ(a->GetName(), "panel");
    EXPECT_EQ(renamed, a);
    ASSERT_TRUE(pane->Edit(Node("CYOXWindow:SIZE:Width"), "140"));
    EXPECT_EQ(R(a).Width(), 140);
    // Resizing keeps the left edge at 10.
    EXPECT_EQ(R(a).left, 10) << "the window stays in place";

    // Booleans toggle: "true"/"1" -> "false", "false"/"0" -> "true", other texts stay.
    pane->Rebuild();
    PropertyNode& visible = Node("CYOXWindow:Status:IsVisible");
    ASSERT_EQ(visible.value, "true");
    ASSERT_TRUE(pane->ToggleBool(visible));
    EXPECT_FALSE(a->IsBitSet(STATUS_IsVisible));
    pane->Rebuild();
    ASSERT_TRUE(pane->ToggleBool(Node("CYOXWindow:Status:IsVisible")));
    EXPECT_TRUE(a->IsBitSet(STATUS_IsVisible));
    pane->Rebuild();
    // Writing the node's text directly gives the toggle a value it cannot read.
    Node("CYOXWindow:Status:IsVisible").value = "maybe";
    EXPECT_FALSE(pane->ToggleBool(Node("CYOXWindow:Status:IsVisible")));
    EXPECT_TRUE(a->IsBitSet(STATUS_IsVisible));

    // Undo walks back: visible twice toggled, width, name.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(core->Undo());
    EXPECT_EQ(R(a).Width(), 100);
    EXPECT_EQ(a->GetName(), "panel");
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{"a1"}) << "children untouched";
}

TEST_F(PropertyPaneTest, LayoutRowsKeepTheWindowInPlace) {
    pane->ShowWindow(a);
    const YOXRect before = R(a);
    // Right edge anchored to the parent's right side: the rectangle stays.
    ASSERT_TRUE(pane->Edit(Node("CYOXWindow:SIZE:WndLayout:RightSide"), "1"));
    EXPECT_EQ(a->GetLayout().nRightSide, ALIGNED_RIGHT);
    EXPECT_EQ(R(a), before);
    // Percent layout stores parts per ten thousand of the parent, so rounding may move each edge
    // by up to a pixel.
    ASSERT_TRUE(pane->Edit(Node("CYOXWindow:SIZE:WndLayout:IsPercent"), "1"));
    EXPECT_EQ(a->GetLayout().bPercent, 1);
    // Parts per ten thousand of the parent: within a pixel.
    EXPECT_NEAR(R(a).left, before.left, 1);
    EXPECT_NEAR(R(a).top, before.top, 1);
    EXPECT_NEAR(R(a).right, before.right, 1);
    EXPECT_NEAR(R(a).bottom, before.bottom, 1);
    // Two undos, one per layout edit, give back the exact rectangle and both old layout values.
    ASSERT_TRUE(core->Undo());
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(R(a), before);
    EXPECT_EQ(a->GetLayout().nRightSide, ALIGNED_LEFT);
    EXPECT_EQ(a->GetLayout().bPercent, 0);
    // The root has no parent: percent is refused.
    pane->ShowWindow(root);
    EXPECT_FALSE(pane->Edit(Node("CYOXWindow:SIZE:WndLayout:IsPercent"), "1"));
    EXPECT_EQ(root->GetLayout().bPercent, 0);
}

TEST_F(PropertyPaneTest, ColourRowsSetCopyAndPaste) {
    KindsRender* k = AddKinds(a);
    pane->ShowWindow(a);
    // Setting a colour writes red, green and blue only. Alpha keeps its 40.
    ASSERT_TRUE(pane->SetColour(Node("KindsRender:Colour"), 1, 2, 3));
    k = Kinds(a);
    EXPECT_EQ(std::vector<uint8_t>(k->aColour, k->aColour + 4),
              (std::vector<uint8_t>{1, 2, 3, 40}));
    // Copy writes the bytes in the order alpha, red, green, blue. It adds no undo step, so the
    // following undo reverts the SetColour instead.
    ASSERT_TRUE(pane->RunCommand(Node("KindsRender:Colour"), "copy", false));
    EXPECT_EQ(ReadFileBytes(dir + "rgba"), std::string("\x28\x01\x02\x03", 4))
        << "alpha, red, green, blue";
    ASSERT_TRUE(core->Undo());
    k = Kinds(a);
    EXPECT_EQ(k->aColour[0], 10);
    pane->Rebuild();
    // Paste reads the "rgba" file back, restoring 1, 2, 3 over the undone 10, 20, 30.
    ASSERT_TRUE(pane->RunCommand(Node("KindsRender:Colour"), "paste", false));
    k = Kinds(a);
    EXPECT_EQ(std::vector<uint8_t>(k->aColour, k->aColour + 4),
              (std::vector<uint8_t>{1, 2, 3, 40}));
    // The window's mask is a colour group too.
    pane->ShowWindow(b);
    ASSERT_TRUE(pane->SetColour(Node("CYOXWindow:Mask"), 255, 0, 0));
    uint8_t rgba[4];
    pane->Rebuild();
    ASSERT_TRUE(CPropertyPane::GetColour(Node("CYOXWindow:Mask"), rgba));
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(Node("CYOXWindow:Mask:green").value, "0");
}

TEST_F(PropertyPaneTest, RenderObjectsAddedAndDeletedThroughUndo) {
    pane->ShowWindow(a);
    // A command on the render list naming a registered render class adds an object of that class
    // and opens the list.
    ASSERT_TRUE(pane->RunCommand(Node("CYOXWindow:RenderLst"), "Rectangle", false));
    ASSERT_EQ(a->GetRenderCount(), 1);
    EXPECT_STREQ(a->GetRenderByIndex(0)->GetID(), "Rectangle");
    EXPECT_TRUE(Node("CYOXWindow:RenderLst").expanded) << "the list is opened";
    ASSERT_TRUE(pane->RunCommand(Node("CYOXWindow:RenderLst"), "Line", false));
    ASSERT_EQ(a->GetRenderCount(), 2);
    // DeleteRender on the list's first child removes the Rectangle, leaving the Line.
    ASSERT_TRUE(
        pane->RunCommand(*Node("CYOXWindow:RenderLst").GetFirstChild(), "DeleteRender", false));
    ASSERT_EQ(a->GetRenderCount(), 1);
    EXPECT_STREQ(a->GetRenderByIndex(0)->GetID(), "Line");
    ASSERT_TRUE(core->Undo());
    ASSERT_EQ(a->GetRenderCount(), 2);
    EXPECT_STREQ(a->GetRenderByIndex(0)->GetID(), "Rectangle");
    // Three undos revert the delete and both adds. A redo brings back only the first add.
    ASSERT_TRUE(core->Undo());
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(a->GetRenderCount(), 0);
    ASSERT_TRUE(core->Redo());
    EXPECT_EQ(a->GetRenderCount(), 1);
    EXPECT_EQ(ChildNames(a), std::vector<std::string>{"a1"});
}

// Copy writes a's record to "YOXWindow.sha" in the share directory. Paste replaces the target's
// properties, render objects and children, but only after the whole file has been read
// successfully.
TEST_F(PropertyPaneTest, WindowClipboardReplacesOnlyAfterALoad) {
    AddKinds(a);
    pane->ShowWindow(a);
    ASSERT_TRUE(pane->RunCommand(Node("CYOXWindow"), "Copy", true));
    ASSERT_TRUE(std::filesystem::exists(dir + "YOXWindow.sha"));

    // Pasting onto c: a's properties, render objects and children; c keeps its place.
    const YOXPoint place = c->GetPos();
    const std::vector<uint8_t> cBefore = Record(c);
    pane->ShowWindow(c);
    ASSERT_TRUE(pane->RunCommand(Node("CYOXWindow"), "Paste", true));
    EXPECT_EQ(c->GetName(), "a");
    EXPECT_EQ(c->GetPos(), place);
    EXPECT_EQ(ChildNames(c), std::vector<std::string>{"a1"});
    ASSERT_NE(Kinds(c), nullptr);
    // The pane shows the pasted window, and its tree is rebuilt with the new render object's rows.
    EXPECT_EQ(pane->GetWindow(), c);
    EXPECT_NE(pane->GetTree().FindByPath("KindsRender:nEdit"), nullptr) << "tree rebuilt";
    ASSERT_TRUE(core->Undo());
    // One undo gives back c's exact earlier record.
    EXPECT_EQ(Record(c), cBefore);
    ASSERT_TRUE(core->Redo());
    EXPECT_EQ(c->GetName(), "a");
    ASSERT_TRUE(core->Undo());

    // A damaged or missing clipboard file leaves the window as it was.
    const std::string bytes = ReadFileBytes(dir + "YOXWindow.sha");
    // The cases are a cut-off file, a short five-byte text and an empty file. Each is refused with
    // no change and no undo step.
    for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2),
                                       std::string("\x05\x00\x00\x00\x0F", 5), std::string()}) {
        std::ofstream(dir + "YOXWindow.sha", std::ios::binary) << damaged;
        const size_t steps = core->GetUndo().GetCount();
        EXPECT_FALSE(pane->PasteWindow()) << damaged.size();
        EXPECT_EQ(Record(c), cBefore);
        EXPECT_EQ(core->GetUndo().GetCount(), steps);
    }
    // A missing file is refused the same way.
    std::filesystem::remove(dir + "YOXWindow.sha");
    EXPECT_FALSE(pane->PasteWindow());
    EXPECT_EQ(Record(c), cBefore);
}

// CopySubtree keeps the row values under a path. PasteSubtree only accepts a node with the same
// path, and the paste is one undo step.
TEST_F(PropertyPaneTest, SubtreeCopyPastesMatchingPaths) {
    pane->ShowWindow(a);
    ASSERT_TRUE(pane->Edit(Node("CYOXWindow:Hot:HotOffsetX"), "7"));
    ASSERT_TRUE(pane->Edit(Node("CYOXWindow:Hot:nHotAlign"), "3"));
    pane->Rebuild();
    pane->CopySubtree(Node("CYOXWindow:Hot"));
    pane->ShowWindow(b);
    EXPECT_FALSE(pane->PasteSubtree(Node("CYOXWindow:SIZE"))) << "another path";
    ASSERT_TRUE(pane->PasteSubtree(Node("CYOXWindow:Hot")));
    EXPECT_EQ(Value("CYOXWindow:Hot:HotOffsetX"), "7");
    EXPECT_EQ(Value("CYOXWindow:Hot:nHotAlign"), "3");
    ASSERT_TRUE(core->Undo());
    EXPECT_EQ(Value("CYOXWindow:Hot:HotOffsetX"), "0");
}

// A render object that takes property drops: its group's callback stores which row was
// dropped on and the dragged path (both stored, so undo brings the old ones back).
class DropRender : public IRender {
public:
    static constexpr const char* kType = "DropRender";
    DropRender() { SetPropertySink(ClassSink<DropRender>()); }
    const char* GetID() const override { return kType; }
    void Serial(CIArchive& ar) override {
        ar.Serial(strTarget);
        ar.Serial(strDragged);
    }
    void DeclareProperties(CIEditHook* sink) override {
        // The group registers OnGroup with this object as its first argument.
        sink->BeginGroup(this, kType, PK_COMMANDS, "", &DropRender::OnGroup, this);
        sink->PushGroup();
        sink->EditString(&strTarget, "strTarget", PK_EDIT);
        sink->EditString(&strDragged, "strDragged", PK_EDIT);
        sink->PopGroup();
    }
    void Render(CYOXDC*, const YOXRect&) override {}
    // The callback ignores anything but a drop: no message, an empty text, or a text not ending in
    // "_". For a drop on strDragged it hears "strDragged_" and reads the dragged path from the
    // message.
    static void OnGroup(void* self, const char* text, void*, CYOXMessage* msg) {
        auto* r = static_cast<DropRender*>(self);
        const std::string t = text ? text : "";
        if (!msg || t.empty() || t.back() != '_') return;
        CYOXString path;
        msg->SerialString(path);
        r->strTarget = t.c_str();
        r->strDragged = path;
    }

    CYOXString strTarget = "none", strDragged = "none";
};

// A row dropped on another: the target's group hears the row's name and "_" with the
// dragged path, as one undo step; a group without a callback ignores the drop.
TEST_F(PropertyPaneTest, DroppedRowsReachTheTargetGroupThroughUndo) {
    CYOXRenderRegistry& r = CYOXRenderRegistry::Get();
    if (!r.IsRegistered(DropRender::kType))
        r.Register(DropRender::kType, &YOXCreateRenderOf<DropRender>, false);
    a->AddRender(std::make_unique<DropRender>());
    // Undo reloads the window's record, so the object is looked up afresh each time.
    auto current = [this] {
        return dynamic_cast<DropRender*>(a->GetRenderByIndex(a->GetRenderCount() - 1));
    };
    DropRender* drop = nullptr;
    pane->ShowWindow(a);
    struct Case {
        const char* target;
        const char* dragged;
        const char* heard;
    };
    // Each case drops a row path onto one of the group's rows and expects that row's name plus
    // "_".
    const Case cases[] = {
        {"DropRender:strDragged", "CYOXWindow:Hot:HotOffsetX", "strDragged_"},
        {"DropRender:strTarget", "CYOXWindow:SIZE", "strTarget_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        pane->Rebuild();
        // Each iteration ends with an undo, so the stack is back to no undo steps before the next
        // drop.
        ASSERT_FALSE(core->GetUndo().CanUndo());
        ASSERT_TRUE(pane->Drop(Node(c.target), c.dragged));
        ASSERT_NE(drop = current(), nullptr);
        EXPECT_STREQ(drop->strTarget.c_str(), c.heard);
        EXPECT_STREQ(drop->strDragged.c_str(), c.dragged);
        ASSERT_TRUE(core->Undo());
        ASSERT_NE(drop = current(), nullptr);
        EXPECT_STREQ(drop->strTarget.c_str(), "none");
        EXPECT_STREQ(drop->strDragged.c_str(), "none");
        EXPECT_FALSE(core->GetUndo().CanUndo()) << "one undo step per drop";
        ASSERT_TRUE(core->Redo());
        ASSERT_NE(drop = current(), nullptr);
        EXPECT_STREQ(drop->strTarget.c_str(), c.heard);
        ASSERT_TRUE(core->Undo());
    }
    // The window's own groups take no drops here.
    pane->Rebuild();
    // The window's own groups have no callback, so the drop is refused and records nothing.
    EXPECT_FALSE(pane->Drop(Node("CYOXWindow:Hot:HotOffsetX"), "DropRender:strTarget"));
    EXPECT_FALSE(core->GetUndo().CanUndo());
}

TEST_F(PropertyPaneTest, ChosenFilesAreBroughtIntoTheResources) {
    AddKinds(a);
    pane->ShowWindow(a);
    // A folder outside the resource root.
    char pattern[] = "/tmp/yox_outside_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string out = std::string(pattern) + "/";
    std::ofstream(out + "pic.png") << "new";
    std::ofstream(dir + "keep.png") << "old";
    std::ofstream(out + "keep.png") << "other";
    // A file from outside the root is copied into the root, and the row stores just its file name.
    ASSERT_TRUE(pane->ChooseFile(Node("KindsRender:strFile"), out + "pic.png"));
    EXPECT_EQ(Kinds(a)->strFile, "pic.png");
    EXPECT_EQ(ReadFileBytes(dir + "pic.png"), "new");
    pane->Rebuild();
    // A file of that name already in the root is kept, not overwritten, but the row still takes
    // the name.
    ASSERT_TRUE(pane->ChooseFile(Node("KindsRender:strFile"), out + "keep.png"));
    EXPECT_EQ(ReadFileBytes(dir + "keep.png"), "old") << "an existing file is kept";
    pane->Rebuild();
    // A missing file is refused and the row keeps "keep.png".
    EXPECT_FALSE(pane->ChooseFile(Node("KindsRender:strFile"), out + "missing.png"));
    std::filesystem::remove_all(out);
    EXPECT_EQ(Kinds(a)->strFile, "keep.png");
}

// Edits only send "OnVariableChange" once the window has STATUS_BeCareOfAttribute set. The message
// bytes carry the row's path.
TEST_F(PropertyPaneTest, ChangesAreAnnouncedToTheWindow) {
    std::vector<std::string> heard;
    a->SetMessageHook(
        [&](CYOXWindow*, const char* name, const uint8_t* bytes, int size, CYOXWindow*) {
            if (std::strcmp(name, "OnVariableChange") == 0)
                heard.push_back(std::string(reinterpret_cast<const char*>(bytes), size));
        });
    pane->ShowWindow(a);
    ASSERT_TRUE(pane->Edit(Node("CYOXWindow:Hot:HotOffsetX"), "3"));
    EXPECT_TRUE(heard.empty());
    a->SetBit(STATUS_BeCareOfAttribute);
    pane->Rebuild();
    ASSERT_TRUE(pane->Edit(Node("CYOXWindow:Hot:HotOffsetX"), "4"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].find("CYOXWindow:Hot:HotOffsetX"), std::string::npos);
}

TEST_F(PropertyPaneTest, ExpandedGroupsSurviveRebuilds) {
    pane->ShowWindow(a);
    const size_t collapsed = pane->VisibleRows().size();
    // Opening the Hot group shows its seven rows.
    pane->ToggleExpanded(Node("CYOXWindow:Hot"));
    EXPECT_EQ(pane->VisibleRows().size(), collapsed + 7);
    // Open groups are remembered by path, so Hot stays open when another window is shown.
    pane->ShowWindow(b);
    EXPECT_TRUE(Node("CYOXWindow:Hot").expanded);
    // "collapse" closes the row and its direct children.
    ASSERT_TRUE(pane->RunCommand(Node("CYOXWindow"), "collapse", false));
    EXPECT_EQ(pane->VisibleRows().size(), 1u);
}

// A choice index shows the option at that index. An out-of-range or non-numeric value, such as 3,
// -1 or "x", is shown as it is.
TEST(PropertyEditText, OptionTexts) {
    PropertyNode n;
    n.kind = PK_CHOICE_INDEX;
    n.options = "a|b|c|";
    const std::pair<const char*, const char*> shown[] = {
        {"2", "c"}, {"0", "a"}, {"3", "3"}, {"-1", "-1"}, {"x", "x"}};
    for (const auto& [value, text] : shown) {
        n.value = value;
        EXPECT_EQ(propedit::ShownText(n), text) << value;
    }
    // "0:1000:100" divides by 100, so "1.5" sits at 150 and position 175 reads "1.750000".
    const propedit::SliderRange s = propedit::ParseSlider("0:1000:100");
    EXPECT_EQ(propedit::SliderPosition(s, "1.5"), 150);
    EXPECT_EQ(propedit::SliderText(s, 175), "1.750000");
    // Without a third part the divisor is 1, so positions read as integers.
    const propedit::SliderRange s2 = propedit::ParseSlider("0:255");
    EXPECT_EQ(s2.divisor, 1);
    EXPECT_EQ(propedit::SliderText(s2, 17), "17");
    const propedit::SpinRange spin = propedit::ParseSpin("-5,20,5");
    EXPECT_EQ(spin.min, -5);
    EXPECT_EQ(spin.max, 20);
    EXPECT_EQ(spin.step, 5);
    // A flag counts as set when any of its bits is set. C=12 is set in 4. B=2 is not set in 13 (8
    // + 4 + 1). Ticking A and C gives 1 | 12 = 13.
    const auto flags = propedit::ParseFlags("A=1|B=2|C=12|");
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[2].name, "C");
    EXPECT_TRUE(propedit::IsFlagSet(flags[2], "4"));
    EXPECT_FALSE(propedit::IsFlagSet(flags[1], "13"));
    EXPECT_EQ(propedit::FlagsText(flags, {true, false, true}), "13");
}

// Twenty-five options give 17 in the popup and 8 under "more...", starting at "o17". With the
// colour group's four fixed entries only 15 fit, leaving 10.
TEST(PropertyEditText, CommandMenuOverflowsIntoMore) {
    std::string options;
    for (int i = 0; i < 25; ++i)
        options += "o" + std::to_string(i) + "|";
    const propedit::CommandMenu plain = propedit::LayoutCommandMenu(options, false);
    ASSERT_EQ(plain.options.size(), 2u);
    EXPECT_EQ(plain.options[0].size(), 17u);
    EXPECT_EQ(plain.options[1].size(), 8u);
    EXPECT_EQ(plain.options[1][0], "o17");
    const propedit::CommandMenu colour = propedit::LayoutCommandMenu(options, true);
    EXPECT_EQ(colour.fixed, (std::vector<std::string>{"expand", "collapse", "copy", "paste"}));
    EXPECT_EQ(colour.options[0].size(), 15u);
    EXPECT_EQ(colour.options[1].size(), 10u);
    // Exactly filling the popup still opens an (empty) "more..." submenu.
    std::string seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen += "x|";
    const propedit::CommandMenu full = propedit::LayoutCommandMenu(seventeen, false);
    ASSERT_EQ(full.options.size(), 2u);
    EXPECT_TRUE(full.options[1].empty());
}

// Int rows take digits and a leading '-' or '=' but no letters or '.'. Float rows take a '.' after
// "1" and after ".5" but not after "1.5". String rows take any key, and unsigned rows refuse a
// space.
TEST(PropertyEditText, EditBoxKeyFilter) {
    struct Case {
        int type;
        const char* current;
        char key;
        bool accepted;
    } cases[] = {
        {PT_INT, "12", '3', true},     {PT_INT, "12", '.', false},  {PT_INT, "", '-', true},
        {PT_INT, "", '=', true},       {PT_INT, "", 'a', false},    {PT_FLOAT, "1", '.', true},
        {PT_FLOAT, "1.5", '.', false}, {PT_FLOAT, ".5", '.', true}, {PT_STRING, "ab", 'x', true},
        {PT_STRING, "a.b", '.', true}, {PT_UINT, "1", ' ', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(propedit::AcceptsKey(c.type, c.current, c.key), c.accepted)
            << c.type << " " << c.current << " " << c.key;
}

}  // namespace
