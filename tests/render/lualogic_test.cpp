/*
 * Tests the script-linked logic objects LuaLogic and XMLLuaLogic. The stored forms are compared
 * byte by byte with tables built from Bytes, at archive versions 15 and 2, and then read back. The
 * property descriptions are captured through a recording sink, and the attribute paths are checked
 * to reach the right link in the right object. Commands are tested together with the "_LuaLogic"
 * clipboard file. Dispatch runs through a real Lua host: which link fires, the fallback callback,
 * and how long message and window proxies live, including when a script deletes the window during
 * delivery.
 */
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "property/CIEditHookBase.h"
#include "render/CRenderObject_LuaLogic.h"
#include "render/CRenderObject_XMLLuaLogic.h"
#include "render/CYOXRenderRegistry.h"
#include "render/lualogic_helpers.h"
#include "render/test_bytes.h"
#include "render/test_render_class.h"
#include "window/CYOXWindowMgr.h"

namespace {

using Link = CRenderObject_LuaLogic::Link;

// Copies out the whole buffer, whatever the message's mode or read position.
std::vector<uint8_t> BytesOf(const CYOXMessage& m) {
    return std::vector<uint8_t>(m.GetBuffer(), m.GetBuffer() + m.GetSize());
}

// A LuaLogic's shared fields as a new object has them.
Bytes NewObjectCommon(int version) {
    // Holds the shared fields that a default-constructed LuaLogic writes at the given archive
    // version.
    return CommonFieldBytes(version, 1, 0, "", LayoutBytes{}, 0, -1, -1);
}

// The stored form of one link.
Bytes LinkBytes(int version, std::string_view msg, std::string_view func, int32_t global,
                std::string_view script) {
    Bytes b;
    b.str(msg).str(func).i32(global);
    // Versions below 3 have no LuaScript, so their links are only message, function name and the
    // global flag.
    if (version >= 3) b.str(script);
    return b;
}

// The second link keeps its defaults, ListenGlobal 0 and an empty script, which is what
// TwoLinksPayload writes for it.
void FillTwoLinks(CRenderObject_LuaLogic& ro) {
    Link& a = ro.AddLink();
    a.Msg = "OnClick";
    a.LuaFunc = "Click";
    a.ListenGlobal = 1;
    a.LuaScript = "x=1";
    Link& b = ro.AddLink();
    b.Msg = "OnLoad";
    b.LuaFunc = "Load";
    ro.strLuaFile = "ui.lua";
    ro.callback = "Any";
}

Bytes TwoLinksPayload(int version) {
    Bytes b;
    // The link count comes first, then each link, then strLuaFile and callback as the last two
    // strings.
    b.i32(2)
        .append(LinkBytes(version, "OnClick", "Click", 1, "x=1"))
        .append(LinkBytes(version, "OnLoad", "Load", 0, ""))
        .str("ui.lua")
        .str("Any");
    return b;
}

// ---- Stored form.

TEST(LuaLogicStoredForm, ByteExactAtVersion15And2) {
    // At version 2 the expected bytes lose both LuaScript strings, including the "x=1" of the
    // first link.
    for (int version : {15, 2}) {
        CRenderObject_LuaLogic ro;
        FillTwoLinks(ro);
        CYOXMessage out;
        out.SetArchiveVersion(static_cast<uint8_t>(version));
        ASSERT_TRUE(ro.SerialObject(out));
        const Bytes expected = Bytes().nested(
            Bytes().append(NewObjectCommon(version)).append(TwoLinksPayload(version)));
        EXPECT_EQ(BytesOf(out), expected.vec()) << "version " << version;
    }
}

TEST(LuaLogicStoredForm, LoadingReplacesTheListWithFreshReferences) {
    const Bytes file =
        Bytes().nested(Bytes().append(NewObjectCommon(15)).append(TwoLinksPayload(15)));
    CRenderObject_LuaLogic ro;
    Link& old = ro.AddLink();
    old.Msg = "Old";
    old.LuaFuncRef = 7;  // never made by a host: nothing to release
    CYOXMessage in;
    in.LoadBytes(file.data(), static_cast<int>(file.size()));
    ASSERT_TRUE(ro.SerialObject(in));
    ASSERT_EQ(ro.GetLinkCount(), 2);
    const Link* a = ro.GetLink(0);
    EXPECT_EQ(a->Msg, "OnClick");
    EXPECT_EQ(a->LuaFunc, "Click");
    EXPECT_EQ(a->ListenGlobal, 1);
    EXPECT_EQ(a->LuaScript, "x=1");
    // Loaded links start with no cached function or message reference and a zero count, whatever
    // the replaced list held.
    EXPECT_EQ(a->LuaFuncRef, -1);
    EXPECT_EQ(a->nMsgRef, -1);
    EXPECT_EQ(a->ExecuteCnt, 0);
    EXPECT_EQ(ro.GetLink(1)->Msg, "OnLoad");
    EXPECT_EQ(ro.strLuaFile, "ui.lua");
    EXPECT_EQ(ro.callback, "Any");

    // Version 2 has no LuaScript; a stored ListenGlobal other than 1 reads as false.
    Bytes v2payload;
    // ListenGlobal is stored as 5 here, so this read proves that only 1 counts as true.
    v2payload.i32(1).append(LinkBytes(2, "OnShow", "Show", 5, "")).str("").str("");
    const Bytes v2 = Bytes().nested(Bytes().append(NewObjectCommon(2)).append(v2payload));
    CYOXMessage in2;
    in2.SetArchiveVersion(2);
    in2.LoadBytes(v2.data(), static_cast<int>(v2.size()));
    ASSERT_TRUE(ro.SerialObject(in2));
    ASSERT_EQ(ro.GetLinkCount(), 1);
    EXPECT_EQ(ro.GetLink(0)->Msg, "OnShow");
    EXPECT_EQ(ro.GetLink(0)->ListenGlobal, 0);
    EXPECT_EQ(ro.GetLink(0)->LuaScript, "");
}

TEST(LuaLogicStoredForm, AHugeCountStopsAtTheEndOfTheData) {
    Bytes payload;
    // The count claims 0x7FFFFFFF links but only one follows. The load fails without trying to
    // allocate that many and keeps the one link it could read.
    payload.i32(0x7FFFFFFF).append(LinkBytes(15, "A", "Fa", 0, ""));
    const Bytes file = Bytes().nested(Bytes().append(NewObjectCommon(15)).append(payload));
    CRenderObject_LuaLogic ro;
    CYOXMessage in;
    in.LoadBytes(file.data(), static_cast<int>(file.size()));
    EXPECT_FALSE(ro.SerialObject(in));
    ASSERT_EQ(ro.GetLinkCount(), 1);
    EXPECT_EQ(ro.GetLink(0)->LuaFunc, "Fa");
}

TEST(XMLLuaLogicStoredForm, ByteExactAndBack) {
    CRenderObject_XMLLuaLogic ro;
    ro.strLuaFile = "logic.lua";
    ro.strXMLFile = "events.xml";
    CYOXMessage out;
    ASSERT_TRUE(ro.SerialObject(out));
    const Bytes expected =
        Bytes().nested(Bytes().append(NewObjectCommon(15)).str("logic.lua").str("events.xml"));
    EXPECT_EQ(BytesOf(out), expected.vec());
    CRenderObject_XMLLuaLogic back;
    // The same buffer is read back after switching it to read mode.
    out.setMode(SM_READ);
    ASSERT_TRUE(back.SerialObject(out));
    EXPECT_EQ(back.strLuaFile, "logic.lua");
    EXPECT_EQ(back.strXMLFile, "events.xml");
    EXPECT_EQ(back.GetLinkCount(), 0);
}

TEST(LuaLogicRegistry, BothClassesAreCreatedByName) {
    YOXRegisterRenderClasses();
    std::unique_ptr<IRender> a = IRender::CreateRender("LuaLogic");
    std::unique_ptr<IRender> b = IRender::CreateRender("XMLLuaLogic");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(dynamic_cast<CRenderObject_LuaLogic*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<CRenderObject_XMLLuaLogic*>(b.get()), nullptr);
    EXPECT_EQ(a->IsRender(), 1);
    EXPECT_EQ(b->IsRender(), 1);
    EXPECT_TRUE(a->HasHandler("OnLoad"));
    EXPECT_TRUE(b->HasHandler("OnLoad"));
    // LuaLogic declares "OnLoad" as its only handler; the other messages reach it through the hook
    // installed at OnLoad.
    EXPECT_EQ(a->GetHandlerCount(), 1);
}

// ---- Property descriptions.

// Records declarations as lines: "type name kind options" (groups "G", "+D" when detached),
// "{" and "}" for PushGroup and PopGroup.
class RecordingSink : public CIEditHookBase {
public:
    void SetObject(void*) override {}
    void PushGroup() override { lines.push_back("{"); }
    void PopGroup() override { lines.push_back("}"); }
    void Clear() override {}
    int GetItemType(int) override { return PT_NONE; }

