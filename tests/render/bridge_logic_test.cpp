// "BridgeMessage" and "MiniLogic": forwarding with order, sender and arguments, relations,
// budgets per frame, cycles through the own window and through hidden windows, deleted
// targets; assignments of every value kind and the start-up table; stored forms.
#include <gtest/gtest.h>

#include <cstring>

#include "render/CRenderObject_BridgeMessage.h"
#include "render/CRenderObject_MiniLogic.h"
#include "render/logic_test_helpers.h"
#include "services/CYOXStartupCfg.h"

namespace {

using BridgeTest = LogicTest;
using BM = CRenderObject_BridgeMessage;
using ML = CRenderObject_MiniLogic;

// Appends a link and fills it: msg is the message heard, transmsg the name sent on, nTransferType
// where it goes (0 parent or named ancestor, 1 sibling, 2 child path, 3 own window, 4 booked
// listeners, as these tests use them) and TransferWndName the target name.
BM::Link& AddLink(BM* b, const char* msg, const char* trans, int type, const char* target,
                  uint32_t flags = 0) {
    BM::Link& l = b->AddLink();
    l.msg = msg;
    l.transmsg = trans;
    l.nTransferType = type;
    l.TransferWndName = target;
    l.flags = flags;
    return l;
}

// Sends OnLoad to the window itself, so that the links added before it are registered for
// forwarding.
void Load(CYOXWindow* w) {
    CYOXMessage m;
    w->ProcMessage("OnLoad", m, w);
}

TEST_F(BridgeTest, ForwardsInOrderWithSenderAndArguments) {
    CYOXWindow* panel = Child(root, "panel", 0, 0, 10, 10);
    CYOXWindow* w = Child(panel, "w", 0, 0, 10, 10);
    CYOXWindow* sib = Child(panel, "sib", 0, 0, 10, 10);
    CYOXWindow* kid = Child(w, "kid", 0, 0, 10, 10);
    CYOXWindow* grand = Child(kid, "grand", 0, 0, 10, 10);
    CYOXWindow* listener = Child(root, "listener", 0, 0, 1, 1);
    for (CYOXWindow* x : {panel, sib, kid, grand, listener})
        Observe(x);
    // Type 4 reaches windows that booked the outgoing name with the window manager, so only the
    // listener gets ToAll.
    ctx->GetWindowMgr().BookMessage(listener, "ToAll");
    auto* b = Attach<BM>(w);
    AddLink(b, "Click", "ToParent", 0, "");
    AddLink(b, "Click", "ToSibling", 1, "sib");
    AddLink(b, "Click", "ToChild", 2, "kid:grand");
    AddLink(b, "Click", "ToAll", 4, "", BM::kSenderSelf);
    AddLink(b, "Click", "ToNamedParent", 0, "panel");
    // A frame runs before the click, and seen is cleared so that only the forwarded messages are
    // compared.
    Load(w);
    Frame();
    seen.clear();
    CYOXMessage m;
    int32_t v = 42;
    m.SerialInt(v);
    // The sibling is the sender, to show that forwarding keeps the original sender unless
    // kSenderSelf is set.
    CYOXWindow* clicker = sib;
    w->ProcMessage("Click", m, clicker);
    // The links fire in the order they were added, and type 0 with the target "panel" finds that
    // named ancestor.
    EXPECT_EQ(SeenNames(),
              (std::vector<std::string>{"panel:ToParent", "sib:ToSibling", "grand:ToChild",
                                        "listener:ToAll", "panel:ToNamedParent"}));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].sender, clicker);  // the original sender is passed on
    EXPECT_EQ(seen[3].sender, w);        // SenderSelf
    Bytes args;
    args.i32(42);
    // Every forwarded message carries the same argument bytes, the single int32 42.
    for (const SeenMessage& s : seen)
        EXPECT_EQ(s.bytes, args.vec()) << s.name;
    EXPECT_EQ(b->GetLink(0)->ExecuteCnt, 1);
}

