/*
 * Tests the reading of event tables and the XMLLuaLogic component built on them.
 * YOXParseEventTable turns an XML text into name, call and global rows and refuses texts nested
 * too deeply, which YOXXmlNestingBound measures before parsing. In a window, the component runs
 * its Lua file and parses its XML file once the window joins the tree. Each resulting link binds a
 * message name to a Lua function, so the window's messages reach the script. The ExecuteLua and
 * ParseXML commands, and setting the file attribute, repeat these steps later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CYOXMessage.h"
#include "render/CRenderObject_XMLLuaLogic.h"
#include "render/YOXEventTable.h"
#include "render/lualogic_helpers.h"
#include "window/CYOXWindowMgr.h"

namespace {

// Writes one name=call/global entry per event, so both skipped rows and their order show in the
// result.
std::string Describe(const std::vector<YOXXmlEvent>& events) {
    std::string text;
    for (const YOXXmlEvent& e : events)
        text += e.name + "=" + e.call + "/" + std::to_string(e.global) + ";";
    return text;
}

TEST(EventTable, WhatIsReadFromATable) {
    struct Case {
        const char* xml;
        bool ok;
        const char* events;
    };
    const Case cases[] = {
        {"<GameLogic><Event name='OnClick' call='Click' global='1'/>"
         "<Event name='OnShow' call='Show'/></GameLogic>",
         true, "OnClick=Click/1;OnShow=Show/0;"},
        // "call" of 3 characters or fewer, or no "name": skipped.
        {"<GameLogic><Event name='A' call='abc'/><Event call='Long'/>"
         "<Event name='B' call='abcd'/></GameLogic>",
         true, "B=abcd/0;"},
        // From the first "Event" on, every following sibling counts, whatever its tag.
        {"<GameLogic><Other name='X' call='Xxxx'/><Event name='A' call='Aaaa'/>"
         "<Thing name='B' call='Bbbb' global='2'/></GameLogic>",
         true, "A=Aaaa/0;B=Bbbb/2;"},
        // A non-numeric "global" reads as 0.
        {"<GameLogic><Event name='A' call='Aaaa' global='yes'/></GameLogic>", true, "A=Aaaa/0;"},
        // The first "GameLogic" element counts; nested events do not.
        {"<?xml version='1.0'?><!-- c --><GameLogic><Event name='A' call='Aaaa'>"
         "<Event name='In' call='Inner'/></Event></GameLogic><GameLogic>"
         "<Event name='B' call='Bbbb'/></GameLogic>",
         true, "A=Aaaa/0;"},
        {"<Root><Event name='A' call='Aaaa'/></Root>", true, ""},
        {"<GameLogic><Event name='A' call='Aaaa'></GameLogic>", false, ""},
        {"", false, ""},
        {"not xml at all", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<YOXXmlEvent> events;
        // An unparsable text gives false and no events; well-formed XML without a GameLogic root
        // gives true and none.
        EXPECT_EQ(YOXParseEventTable(c.xml, events), c.ok) << c.xml;
        EXPECT_EQ(Describe(events), c.events) << c.xml;
    }
}

TEST(EventTable, DeepNestingIsRefusedBeforeParsing) {
    std::string deep;
    // 100000 open tags exceed the bound, so the text is refused without being parsed.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    std::vector<YOXXmlEvent> events;
    EXPECT_FALSE(YOXParseEventTable(deep, events));
    // Quotes, comments and CDATA do not hide nesting from the bound.
    EXPECT_EQ(YOXXmlNestingBound("<a><b/><c x='<d>'><!-- <e> --><![CDATA[<f>]]></c></a>"), 2u);
    EXPECT_EQ(YOXXmlNestingBound("<a><b><c>"), 3u);
    EXPECT_EQ(YOXXmlNestingBound("<1 \" > <a><a><a>\" >"), 3u)
        << "an unknown tag ends at its first '>' as the parser ends it";
    // Exactly at the bound: parsed.
    std::string ok = "<GameLogic><Event name='A' call='Aaaa'/>";
    // GameLogic plus kMaxEventTableNesting - 1 levels of <a> is exactly the bound.
    for (size_t i = 1; i < kMaxEventTableNesting; ++i)
        ok += "<a>";
    for (size_t i = 1; i < kMaxEventTableNesting; ++i)
        ok += "</a>";
    ok += "</GameLogic>";
    EXPECT_EQ(YOXXmlNestingBound(ok), kMaxEventTableNesting);
    EXPECT_TRUE(YOXParseEventTable(ok, events));
    EXPECT_EQ(Describe(events), "A=Aaaa/0;");
}

// ---- The component in a window.

class XMLLuaLogicTest : public LuaLogicTest {
protected:
    // Adds a root if the tree has none; the new window is not attached yet, because attaching it
    // is what runs the script and reads the table.
    CYOXWindow* WindowWithXml(const char* name, CRenderObject_XMLLuaLogic** logic) {
        CYOXWindow* root = ctx->GetWindowMgr().GetRoot();
        if (!root) {
            root = NewWindow("root");
            ctx->GetWindowMgr().SetRoot(root);
        }
        CYOXWindow* w = NewWindow(name);
        auto ro = std::make_unique<CRenderObject_XMLLuaLogic>();
        *logic = ro.get();
        w->AddRender(std::move(ro));
        return w;
    }
};

TEST_F(XMLLuaLogicTest, OnLoadRunsTheScriptReadsTheTableAndAnswers) {
    WriteRootFile("logic.lua",
                  "log = {}\n"
                  "function Rec(w, name, msg, sender)\n"
                  "  log[#log + 1] = TestName(w) .. ':' .. name\nend\n"
                  "Loaded, Clicked, Pinged = Rec, Rec, Rec\n");
    WriteRootFile("events.xml",
                  "<GameLogic>\n"
                  "  <Event name='OnLoad' call='Loaded'/>\n"
                  "  <Event name='OnClick' call='Clicked'/>\n"
                  "  <Event name='OnPing' call='Pinged' global='1'/>\n"
                  "  <Event name='OnShort' call='abc'/>\n"
                  "</GameLogic>\n");
    CRenderObject_XMLLuaLogic* ro = nullptr;
    CYOXWindow* w = WindowWithXml("w", &ro);
    ro->strLuaFile = "logic.lua";
    ro->strXMLFile = "events.xml";
    // Attaching the window calls OnLoad and builds the links; "abc" is too short, so 4 rows give 3
    // links.
    ctx->GetWindowMgr().GetRoot()->AddChild(w);
    ASSERT_EQ(ro->GetLinkCount(), 3);
    EXPECT_EQ(ro->GetLink(2)->ListenGlobal, 1);
    EXPECT_NE(ro->GetLink(0)->LuaFuncRef, -1);
    EXPECT_TRUE(ro->HasHandler("OnClick"));
    EXPECT_TRUE(ro->HasHandler("OnPing"));
    EXPECT_FALSE(ro->HasHandler("OnShort"));
    EXPECT_EQ(Eval("table.concat(log, ',')"), "w:OnLoad");

    CYOXMessage msg;
    w->ProcMessage("OnClick", msg, nullptr);
    // A message missing from the table calls nothing.
    w->ProcMessage("OnNothing", msg, nullptr);
    // The window manager's broadcast reaches w only because this row has global='1'.
    ctx->GetWindowMgr().ProcessMessage("OnPing", msg, nullptr);  // booked: global='1'
    EXPECT_EQ(Eval("table.concat(log, ',')"), "w:OnLoad,w:OnClick,w:OnPing");

    // A new table drops OnClick: its handler stays and finds no link.
    WriteRootFile("events.xml", "<GameLogic><Event name='OnOther' call='Clicked'/></GameLogic>");
    const int parse = ro->GetAttributeNameRef("XMLLuaLogic:strXMLFile");
    ASSERT_GE(parse, 0);
    ro->SetAttribute(parse, "events.xml");  // changing the file parses it
    ASSERT_EQ(ro->GetLinkCount(), 1);
    // The OnClick handler is still registered but finds no link, so nothing is logged.
    w->ProcMessage("OnClick", msg, nullptr);
    w->ProcMessage("OnOther", msg, nullptr);
    EXPECT_EQ(Eval("table.concat(log, ',')"), "w:OnLoad,w:OnClick,w:OnPing,w:OnOther");
    EXPECT_EQ(boxes.size(), 0u);
}

TEST_F(XMLLuaLogicTest, ExecuteLuaRenewsReferencesAndBadTablesLeaveNoLinks) {
    WriteRootFile("a.lua", "count = (count or 0) + 1 function Fine() end");
    WriteRootFile("t.xml", "<GameLogic><Event name='OnX' call='Fine'/></GameLogic>");
    CRenderObject_XMLLuaLogic* ro = nullptr;
    CYOXWindow* w = WindowWithXml("w", &ro);
    ro->strXMLFile = "t.xml";
    ctx->GetWindowMgr().GetRoot()->AddChild(w);
    ASSERT_EQ(ro->GetLinkCount(), 1);
    // No script file is set, so attaching ran nothing.
    EXPECT_EQ(Eval("count"), "nil") << "no script file";
    ro->strLuaFile = "a.lua";
    EXPECT_TRUE(ro->DoCommand("ExecuteLua"));
    EXPECT_EQ(Eval("count"), "1");
    EXPECT_NE(ro->GetLink(0)->LuaFuncRef, -1);
    EXPECT_TRUE(ro->DoCommand("ExecuteLua"));
    // Running an unchanged file again does not run it a second time.
    EXPECT_EQ(Eval("count"), "1") << "an unchanged file runs once";

    for (const char* bad : {"<GameLogic><Event name='OnX' call='Fine'>", "", "<Other/>"}) {
        WriteRootFile("t.xml", bad);
        // The command reports success even though each bad table leaves no links.
        EXPECT_TRUE(ro->DoCommand("ParseXML"));
        EXPECT_EQ(ro->GetLinkCount(), 0) << bad;
    }
    ro->strXMLFile = "missing.xml";
    // A missing file makes ParseXML return false and leaves no links.
    EXPECT_FALSE(ro->ParseXML());
    EXPECT_EQ(ro->GetLinkCount(), 0);
    EXPECT_FALSE(ro->DoCommand("Nope"));
}

TEST_F(XMLLuaLogicTest, AFunctionThatDeletesItsWindow) {
    WriteRootFile("t.xml",
                  "<GameLogic><Event name='OnClick' call='Kill'/>"
                  "<Event name='OnDelete' call='Gone'/></GameLogic>");
    // Kill deletes its own window while it handles OnClick; that deletion delivers OnDelete to
    // Gone before the click returns.
    Run("log = {} function Kill(w, n) log[#log+1] = n TestDelete(w) end\n"
        "function Gone(w, n) log[#log+1] = n end");
    CRenderObject_XMLLuaLogic* ro = nullptr;
    CYOXWindow* w = WindowWithXml("w", &ro);
    ro->strXMLFile = "t.xml";
    ctx->GetWindowMgr().GetRoot()->AddChild(w);
    CYOXMessage msg;
    w->ProcMessage("OnClick", msg, nullptr);
    EXPECT_EQ(Eval("table.concat(log, ',')"), "OnClick,OnDelete");
    EXPECT_TRUE(w->IsDeleted());
    // The window is only marked deleted until the flush.
    ctx->FlushDeletedWindows();
    EXPECT_EQ(boxes.size(), 0u);
}

}  // namespace