    std::vector<std::string> lines;

protected:
    void Declare(const YOXPropertyArgs& a) override {
        // Group declarations print "G" in place of the numeric type, so groups stand apart from
        // fields in the expected lines.
        std::string line = a.type == PT_GROUP ? "G" : std::to_string(a.type);
        line += " " + std::string(a.name) + " " + std::to_string(a.kind) + " " + a.options;
        if (a.detached) line += " +D";
        lines.push_back(line);
    }
};

TEST(LuaLogicProperties, DescriptionOfBothClasses) {
    CRenderObject_LuaLogic ro;
    Link& link = ro.AddLink();
    link.Msg = "OnClick";
    RecordingSink sink;
    ro.DeclareProperties(&sink);
    // Each link is its own detached group named after its Msg, holding six fields. "LuaFuncRef"
    // appears twice: once inside the link and once as the object's own cached fallback reference.
    const std::vector<std::string> expected = {
        "G LuaLogic 5 ListenMessage|AddLuaFunction|Paste|",
        "{",
        "G OnClick 5 Delete|Copy| +D",
        "{",
        "12 Msg 1 ",
        "4 ListenGlobal 3 false|true|",
        "12 LuaFunc 1 ",
        "1 LuaFuncRef 0 ",
        "12 LuaScript 1 ",
        "1 ExecuteCnt 0 ",
        "}",
        "12 strLuaFile 7 *.lua",
        "12 callback 1 ",
        "1 LuaFuncRef 0 ",
        "}",
    };
    EXPECT_EQ(sink.lines, expected);

    CRenderObject_XMLLuaLogic xml;
    RecordingSink xmlSink;
    xml.DeclareProperties(&xmlSink);
    const std::vector<std::string> xmlExpected = {
        "G XMLLuaLogic 5 ParseXML|ExecuteLua|",
        "{",
        "12 strXMLFile 7 *.xml",
        "12 strLuaFile 7 *.lua",
        "}",
    };
    EXPECT_EQ(xmlSink.lines, xmlExpected);
}

TEST(LuaLogicProperties, FieldsKeepTheirIndicesInEveryObject) {
    // The first object described has links: the object's own fields still have the same
    // indices in every LuaLogic, whatever links each has.
    CRenderObject_LuaLogic first;
    first.AddLink().Msg = "OnClick";
    // The link's path exists here, and the object's own fields are then looked up in this same
    // object.
    EXPECT_GE(first.GetAttributeNameRef("LuaLogic:OnClick:Msg"), 0);
    const int file = first.GetAttributeNameRef("LuaLogic:strLuaFile");
    const int cb = first.GetAttributeNameRef("LuaLogic:callback");
    const int ref = first.GetAttributeNameRef("LuaLogic:LuaFuncRef");
    ASSERT_GE(file, 0);
    ASSERT_GE(cb, 0);
    ASSERT_GE(ref, 0);
    CRenderObject_LuaLogic other;
    other.callback = "Fallback";
    other.LuaFuncRef = 12;
    // An index found on first works on other, even though other has no links.
    EXPECT_STREQ(other.GetAttribute(cb), "Fallback");
    EXPECT_STREQ(other.GetAttribute(ref), "12");
    // Changing "callback" forgets the cached reference.
    other.SetAttribute(cb, "Other");
    EXPECT_EQ(other.callback, "Other");
    // The cleared reference makes the next dispatch look up "Other" instead of calling the old
    // function.
    EXPECT_EQ(other.LuaFuncRef, -1);
}

TEST(LuaLogicProperties, EveryObjectReachesItsLinksThroughAttributePaths) {
    // The first LuaLogic has no links; the later ones still show theirs, each its own.
    CRenderObject_LuaLogic first;
    // Without a link named "OnClick" there is no path for it, so -1 is returned.
    EXPECT_EQ(first.GetAttributeNameRef("LuaLogic:OnClick:ExecuteCnt"), -1);
    CRenderObject_LuaLogic a;
    a.AddLink().Msg = "OnClick";
    a.AddLink().Msg = "OnDrag";
    CRenderObject_LuaLogic b;
    b.AddLink().Msg = "OnDrag";
    a.GetLink(0)->ExecuteCnt = 7;
    a.GetLink(1)->ExecuteCnt = 9;
    b.GetLink(0)->ExecuteCnt = 4;

    struct Case {
        CRenderObject_LuaLogic* ro;
        const char* path;
        const char* text;
    };
    for (const Case& c :
         {Case{&a, "LuaLogic:OnClick:ExecuteCnt", "7"}, Case{&a, "LuaLogic:OnDrag:ExecuteCnt", "9"},
          Case{&b, "LuaLogic:OnDrag:ExecuteCnt", "4"}, Case{&a, "LuaLogic:OnClick:Msg", "OnClick"},
          Case{&b, "LuaLogic:OnDrag:ListenGlobal", "false"}}) {
        const int index = c.ro->GetAttributeNameRef(c.path);
        ASSERT_GE(index, 0) << c.path;
        EXPECT_STREQ(c.ro->GetAttribute(index), c.text) << c.path;
    }
    // b has no "OnClick" link, so a's path does not resolve on b.
    EXPECT_EQ(b.GetAttributeNameRef("LuaLogic:OnClick:ExecuteCnt"), -1);

    // Written through the path, into the right link of the right object.
    b.SetAttribute(b.GetAttributeNameRef("LuaLogic:OnDrag:LuaFunc"), "Dragged");
    b.SetAttribute(b.GetAttributeNameRef("LuaLogic:OnDrag:ListenGlobal"), "true");
    EXPECT_EQ(b.GetLink(0)->LuaFunc, "Dragged");
    EXPECT_EQ(b.GetLink(0)->ListenGlobal, 1);
    // a's own "OnDrag" link is untouched by the write into b.
    EXPECT_EQ(a.GetLink(1)->LuaFunc, "");

    // A renamed, added or removed link changes the paths.
    a.SetAttribute(a.GetAttributeNameRef("LuaLogic:OnClick:Msg"), "OnPress");
    // The paths follow Msg: once renamed, the old name no longer resolves and the new one reaches
    // the same link with its count of 7.
    EXPECT_EQ(a.GetAttributeNameRef("LuaLogic:OnClick:Msg"), -1);
    const int pressed = a.GetAttributeNameRef("LuaLogic:OnPress:ExecuteCnt");
    ASSERT_GE(pressed, 0);
    EXPECT_STREQ(a.GetAttribute(pressed), "7");
    EXPECT_TRUE(a.DoCommand("Delete", a.GetLink(0)));
    EXPECT_EQ(a.GetAttributeNameRef("LuaLogic:OnPress:ExecuteCnt"), -1);
    // After the delete, the remaining "OnDrag" link still answers through its path with 9.
    EXPECT_STREQ(a.GetAttribute(a.GetAttributeNameRef("LuaLogic:OnDrag:ExecuteCnt")), "9");
}

// ---- Commands and the clipboard.

TEST_F(LuaLogicTest, CommandsAndTheClipboardObject) {
    CRenderObject_LuaLogic ro;
    // Each "AddLuaFunction" appends one empty link.
    EXPECT_TRUE(ro.DoCommand("AddLuaFunction"));
    EXPECT_TRUE(ro.DoCommand("AddLuaFunction"));
    ASSERT_EQ(ro.GetLinkCount(), 2);
    Link* first = ro.GetLink(0);
    first->Msg = "OnClick";
    first->LuaFunc = "Click";
    first->ListenGlobal = 1;
    first->LuaScript = "function Click() end";
    ASSERT_TRUE(ro.DoCommand("Copy", first));
    // "_LuaLogic" holds the link in its stored form.
    EXPECT_EQ(ReadFile(dir + "_LuaLogic"),
              LinkBytes(15, "OnClick", "Click", 1, "function Click() end").text());

    CRenderObject_LuaLogic other;
    ASSERT_TRUE(other.DoCommand("Paste"));
    ASSERT_EQ(other.GetLinkCount(), 1);
    EXPECT_EQ(other.GetLink(0)->LuaFunc, "Click");
    EXPECT_EQ(other.GetLink(0)->ListenGlobal, 1);
    EXPECT_EQ(other.GetLink(0)->LuaScript, "function Click() end");

    EXPECT_TRUE(ro.DoCommand("Delete", first));
    ASSERT_EQ(ro.GetLinkCount(), 1);
    // Delete and Copy find the link by pointer among the object's own links and return false for
    // any other pointer.
    EXPECT_FALSE(ro.DoCommand("Delete", first)) << "no longer one of its links";
    EXPECT_FALSE(ro.DoCommand("Copy", other.GetLink(0))) << "another object's link";
    EXPECT_FALSE(ro.DoCommand("Nope"));
    // "ListenMessage" needs the object to be on a window.
    EXPECT_FALSE(ro.DoCommand("ListenMessage")) << "no window yet";

    // A damaged clipboard pastes nothing.
    WriteFile(dir + "_LuaLogic", "\x05\x00");
    EXPECT_FALSE(other.DoCommand("Paste"));
    EXPECT_EQ(other.GetLinkCount(), 1);
}

TEST_F(LuaLogicTest, ListenMessageInstallsTheHookAndBooksGlobalLinks) {
    Run("calls = {} function OnPing(w, n) calls[#calls + 1] = n end");
    CRenderObject_LuaLogic* ro = nullptr;
    CYOXWindow* w = WindowWithLogic("w", &ro);
    Link& link = ro->AddLink();
    link.Msg = "OnPing";
    link.LuaFunc = "OnPing";
    link.ListenGlobal = 1;
    CYOXMessage msg;
    // The message is sent straight to the window before any hook is installed, and no link answers
    // it.
    w->ProcMessage("OnPing", msg, nullptr);
    EXPECT_EQ(Eval("#calls"), "0") << "no hook before OnLoad or ListenMessage";
    ASSERT_TRUE(ro->DoCommand("ListenMessage"));
    EXPECT_TRUE(ro->IsListening());
    // A ListenGlobal link hears the message through the manager's ProcessMessage once the hook is
    // in place.
    ctx->GetWindowMgr().ProcessMessage("OnPing", msg, nullptr);
    EXPECT_EQ(Eval("#calls"), "1");
    EXPECT_EQ(Eval("calls[1]"), "OnPing");
}

// ---- Dispatch.

TEST_F(LuaLogicTest, OnLoadRunsTheFileOnceHooksAndAnswersOnLoad) {
    // loads counts the runs of the file and seen records "window:message" for each call of Seen.
    WriteRootFile("ui.lua",
                  "loads = (loads or 0) + 1 seen = {}\n"
                  "function Seen(w, name, msg, sender)\n"
                  "  seen[#seen + 1] = TestName(w) .. ':' .. name\nend\n");
    CRenderObject_LuaLogic* a = nullptr;
    CRenderObject_LuaLogic* b = nullptr;
    CYOXWindow* wa = WindowWithLogic("a", &a);
    CYOXWindow* wb = WindowWithLogic("b", &b);
    for (CRenderObject_LuaLogic* ro : {a, b}) {
        ro->strLuaFile = "ui.lua";
        Link& l = ro->AddLink();
        l.Msg = "OnLoad";
        l.LuaFunc = "Seen";
        Link& s = ro->AddLink();
        s.Msg = "OnShow";
        s.LuaFunc = "Seen";
    }
    CYOXWindow* root = ctx->GetWindowMgr().GetRoot();
    root->AddChild(wa);
    root->AddChild(wb);
    // Both objects name "ui.lua", yet it runs only once; OnLoad reaches a before b in the order
    // they were added.
    EXPECT_EQ(Eval("loads"), "1") << "a file shared by two objects runs once";
    EXPECT_EQ(Eval("table.concat(seen, ',')"), "a:OnLoad,b:OnLoad");
    EXPECT_EQ(a->GetLink(0)->ExecuteCnt, 1);
    EXPECT_TRUE(a->IsListening());
    // After OnLoad the hook sees everything; a second OnLoad is answered once.
    CYOXMessage msg;
    wa->ProcMessage("OnShow", msg, wa);
    wa->ProcMessage("OnLoad", msg, wa);
    // The extra OnLoad sent after the hook exists is recorded once, not once by the hook and again
    // by the link.
    EXPECT_EQ(Eval("table.concat(seen, ',')"), "a:OnLoad,b:OnLoad,a:OnShow,a:OnLoad");
    // The file changed size: the next OnLoad runs it again.
    WriteRootFile("ui.lua", "loads = (loads or 0) + 1 -- now a different size\n");
    CRenderObject_LuaLogic* c = nullptr;
    CYOXWindow* wc = WindowWithLogic("c", &c);
    c->strLuaFile = "ui.lua";
    root->AddChild(wc);
    EXPECT_EQ(Eval("loads"), "2");
}

TEST_F(LuaLogicTest, ArgumentsTheFirstMatchingLinkAndTheFallback) {
    // Rec builds closures that log the tag, window name, message name, first int of the message
    // and the sender's name.
    Run("log = {}\n"
        "function Rec(tag) return function(w, name, msg, sender)\n"
        "  log[#log + 1] = table.concat({tag, TestName(w), name, tostring(TestMsgInt(msg)),\n"
        "                                tostring(TestName(sender))}, ' ')\n"
        "end end\n"
        "First, Second, Fallback = Rec('first'), Rec('second'), Rec('fallback')\n");
    CRenderObject_LuaLogic* ro = nullptr;
    CYOXWindow* w = WindowWithLogic("w", &ro);
    for (const char* func : {"First", "Second"}) {
        Link& l = ro->AddLink();
        l.Msg = "OnClick";
        l.LuaFunc = func;
    }
    ro->callback = "Fallback";
    ctx->GetWindowMgr().GetRoot()->AddChild(w);
    // Attaching the window delivered OnLoad to Fallback, so the log is cleared before the checked
    // calls.
    Run("log = {}");
    CYOXWindow* sender = NewWindow("sender");
    CYOXMessage msg;
    int32_t x = 42;
    msg.SerialInt(x);
    w->ProcMessage("OnClick", msg, sender);
    w->ProcMessage("OnOther", msg, nullptr);
    EXPECT_EQ(Eval("log[1]"), "first w OnClick 42 sender");
    // OnOther has no link and goes to the callback. The message's 42 is still readable, and a nil
    // sender arrives as nil.
    EXPECT_EQ(Eval("log[2]"), "fallback w OnOther 42 nil");
    EXPECT_EQ(Eval("#log"), "2");
    EXPECT_EQ(ro->GetLink(0)->ExecuteCnt, 1);
    EXPECT_EQ(ro->GetLink(1)->ExecuteCnt, 0) << "only the first link of a name fires";
    // The function and message references are cached after the first call.
    EXPECT_NE(ro->GetLink(0)->LuaFuncRef, -1);
    EXPECT_NE(ro->GetLink(0)->nMsgRef, -1);
    EXPECT_NE(ro->LuaFuncRef, -1);

    // Without a callback, messages without a link reach nobody.
    ro->callback = "";
    ro->LuaFuncRef = -1;
    w->ProcMessage("OnOther", msg, nullptr);
    EXPECT_EQ(Eval("#log"), "2");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LuaLogicTest, AMessageWithoutAReferenceLivesOnlyForTheCall) {
    // kept holds the message proxy beyond the call, while during records the value read inside it.
    Run("function Keep(w, name, msg) kept = msg; during = TestMsgInt(msg) end");
    CRenderObject_LuaLogic* ro = nullptr;
    CYOXWindow* w = WindowWithLogic("w", &ro);
    ro->callback = "Keep";
    ctx->GetWindowMgr().GetRoot()->AddChild(w);
    {
        CYOXMessage msg;
        int32_t v = 5;
        msg.SerialInt(v);
        w->ProcMessage("OnTemp", msg, nullptr);
    }
    EXPECT_EQ(Eval("during"), "5");
    // The stack message had no script reference, so its proxy is emptied when the call ends and
    // TestMsgInt finds nothing to read.
    EXPECT_EQ(Eval("TestMsgInt(kept)"), "nil") << "the kept message is emptied";
    // A message the script holds itself stays usable after the call.
    CYOXMessage held;
    int32_t v = 9;
    held.SerialInt(v);
    const int ref = host->RefObject(&held, "CYOXMessage");
    ASSERT_NE(ref, -1);
    lua_State* L = host->GetState();
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_setglobal(L, "mine");
    // The global mine keeps the proxy alive after the registry reference is released.
    host->Unref(ref);
    w->ProcMessage("OnTemp", held, nullptr);
    EXPECT_EQ(Eval("TestMsgInt(mine)"), "9");
    // Delivering held hands the script the proxy it already has, not a new one.
    EXPECT_EQ(Eval("rawequal(mine, kept)"), "true");
}

TEST_F(LuaLogicTest, TheContextsSharedMessagesKeepTheirReference) {
    Run("function Keep(w, name, msg) kept[name] = msg end kept = {}");
    CRenderObject_LuaLogic* ro = nullptr;
    CYOXWindow* w = WindowWithLogic("w", &ro);
    ro->callback = "Keep";
    ctx->GetWindowMgr().GetRoot()->AddChild(w);  // "OnLoad" comes in the second message
    CYOXMessage& input = ctx->GetInputMessage();
    input.setMode(SM_WRITE);
    int32_t v = 77;
    input.SerialInt(v);
    w->ProcMessage("OnInput", input, nullptr);
    // Both shared context messages hold a script reference after delivery, so the proxies scripts
    // keep stay tied to the live messages.
    EXPECT_NE(input.GetScriptRef(), -1);
    EXPECT_NE(ctx->GetSecondMessage().GetScriptRef(), -1);
    EXPECT_EQ(Eval("TestMsgInt(kept.OnInput)"), "77") << "still the live shared message";
    // OnInput and OnLoad arrived in different shared messages, so their proxies differ.
    EXPECT_EQ(Eval("rawequal(kept.OnInput, kept.OnLoad)"), "false");
}

TEST_F(LuaLogicTest, AnUndefinedFunctionIsReportedAndStopsTheHost) {
    CRenderObject_LuaLogic* ro = nullptr;
    CYOXWindow* w = WindowWithLogic("w", &ro);
    Link& l = ro->AddLink();
    l.Msg = "OnClick";
    l.LuaFunc = "Missing";
    ctx->GetWindowMgr().GetRoot()->AddChild(w);
    CYOXMessage msg;
    w->ProcMessage("OnClick", msg, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Debug");
    // The box text starts with the missing function's name, and the host is stopped after the
    // first failure.
    EXPECT_EQ(boxes[0].text, "Missing Find lua global function no exist");
    EXPECT_TRUE(host->IsStopped());
    w->ProcMessage("OnClick", msg, nullptr);
    EXPECT_EQ(boxes.size(), 1u) << "a stopped host calls nothing";
    // ExecuteCnt counts deliveries to the link, including the one made while the host was stopped.
    EXPECT_EQ(l.ExecuteCnt, 2);
}

TEST_F(LuaLogicTest, TheLinksScriptDefinesAMissingFunctionBeforeTheFirstCall) {
    CRenderObject_LuaLogic* ro = nullptr;
    CYOXWindow* w = WindowWithLogic("w", &ro);
    Link& l = ro->AddLink();
    l.Msg = "OnClick";
    l.LuaFunc = "Defined";
    l.LuaScript = "runs = (runs or 0) + 1 function Defined() hits = (hits or 0) + 1 end";
    ctx->GetWindowMgr().GetRoot()->AddChild(w);
    CYOXMessage msg;
    w->ProcMessage("OnClick", msg, nullptr);
    w->ProcMessage("OnClick", msg, nullptr);
    // The link's script ran once to define Defined, and both calls then used that function.
    EXPECT_EQ(Eval("runs"), "1");
    EXPECT_EQ(Eval("hits"), "2");
    // A function the scripts define wins: the text does not run.
    Run("function Own() own = true end");
    Link& m = ro->AddLink();
    m.Msg = "OnOwn";
    m.LuaFunc = "Own";
    // This script would raise an error and produce a box; boxes staying empty shows it never ran
    // because Own already existed.
    m.LuaScript = "error('must not run')";
    w->ProcMessage("OnOwn", msg, nullptr);
    EXPECT_EQ(Eval("own"), "true");
    EXPECT_TRUE(boxes.empty());
}

// A Lua function that deletes the window, or removes the LuaLogic itself, while the
// message is delivered: nothing later touches freed memory (AddressSanitizer checks), and
// the window's later render objects no longer receive the message.
TEST_F(LuaLogicTest, DeletingTheWindowOrTheObjectDuringDelivery) {
    Run("log = {}\n"
        "function Kill(w, name) log[#log + 1] = 'kill ' .. name TestDelete(w) end\n"
        "function Drop(w, name) log[#log + 1] = 'drop ' .. name TestDelRender(w, 0) end\n"
        "function After(w, name) log[#log + 1] = 'after ' .. name end\n");
    struct Case {
        const char* function;
        bool windowDeleted;
    };
    for (const Case& c : {Case{"Kill", true}, Case{"Drop", false}}) {
        Run("log = {}");
        CRenderObject_LuaLogic* ro = nullptr;
        CYOXWindow* w = WindowWithLogic("w", &ro);
        for (const char* msgName : {"OnClick", "OnDelete"}) {
            Link& l = ro->AddLink();
            l.Msg = msgName;
            l.LuaFunc = c.function;
        }
        ro->callback = "After";
        // A second LuaLogic placed after the first, so the test can show whether later objects
        // still get the message.
        auto second = std::make_unique<CRenderObject_LuaLogic>();
        second->callback = "After";
        CRenderObject_LuaLogic* secondRaw = second.get();
        w->AddRender(std::move(second));
        ctx->GetWindowMgr().GetRoot()->AddChild(w);
        Run("log = {}");
        // The handle is taken before delivery because w may be deleted and recycled; after the
        // flush it must no longer resolve.
        const uint32_t handle = w->GetWindowHandle();
        CYOXMessage msg;
        w->ProcMessage("OnClick", msg, nullptr);
        if (c.windowDeleted) {
            // "OnDelete" reached the first object while the window was being deleted
            // (its link calls Kill again, which does nothing more); the second object's
            // fallback heard it too, and nobody heard "OnClick" after the deletion.
            EXPECT_EQ(Eval("table.concat(log, ',')"), "kill OnClick,kill OnDelete,after OnDelete");
            EXPECT_TRUE(w->IsDeleted());
        } else {
            EXPECT_EQ(Eval("table.concat(log, ',')"), "drop OnClick,after OnClick");
            ASSERT_EQ(w->GetRenderCount(), 1);
            EXPECT_EQ(w->GetRenderByIndex(0), secondRaw);
            // The Drop case deletes the window by hand, so both cases end with the same flush and
            // handle check.
            w->Delete();
        }
        ctx->FlushDeletedWindows();
        EXPECT_EQ(ctx->FromHandle(handle), nullptr);
    }
    // Neither case reports an error box.
    EXPECT_EQ(boxes.size(), 0u);
}

TEST_F(LuaLogicTest, AWindowKeptByAScriptIsForgottenWhenRecycled) {
    CYOXWindow* w = NewWindow("kept");
    // NewWindow gives each window a script proxy at once.
    ASSERT_NE(w->GetLuaObjRef(), -1) << "a window gets its script proxy when created";
    CRenderObject_LuaLogic* ro = nullptr;
    CYOXWindow* holder = WindowWithLogic("holder", &ro);
    ro->callback = "Keep";
    Run("function Keep(w, name, msg, sender) kept = sender end");
    ctx->GetWindowMgr().GetRoot()->AddChild(holder);
    CYOXMessage msg;
    holder->ProcMessage("OnAnything", msg, w);
    EXPECT_EQ(Eval("TestName(kept)"), "kept");
    w->Delete();
    // Delete alone keeps the proxy usable; only the flush forgets it.
    EXPECT_EQ(Eval("TestName(kept)"), "kept") << "deleted but not yet flushed";
    ctx->FlushDeletedWindows();
    EXPECT_EQ(w->GetLuaObjRef(), -1);
    // After the flush the kept proxy is emptied, so TestName returns nil for it.
    EXPECT_EQ(Eval("TestName(kept)"), "nil");
    // The recycled window is a new script object.
    CYOXWindow* again = NewWindow("again");
    // The flushed window is reused by the next NewWindow.
    EXPECT_EQ(again, w) << "taken from the pool";
    holder->ProcMessage("OnAnything", msg, again);
    // The reused window gets a fresh proxy with its new name, while the old kept value stays
    // forgotten.
    EXPECT_EQ(Eval("TestName(kept)"), "again");
}

}  // namespace
