#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "property/CYOXEditHook.h"
#include "render/CYOXRenderRegistry.h"
#include "render/CYOXStoredRender.h"
#include "render/test_bytes.h"
#include "render/test_context.h"
#include "render/test_render_class.h"
#include "services/YOXCoreCfg.h"

namespace {

using RenderFrameworkTest = ContextTest;

// Bytes of an archive, to compare with hand-made ones.
std::vector<uint8_t> BytesOf(const CYOXMessage& m) {
    // Copies the first GetSize() bytes of the buffer, so two archives compare equal only when
    // their written bytes match exactly.
    return std::vector<uint8_t>(m.GetBuffer(), m.GetBuffer() + m.GetSize());
}

TEST(RenderRegistry, TheEngineClassesInOrder) {
    // Fills the global registry whose entries, class list and aliases are checked below.
    YOXRegisterRenderClasses();
    const char* names[] = {"EditBox",
                           "Picture",
                           "Frame",
                           "FrameHorz",
                           "FrameVert",
                           "Line",
                           "Link",
                           "Rectangle",
                           "Animate",
                           "Window",
                           "Context",
                           "UserRender",
                           "PictureMix",
                           "Particle",
                           "BridgeMessage",
                           "MiniLogic",
                           "LuaLogic",
                           "EventLogic",
                           "XMLLuaLogic",
                           "EffectLogic",
                           "ArrayLogic",
                           "ResizeLogic",
                           "TweenLogic",
                           "SliderLogic",
                           "DraggingLogic",
                           "VariableChange",
                           "ProgressControl",
                           "TopmostLogic",
                           "VertScrollBar",
                           "HorzScrollBar",
                           "PictureFrame",
                           "MoveLogic",
                           "TimerLogic",
                           "ArrayYOXWindowLogic"};
    const auto& entries = CYOXRenderRegistry::Get().GetEntries();
    // Asserted rather than expected, so the index loop below cannot read past the end of names.
    ASSERT_EQ(entries.size(), std::size(names));
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].typeName, names[i]) << i;
    // Only entries registered as listed appear here, in registration order, each followed by '|'
    // including the last; PictureMix, MiniLogic, VariableChange and the rest of the unlisted ones
    // are left out.
    EXPECT_EQ(CYOXRenderRegistry::Get().GetClassList(),
              "EditBox|Picture|Frame|FrameHorz|FrameVert|Line|Link|Rectangle|Animate|Window|"
              "Context|UserRender|Particle|BridgeMessage|LuaLogic|EventLogic|EffectLogic|"
              "ArrayLogic|ResizeLogic|TweenLogic|SliderLogic|DraggingLogic|");
    // Aliases resolve to their target's name.
    EXPECT_EQ(CYOXRenderRegistry::Get().Resolve("VariableChange"), "EventLogic");
    EXPECT_EQ(CYOXRenderRegistry::Get().Resolve("ArrayYOXWindowLogic"), "ArrayLogic");
    // A name that is neither an entry nor an alias gives an empty result rather than itself.
    EXPECT_EQ(CYOXRenderRegistry::Get().Resolve("Nope"), "");
}

// Uses a private registry, so nothing here touches the global one.
TEST(RenderRegistry, TheFirstRegistrationStartsTheListListedOrNot) {
    CYOXRenderRegistry r;
    r.Register("A", nullptr, false);
    r.Register("B", nullptr, false);
    r.Register("C", nullptr, true);
    r.Register("A", &YOXCreateRenderOf<TestRender>, true);  // a second "A": never found
    // "A" leads the list although it was registered unlisted, because the first registration
    // always starts it; "B" stays out, and the duplicate "A" appears again in its own place.
    EXPECT_EQ(r.GetClassList(), "A|C|A|");
    // Create takes the first "A", whose creator is null, so the creator of the later "A" is never
    // reached.
    EXPECT_EQ(r.Create("A"), nullptr) << "lookup takes the first entry";
}