TEST_F(BridgeTest, SelfLinkWithItsOwnNameForwardsOnceAndStops) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    Observe(w);
    auto* b = Attach<BM>(w);
    // Type 3 sends back to the bridge's own window under the same name, Ping.
    AddLink(b, "Ping", "Ping", 3, "");
    Load(w);  // OnLoad registers the forwarder even for a link to itself
    Frame();
    seen.clear();
    CYOXMessage m;
    w->ProcMessage("Ping", m, w);
    // Two w:Ping are seen, the original and one forwarded copy; the copy does not forward again.
    EXPECT_EQ(Names({"Ping"}), (std::vector<std::string>{"w:Ping", "w:Ping"}));
    EXPECT_EQ(b->GetLink(0)->ExecuteCnt, 1);  // the repeat returns before counting
}

TEST_F(BridgeTest, CyclesEndThroughVisibleAndHiddenWindows) {
    // Two hidden windows whose bridges forward to each other under alternating names.
    CYOXWindow* a = Child(root, "a", 0, 0, 10, 10);
    CYOXWindow* c = Child(root, "c", 0, 0, 10, 10);
    auto* ba = Attach<BM>(a);
    auto* bc = Attach<BM>(c);
    AddLink(ba, "X", "Y", 1, "c");
    AddLink(ba, "Z", "W", 1, "c");
    AddLink(bc, "Y", "Z", 1, "a");
    AddLink(bc, "W", "X", 1, "a");
    Load(a);
    Load(c);
    a->Hide();
    c->Hide();
    CYOXMessage m;
    // With both windows hidden, the loop X to Y to Z to W to X still ends; the count only has to
    // lie between 1 and 400.
    a->ProcMessage("X", m, a);  // must return
    EXPECT_GT(ba->GetLink(0)->ExecuteCnt, 1);
    EXPECT_LT(ba->GetLink(0)->ExecuteCnt, 400);
    // Visible: the budget of 200 ends it within the frame and is renewed by the next one.
    a->Show();
    c->Show();
    Frame();
    a->ProcMessage("X", m, a);
    // One send uses up the budget (at most 0), and the next Frame refills it to 200.
    EXPECT_LE(ba->GetBudget(), 0);
    Frame();
    EXPECT_EQ(ba->GetBudget(), 200);
}

TEST_F(BridgeTest, DeletedTargetsAndDeletedOwner) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    CYOXWindow* t = Child(root, "t", 0, 0, 10, 10);
    Observe(t);
    auto* b = Attach<BM>(w);
    AddLink(b, "Go", "Got", 1, "t");
    Load(w);
    CYOXMessage m;
    w->ProcMessage("Go", m, w);
    EXPECT_EQ(Names({"Got"}).size(), 1u);
    // FlushDeletedWindows frees the deleted window, so the cached target no longer resolves.
    t->Delete();
    ctx->FlushDeletedWindows();
    CYOXWindow* again = Child(root, "t", 0, 0, 10, 10);  // a new window of the same name
    Observe(again);
    seen.clear();
    w->ProcMessage("Go", m, w);
    EXPECT_TRUE(seen.empty());  // the cached target is gone; no lookup until edited
    // A receiver that deletes the bridge's window ends the walk.
    CYOXWindow* w2 = Child(root, "w2", 0, 0, 10, 10);
    CYOXWindow* killer = Child(root, "killer", 0, 0, 10, 10);
    // The hook deletes w2 while its bridge is still walking the links for Go; the second link,
    // After, must not run.
    killer->SetMessageHook([w2](CYOXWindow*, const char* name, const uint8_t*, int, CYOXWindow*) {
        if (std::strcmp(name, "Kill") == 0) w2->Delete();
    });
    auto* b2 = Attach<BM>(w2);
    AddLink(b2, "Go", "Kill", 1, "killer");
    AddLink(b2, "Go", "After", 1, "killer");
    Load(w2);
    w2->ProcMessage("Go", m, w2);
    EXPECT_TRUE(w2->IsDeleted());
    EXPECT_EQ(b2->GetLink(1)->ExecuteCnt, 0);
}