TEST_F(RenderFrameworkTest, CreationByTypeName) {
    // CreateRender gives null for an unknown name, a null name, an entry that has no creator yet,
    // and a name in the wrong case.
    EXPECT_EQ(IRender::CreateRender("Nope"), nullptr);
    EXPECT_EQ(IRender::CreateRender(nullptr), nullptr);
    EXPECT_EQ(IRender::CreateRender("Animate"), nullptr) << "registered, not built yet";
    EXPECT_EQ(IRender::CreateRender("testrender"), nullptr) << "case matters";
    std::unique_ptr<IRender> t = IRender::CreateRender("TestRender");
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetID(), "TestRender");

    const CYOXRenderRegistry& reg = CYOXRenderRegistry::Get();
    std::unique_ptr<IRender> standIn = reg.CreateForLoad("Animate");
    ASSERT_NE(standIn, nullptr);
    EXPECT_STREQ(standIn->GetID(), "Animate");
    // Loading through an alias reports the target's ID, not the alias.
    EXPECT_STREQ(reg.CreateForLoad("VariableChange")->GetID(), "EventLogic");
    EXPECT_EQ(reg.CreateForLoad("Nope"), nullptr);
}

TEST_F(RenderFrameworkTest, AnAliasCreatesItsTarget) {
    struct FakeEventLogic : TestRender {
        const char* GetID() const override { return "EventLogic"; }
    };
    CYOXRenderRegistry& reg = CYOXRenderRegistry::Get();
    // SetCreator accepts a real entry but refuses an alias, which has no creator of its own.
    ASSERT_TRUE(reg.SetCreator("EventLogic", &YOXCreateRenderOf<FakeEventLogic>));
    EXPECT_FALSE(reg.SetCreator("VariableChange", &YOXCreateRenderOf<FakeEventLogic>));
    std::unique_ptr<IRender> ro = IRender::CreateRender("VariableChange");
    // The global creator is reset before any ASSERT can return early, so later tests never see the
    // fake creator.
    reg.SetCreator("EventLogic", nullptr);
    ASSERT_NE(ro, nullptr);
    EXPECT_STREQ(ro->GetID(), "EventLogic");
    EXPECT_NE(dynamic_cast<FakeEventLogic*>(ro.get()), nullptr);
}

TEST_F(RenderFrameworkTest, StoredFormAtVersion15) {
    // Every common field gets a value other than its default, so a field that is skipped or
    // misplaced changes the bytes.
    TestRender t;
    t.IsVisible = 0;
    t.nBlendMode = 3;
    t.SetName("pic");
    t.LayoutRect.nRightSide = 1;
    t.LayoutRect.nLeft = 5;
    t.LayoutRect.nRight = -5;
    t.LayoutRect.limitTop.bValid = 1;
    t.LayoutRect.limitTop.nMax = 9;
    t.nLayer = 4;
    t.State = 2;
    t.SubState = 7;
    t.nValue = 0x01020304;
    t.strText = "hi";
    CYOXMessage msg;
    ASSERT_TRUE(t.SerialObject(msg));

    // LayoutBytes is indexed by position, not by name: nRightSide lands in sides[2], nLeft and
    // nRight in offsets[0] and [1].
    LayoutBytes layout;
    layout.sides[2] = 1;
    layout.offsets[0] = 5;
    layout.offsets[1] = -5;
    layout.limits[7] = 9;  // top max
    layout.valid[3] = 1;   // top
    // Arguments follow the field order: version, visibility, blend mode, name, layout, layer,
    // State, SubState; the class's own int and string follow.
    Bytes inner = CommonFieldBytes(15, 0, 3, "pic", layout, 4, 2, 7);
    inner.i32(0x01020304).str("hi");
    Bytes expected;
    expected.nested(inner);
    EXPECT_EQ(BytesOf(msg), expected.vec());
}

TEST_F(RenderFrameworkTest, OlderVersionsKeepTheDefaultsOfLaterFields) {
    struct Case {
        int version;
        int32_t state, subState;
        const char* text;
    };
    // State first appears at version 13, the text at 14 and SubState at 15; a field absent at a
    // version keeps its default of -1 or empty.
    const Case cases[] = {
        {12, -1, -1, ""},  // neither State nor SubState, no text
        {13, 6, -1, ""},
        {14, 6, -1, "t"},
        {15, 6, 8, "t"},
    };
    for (const Case& c : cases) {
        LayoutBytes layout;
        layout.offsets[0] = 11;
        // The same 6 and 8 are offered for every version; only the version decides which of them
        // the record actually holds.
        Bytes inner = CommonFieldBytes(c.version, 1, 2, "n", layout, 3, 6, 8);
        inner.i32(77);
        // The class writes its text only from version 14, matching the table.
        if (c.version >= 14) inner.str("t");
        Bytes file;
        file.nested(inner);
        CYOXMessage outer;
        outer.LoadBytes(file.data(), static_cast<int>(file.size()));
        // The reader chooses which fields to expect from the archive version, not from the bytes
        // themselves.
        outer.SetArchiveVersion(static_cast<uint8_t>(c.version));
        TestRender t;
        ASSERT_TRUE(t.SerialObject(outer)) << c.version;
        EXPECT_EQ(t.State, c.state) << c.version;
        EXPECT_EQ(t.SubState, c.subState) << c.version;
        EXPECT_EQ(t.nValue, 77);
        EXPECT_EQ(t.strText, c.text);
        EXPECT_EQ(t.LayoutRect.nLeft, 11);
        EXPECT_EQ(t.GetName(), "n");
        EXPECT_EQ(t.nLayer, 3);
        // The read position reaching the end shows no field was skipped or read twice at any
        // version.
        EXPECT_EQ(outer.getMsgPos(), outer.GetSize()) << "the whole record is consumed";
    }
}

TEST_F(RenderFrameworkTest, ATruncatedRecordIsReported) {
    Bytes file;
    // The record claims more bytes than follow, so SerialObject must report failure instead of
    // reading on.
    file.i32(100).i32(100).i32(1);  // announces 100 bytes, holds 4
    CYOXMessage outer;
    outer.LoadBytes(file.data(), static_cast<int>(file.size()));
    TestRender t;
    EXPECT_FALSE(t.SerialObject(outer));
}

TEST_F(RenderFrameworkTest, CloneIsEqualAndIndependent) {
    CYOXWindow* w = NewWindow("w");
    auto t = std::make_unique<TestRender>();
    t->nValue = 5;
    t->strText = "orig";
    t->State = 1;
    TestRender* raw = t.get();
    w->AddRender(std::move(t));
    std::unique_ptr<IRender> copy = raw->Clone();
    ASSERT_NE(copy, nullptr);
    // The copy has no owner, even though the original belongs to a window.
    EXPECT_EQ(copy->GetOwner(), nullptr);
    auto* c = dynamic_cast<TestRender*>(copy.get());
    ASSERT_NE(c, nullptr);
    CYOXMessage a, b;
    raw->SerialObject(a);
    c->SerialObject(b);
    // Equal written bytes show every stored field was copied.
    EXPECT_EQ(BytesOf(a), BytesOf(b));
    c->strText = "changed";
    c->nValue = 6;
    // Changing the copy leaves the original untouched.
    EXPECT_EQ(raw->strText, "orig");
    EXPECT_EQ(raw->nValue, 5);
}