TEST_F(BridgeTest, FirstTimeSkipsConsumedMessagesAndGlobalListening) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    CYOXWindow* p = root;
    Observe(p);
    auto* b = Attach<BM>(w);
    AddLink(b, "Tap", "Tapped", 0, "", BM::kFirstTime);
    AddLink(b, "Broadcast", "Heard", 0, "", BM::kListenGlobal);
    Load(w);
    CYOXMessage m;
    // An execute count above zero marks the message as already handled, so kFirstTime skips it
    // until the count is reset to 0.
    m.IncExecuteCount();
    w->ProcMessage("Tap", m, w);
    EXPECT_TRUE(Names({"Tapped"}).empty());
    m.SetExecuteCount(0);
    w->ProcMessage("Tap", m, w);
    EXPECT_EQ(Names({"Tapped"}).size(), 1u);
    CYOXMessage g;
    // kListenGlobal lets the link hear a message sent through the window manager with no sender,
    // and type 0 forwards it to root.
    ctx->GetWindowMgr().ProcessMessage("Broadcast", g, nullptr);
    EXPECT_EQ(Names({"Heard"}).size(), 1u);
}

TEST_F(BridgeTest, BridgeStoredForm) {
    BM b;
    AddLink(&b, "m", "t", 2, "a:b", 5);
    Bytes want;
    // The expected bytes are the link count, then for each link its type, target, msg, transmsg
    // and flags.
    want.i32(1).i32(2).str("a:b").str("m").str("t").u32(5);
    EXPECT_EQ(Stored(b), want.vec());
    BM back;
    CYOXMessage r = Reader(want);
    back.Serial(r);
    EXPECT_EQ(Stored(back), want.vec());
    // A loaded link has no cached target yet (hTarget 0); AddMsg appends a link whose type is 4.
    EXPECT_EQ(back.GetLink(0)->hTarget, 0u);
    EXPECT_TRUE(back.DoCommand("AddMsg"));
    EXPECT_EQ(back.GetLink(1)->nTransferType, 4);
}

// ---- MiniLogic.

ML::Link& AddVar(ML::Item& item, int object, const char* window, const char* attr, int kind,
                 const char* value) {
    // Appends a variable to the item: nObjectID with YOXWindowName picks the target window (0 the
    // own window, 2 with a name a child, as used here), and nValueType picks how value becomes the
    // new attribute text.
    item.varLst.push_back(std::make_unique<ML::Link>());
    ML::Link& l = *item.varLst.back();
    l.nObjectID = object;
    l.YOXWindowName = window;
    l.AttributeName = attr;
    l.nValueType = kind;
    l.value = value;
    return l;
}

TEST_F(BridgeTest, MiniLogicAssignments) {
    ctx->GetStartupCfg().Set("Game", "title", "Orvo");
    ctx->GetStartupCfg().Set("a@b", "k", "at");
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    CYOXWindow* t = Child(w, "t", 0, 0, 10, 10);
    SetAttr(w, "CYOXWindow:Attribute:className", "Mine");
    // Kind 0 writes value as it is, 1 copies the named attribute of w (which holds Mine), 2 reads
    // @section@key from the start-up table with @@ standing for one @ and other text kept
    // unchanged, 6 adds (2 + 3 = 5), 7 subtracts (2 - 3 = -1), and 8 toggles a boolean.
    struct Case {
        const char* attr;
        const char* before;
        int kind;
        const char* value;
        const char* after;
    } cases[] = {
        {"CYOXWindow:Attribute:addString", "x", 0, "set", "set"},
        {"CYOXWindow:Attribute:addString", "x", 1, "CYOXWindow:Attribute:className", "Mine"},
        {"CYOXWindow:Attribute:addString", "x", 2, "@Game@title", "Orvo"},
        {"CYOXWindow:Attribute:addString", "x", 2, "@a@@b@k", "at"},
        {"CYOXWindow:Attribute:addString", "x", 2, "plain", "plain"},
        {"CYOXWindow:Attribute:addString", "x", 2, "", ""},
        {"CYOXWindow:Attribute:nLayer", "2", 6, "3", "5"},
        {"CYOXWindow:Attribute:nLayer", "2", 7, "3", "-1"},
        {"CYOXWindow:Status:IsVisible", "true", 8, "", "false"},
        {"CYOXWindow:Status:IsVisible", "false", 8, "", "true"},
    };
    for (const Case& c : cases) {
        auto* mini = Attach<ML>(w);
        ML::Item& item = mini->AddItem();
        item.msg = "Go";
        // Object 2 with the window "t" makes the assignment reach the child t rather than w.
        AddVar(item, 2, "t", c.attr, c.kind, c.value);
        Load(w);
        // The starting value is set after Load, right before the message.
        SetAttr(t, c.attr, c.before);
        CYOXMessage m;
        w->ProcMessage("Go", m, w);
        EXPECT_EQ(Attr(t, c.attr), c.after) << c.attr << " kind " << c.kind << " " << c.value;
        // Removing the logic object leaves only one handler for Go on w in the next case.
        w->DelRender(mini);
    }
}