TEST_F(RenderFrameworkTest, AStandInWritesBackWhatItRead) {
    LayoutBytes layout;
    layout.offsets[3] = 40;
    Bytes inner = CommonFieldBytes(15, 1, 0, "kept", layout, 2, -1, -1);
    inner.str("image.png").i32(-7).u8(0xAB).u8(0xCD);  // a class payload we do not know
    Bytes file;
    file.nested(inner);
    CYOXMessage in;
    in.LoadBytes(file.data(), static_cast<int>(file.size()));
    std::unique_ptr<IRender> ro = CYOXRenderRegistry::Get().CreateForLoad("Animate");
    ASSERT_TRUE(ro->SerialObject(in));
    EXPECT_EQ(ro->GetName(), "kept");
    EXPECT_EQ(ro->nLayer, 2);
    auto* standIn = dynamic_cast<CYOXStoredRender*>(ro.get());
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->GetStoredBytes().size(), 18u + 4u + 2u);
    CYOXMessage out;
    ro->SerialObject(out);
    EXPECT_EQ(BytesOf(out), file.vec());
    EXPECT_EQ(ro->IsRender(), 0);
    // Its shared fields are attributes under its own type name.
    EXPECT_GE(ro->GetAttributeNameRef("Animate:Base:Name"), 0);
    CYOXStoredRender other("Line");
    EXPECT_GE(other.GetAttributeNameRef("Line:LayoutRect:Left"), 0);
    EXPECT_EQ(other.GetAttributeNameRef("Animate:Base:Name"), -1);
    // The clone keeps the stored payload, so it writes the same bytes as the original.
    std::unique_ptr<IRender> clone = ro->Clone();
    ASSERT_NE(clone, nullptr);
    CYOXMessage again;
    clone->SerialObject(again);
    EXPECT_EQ(BytesOf(again), file.vec());
}

TEST_F(RenderFrameworkTest, AttributesByPath) {
    CYOXWindow* w = NewWindow("w");
    auto t = std::make_unique<TestRender>();
    TestRender* r = t.get();
    w->AddRender(std::move(t));
    // Attribute paths have the form type, group and field joined by ':'; the result is an index
    // into the object's attribute table, -1 when unknown.
    const int name = r->GetAttributeNameRef("TestRender:Base:Name");
    ASSERT_GE(name, 0);
    EXPECT_EQ(r->GetAttributeNameRef("TestRender:Base:Name", name), name);
    // The second argument is a cached index: 0 means look the path up, any other value is returned
    // without checking the path.
    EXPECT_EQ(r->GetAttributeNameRef("TestRender:Base:Name", 0), name) << "0 is looked up";
    // Because the cached value is trusted, 7 comes back even for a meaningless path.
    EXPECT_EQ(r->GetAttributeNameRef("whatever", 7), 7) << "a cached index is trusted";
    EXPECT_EQ(r->GetAttributeNameRef("TestRender:Nope"), -1);
    r->SetAttribute(name, "renamed");
    EXPECT_EQ(r->GetName(), "renamed");
    EXPECT_STREQ(r->GetAttribute(name), "renamed");
    // GetAddress points at the member itself, not at a copy.
    EXPECT_EQ(r->GetAddress(name), &r->GetName());

    const int id = r->GetAttributeNameRef("TestRender:Base:RenderID");
    EXPECT_EQ(r->GetAttributeType(id), PT_TEXT);
    EXPECT_EQ(r->GetAttributeType(r->GetAttributeNameRef("TestRender:LayoutRect:Limit:Top:Max")),
              PT_INT);
    const int left = r->GetAttributeNameRef("TestRender:LayoutRect:Left");
    // SetAttribute parses the text into the field's type, here a signed int.
    r->SetAttribute(left, "-30");
    EXPECT_EQ(r->LayoutRect.nLeft, -30);
    EXPECT_STREQ(r->GetAttribute(r->GetAttributeNameRef("TestRender:nValue")), "0");
    // An index out of range reads as an empty string and has no address.
    EXPECT_STREQ(r->GetAttribute(-1), "");
    EXPECT_EQ(r->GetAddress(999), nullptr);
}

TEST_F(RenderFrameworkTest, StateIsShownAsAnIndexIntoItsOptions) {
    TestRender r;
    // State and SubState are chosen from a list of options, with -1 as option 0, so the shown
    // index is value + 1: State -1 shows "0", and setting "9" on SubState stores 8.
    const int state = r.GetAttributeNameRef("TestRender:Base:State");
    const int sub = r.GetAttributeNameRef("TestRender:Base:SubState");
    EXPECT_EQ(r.GetAttributeType(state), PT_FUNCTION);
    EXPECT_STREQ(r.GetAttribute(state), "0");  // -1 is the option "-1"
    r.SetAttribute(state, "1");                // the option "State0"
    EXPECT_EQ(r.State, 0);
    r.SetAttribute(state, "0");
    EXPECT_EQ(r.State, -1);
    r.SetAttribute(sub, "9");
    EXPECT_EQ(r.SubState, 8);
    EXPECT_STREQ(r.GetAttribute(sub), "9");
    // Only a number is accepted; an option's text is ignored and the value kept.
    r.SetAttribute(state, "State0");  // not a number: unchanged
    EXPECT_EQ(r.State, -1);
}

TEST_F(RenderFrameworkTest, SetAttributeTellsTheOwner) {
    CYOXWindow* w = NewWindow("owner");
    CYOXWindow* listener = NewWindow("listener");
    Observe(w);
    Observe(listener);
    w->AddRender(std::make_unique<TestRender>());
    w->AddRender(std::make_unique<TestRender>());
    // The second of two objects, so the change is reported for an object that is not the window's
    // first.
    auto* r = static_cast<TestRender*>(w->GetRenderByIndex(1));
    const int value = r->GetAttributeNameRef("TestRender:nValue");

    r->SetAttribute(value, "12");
    EXPECT_EQ(r->nValue, 12);
    // With nothing set up, the write still stores the value and invalidates, but sends no message.
    EXPECT_TRUE(seen.empty()) << "nobody asked";
    EXPECT_FALSE(invalidated.empty());

    // With the owner's bit set, remote debugging on and a listener booked, one write sends
    // OnVariableChange to the owner and then OnSetAttribute to the listener.
    w->SetBit(STATUS_BeCareOfAttribute);
    ctx->GetCfg().SetBool("IsRemoteDebug", nullptr, true);
    ctx->GetWindowMgr().BookMessage(listener, "OnSetAttribute");
    r->SetAttribute(value, "13");
    ASSERT_EQ(SeenNames(),
              (std::vector<std::string>{"owner:OnVariableChange", "listener:OnSetAttribute"}));
    Bytes change;
    // Each text is prefixed by its length without terminator: 17 for the path, 2 for "13".
    change.i32(17).raw("TestRender:nValue", 17).i32(2).raw("13", 2);
    EXPECT_EQ(seen[0].bytes, change.vec());
    EXPECT_EQ(seen[0].sender, w);
    Bytes announce;
    // The announcement starts with 1 and carries the attribute's index in place of its path.
    announce.i32(1).i32(value).i32(2).raw("13", 2);
    EXPECT_EQ(seen[1].bytes, announce.vec());

    seen.clear();
    // Text that does not parse writes nothing, so nothing is announced either.
    r->SetAttribute(value, "junk");
    EXPECT_TRUE(seen.empty()) << "nothing written, nothing told";
}

TEST_F(RenderFrameworkTest, DrawFilter) {
    struct Case {
        int32_t visible, layer, state, subState;
        int passLayer, windowState, windowSubState;
        bool drawn;
    };
    // Visibility must be exactly 1; a pass layer of -1 accepts any layer, otherwise layers must
    // match; an object State or SubState of -1 accepts any window state, otherwise it must equal
    // the window's.
    const Case cases[] = {
        {1, 0, -1, -1, -1, 0, 255, true},  {0, 0, -1, -1, -1, 0, 255, false},
        {1, 3, -1, -1, 3, 0, 255, true},   {1, 3, -1, -1, 2, 0, 255, false},
        {1, 0, 2, -1, -1, 0, 255, false},  {1, 0, 2, -1, -1, 2, 255, true},
        {1, 0, -1, 1, -1, 0, 1, true},     {1, 0, -1, 1, -1, 0, 255, false},
        {2, 0, -1, -1, -1, 0, 255, false},  // only 1 is visible
    };
    for (const Case& c : cases) {
        TestRender r;
        r.IsVisible = c.visible;
        r.nLayer = c.layer;
        r.State = c.state;
        r.SubState = c.subState;
        EXPECT_EQ(r.IsDrawnIn(c.passLayer, c.windowState, c.windowSubState), c.drawn)
            << c.visible << " " << c.layer << " " << c.state << " " << c.subState;
    }
    CYOXStoredRender standIn("Animate");
    EXPECT_FALSE(standIn.IsDrawnIn(-1, 0, 0)) << "draws nothing";
}