TEST_F(BridgeTest, MiniLogicParametersAndFirstItemOnly) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    auto* mini = Attach<ML>(w);
    ML::Item& a = mini->AddItem();
    a.msg = "Set";
    // Kinds 3, 4 and 5 take a string, an int and a float from the message parameter at
    // nParamIndex.
    AddVar(a, 0, "", "CYOXWindow:Attribute:addString", 3, "").nParamIndex = 2;
    AddVar(a, 0, "", "CYOXWindow:Attribute:nLayer", 4, "").nParamIndex = 0;
    AddVar(a, 0, "", "CYOXWindow:Scale:fScaleX", 5, "").nParamIndex = 1;
    ML::Item& b = mini->AddItem();  // a second item of the same name never runs
    b.msg = "Set";
    AddVar(b, 0, "", "CYOXWindow:Attribute:addString", 0, "second");
    Load(w);
    CYOXMessage m;
    int32_t i = 7;
    float f = 0.5f;
    CYOXString s("text");
    // PushAddress before each value marks where a parameter starts, so index 0 is the int, 1 the
    // float and 2 the string.
    m.PushAddress();
    m.SerialInt(i);
    m.PushAddress();
    m.SerialFloat(f);
    m.PushAddress();
    m.SerialString(s);
    w->ProcMessage("Set", m, w);
    EXPECT_EQ(Attr(w, "CYOXWindow:Attribute:addString"), "text");
    EXPECT_EQ(Attr(w, "CYOXWindow:Attribute:nLayer"), "7");
    EXPECT_FLOAT_EQ(w->GetScaleX(), 0.5f);
}

TEST_F(BridgeTest, MiniLogicStoredFormAndClipboard) {
    ML mini;
    ML::Item& item = mini.AddItem();
    item.msg = "Go";
    item.ListenGlobal = 1;
    ML::Link& l = AddVar(item, 3, "s", "A", 4, "v");
    l.RenderName = "r";
    l.nParamIndex = 2;
    Bytes want;
    // The expected bytes are the item count, msg, the variable count, then window, render,
    // attribute, value, object, kind and parameter index, and last the item's ListenGlobal.
    want.i32(1).str("Go").i32(1).str("s").str("r").str("A").str("v").i32(3).i32(4).i32(2).i32(1);
    EXPECT_EQ(Stored(mini), want.vec());
    ML back;
    CYOXMessage r = Reader(want);
    back.Serial(r);
    EXPECT_EQ(Stored(back), want.vec());
    // Copy takes the first item, and Paste appends a copy of it that keeps its variable and value.
    EXPECT_TRUE(back.DoCommand("Copy", back.GetItem(0)));
    EXPECT_TRUE(back.DoCommand("Paste", &back));
    ASSERT_EQ(back.GetItemCount(), 2);
    EXPECT_EQ(back.GetItem(1)->varLst.size(), 1u);
    EXPECT_EQ(back.GetItem(1)->varLst[0]->value.str(), "v");
    EXPECT_TRUE(back.DoCommand("AddVariable", &back.GetItem(1)->varLst));
    EXPECT_EQ(back.GetItem(1)->varLst.size(), 2u);
    EXPECT_EQ(back.IsRender(), 0);
}

}  // namespace