TEST_F(RenderFrameworkTest, AnObjectRemovedByItsOwnHandlerLivesUntilTheHandlerReturns) {
    struct Selfish : TestRender {
        explicit Selfish(int* destroyed) : m_pDestroyed(destroyed) {
            RegisterHandler("OnBye", Bind<&Selfish::OnBye>());
        }
        ~Selfish() override { ++*m_pDestroyed; }
        // The handler removes its own object from the window and then keeps using it.
        void OnBye(const char*, CYOXWindow* w, CYOXMessage&, CYOXWindow*) {
            EXPECT_TRUE(w->DelRender(this));
            // Removal takes the object off the window at once, but destruction waits until the
            // message has been handled.
            EXPECT_EQ(*m_pDestroyed, 0);
            nValue = 99;  // still ours to touch
            afterDelete = w->GetRenderCount();
        }
        int* m_pDestroyed;
        int afterDelete = -1;
    };
    int destroyed = 0;
    CYOXWindow* w = NewWindow("w");
    w->AddRender(std::make_unique<Selfish>(&destroyed));
    w->AddRender(std::make_unique<TestRender>());
    CYOXMessage msg;
    w->ProcMessage("OnBye", msg, w);
    // Once ProcMessage returns the removed object is destroyed, exactly once.
    EXPECT_EQ(destroyed, 1) << "destroyed once the window was idle";
    EXPECT_EQ(w->GetRenderCount(), 1);
    EXPECT_STREQ(w->GetRenderByIndex(0)->GetID(), "TestRender");
}

TEST_F(RenderFrameworkTest, ObjectsReplacedWhileTheirHandlerRunsLiveUntilItReturns) {
    // The handler replaces its own window's content (the pane's "Paste"), then touches
    // itself: it must still be alive, and be destroyed once the window is idle.
    struct Replacer : TestRender {
        explicit Replacer(int* destroyed) : m_pDestroyed(destroyed) {
            RegisterHandler("OnReplace", Bind<&Replacer::OnReplace>());
        }
        ~Replacer() override { ++*m_pDestroyed; }
        void OnReplace(const char*, CYOXWindow* w, CYOXMessage&, CYOXWindow*) {
            w->DoWindowCommand("Paste");
            EXPECT_EQ(*m_pDestroyed, 0);
            nValue = 5;
        }
        int* m_pDestroyed;
    };
    CYOXWindow* source = NewWindow("source");
    source->AddRender(std::make_unique<TestRender>());
    // Copy on source supplies what Paste in w takes: source's name and its one TestRender,
    // replacing the Replacer.
    source->DoWindowCommand("Copy");
    int destroyed = 0;
    CYOXWindow* w = NewWindow("w");
    w->AddRender(std::make_unique<Replacer>(&destroyed));
    CYOXMessage msg;
    w->ProcMessage("OnReplace", msg, w);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(w->GetName(), "source");
    ASSERT_EQ(w->GetRenderCount(), 1);
    // The window's only object is the pasted TestRender; the Replacer was destroyed after its
    // handler returned.
    EXPECT_EQ(dynamic_cast<Replacer*>(w->GetRenderByIndex(0)), nullptr);
}

}  // namespace
