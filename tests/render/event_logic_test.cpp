// "EventLogic" (and its alias "VariableChange"): stored form, conditions by level,
// comparisons, setters of every value kind, forwarded messages, getters in a result message,
// the per-frame budget and target relations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/CRenderObject_EventLogic.h"
#include "render/CYOXRenderRegistry.h"
#include "render/YOXLogicSupport.h"
#include "render/logic_test_helpers.h"

namespace {

using EventTest = LogicTest;
using EL = CRenderObject_EventLogic;

// Appends an owned setter to the event and fills its target (object kind, window name, attribute
// name), value kind and value. flags is reset to 0, so callers that need other flags assign them
// on the returned reference. The reference stays valid after later push_backs because each element
// is held by a unique_ptr.
EL::Setter& AddSetter(EL::Event& e, int object, const char* window, const char* attr, int valueType,
                      const char* value) {
    e.setLst.push_back(std::make_unique<EL::Setter>());
    EL::Setter& s = *e.setLst.back();
    s.attr.nObjectID = object;
    s.attr.YOXWindowName = window;
    s.attr.AttributeName = attr;
    s.nValueType = valueType;
    s.value = value;
    s.flags = 0;
    return s;
}

// Appends an owned condition; level is narrowed to int8_t. than selects the comparison as
// exercised by EventCompare, and value is the text compared against. attr is left at its default
// for the caller to fill.
EL::Condition& AddCondition(EL::Event& e, int level, int than, const char* value) {
    e.conLst.push_back(std::make_unique<EL::Condition>());
    EL::Condition& c = *e.conLst.back();
    c.level = static_cast<int8_t>(level);
    c.than = than;
    c.value = value;
    return c;
}

// Sends an empty message named name to w, with w itself as sender.
void Send(CYOXWindow* w, const char* name) {
    CYOXMessage m;
    w->ProcMessage(name, m, w);
}

// In the table, numeric texts compare as numbers: "10" against "9" passes with than 2 and fails
// with 0, although "10" sorts before "9" as text. Equal texts "abc" and "1.2.3" pass with both 0
// and 2. Equal numbers fail with than 3. An empty text passes equality with "0".
TEST(EventCompare, FollowsTheKindOfTheText) {
    struct Case {
        const char* text;
        const char* value;
        int than;
        bool pass;
    } cases[] = {
        {"10", "9", 2, true},        {"10", "9", 0, false},    {"9", "9", 1, true},
        {"-1", "0", 0, true},  // a negative value is less than zero
        {"-1", "0", 2, false},       {"1.5", "1.25", 2, true}, {"1.5", "1.25", 0, false},
        {"abc", "abc", 0, true},     {"abc", "abc", 2, true},  {"abc", "abd", 1, false},
        {"1.2.3", "1.2.3", 0, true}, {"5", "5", 3, false},     {"", "0", 1, true},
    };
    // The streamed text, selector and value identify a failing row.
    for (const Case& c : cases)
        EXPECT_EQ(EL::Compare(c.text, c.value, c.than), c.pass)
            << c.text << " " << c.than << " " << c.value;
}

// Within a level every condition must hold, and any level that holds fires the event.
TEST_F(EventTest, ConditionsOfOneLevelAreAllRequiredAndAnyLevelSuffices) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    CYOXWindow* a = Child(root, "a", 0, 0, 10, 10);
    EL* logic = Attach<EL>(w);
    EL::Event& e = logic->AddEvent();
    e.EventName = "Go";
    AddSetter(e, 3, "a", "CYOXWindow:Attribute:addString", 0, "fired");
    // Level 1: both conditions on a's addData.
    auto& c1 = AddCondition(e, 1, 2, "5");
    c1.attr.nObjectID = 3;
    c1.attr.YOXWindowName = "a";
    c1.attr.AttributeName = "CYOXWindow:Attribute:addData";
    auto& c2 = AddCondition(e, 1, 0, "10");
    // c2 copies the whole target of c1, so both conditions read a's addData.
    c2.attr = c1.attr;
    struct Case {
        const char* data;
        bool fires;
    } cases[] = {{"7", true}, {"5", false}, {"12", false}};
    for (const Case& c : cases) {
        SetAttr(a, "CYOXWindow:Attribute:addData", c.data);
        // addString is cleared each round so that a "fired" left over from an earlier case cannot
        // pass.
        SetAttr(a, "CYOXWindow:Attribute:addString", "");
        Send(w, "Go");
        EXPECT_EQ(Attr(a, "CYOXWindow:Attribute:addString"), c.fires ? "fired" : "") << c.data;
    }
    // A failing level-0 condition and a holding level-2 condition: fires.
    e.conLst.clear();
    // f0 fails because no name equals "never". h2 asks for the name "w" with only the attribute
    // set, and the test expects it to hold, so the failing level 0 does not block level 2.
    auto& f0 = AddCondition(e, 0, 1, "never");
    f0.attr.AttributeName = "CYOXWindow:Attribute:name";
    auto& h2 = AddCondition(e, 2, 1, "w");
    h2.attr.AttributeName = "CYOXWindow:Attribute:name";
    SetAttr(a, "CYOXWindow:Attribute:addString", "");
    Send(w, "Go");
    EXPECT_EQ(Attr(a, "CYOXWindow:Attribute:addString"), "fired");
    // The count is 2: the "7" case plus this run. The "5" and "12" cases do not count, so only
    // runs whose conditions held are tallied.
    EXPECT_EQ(e.ExecuteCount, 2);
}

TEST_F(EventTest, MessageParameterConditions) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    EL* logic = Attach<EL>(w);
    EL::Event& e = logic->AddEvent();
    e.EventName = "Hit";
    // ConditionType 1 reads a message parameter instead of an attribute. nParamType 0 with
    // nParamIndex 1 selects the second int.
    auto& c = AddCondition(e, 0, 0, "0");  // second int parameter below zero
    c.ConditionType = 1;
    c.nParamType = 0;
    c.nParamIndex = 1;
    // Kind 6 writes the same second int parameter into w's own addString, so only a firing run
    // changes it.
    AddSetter(e, 0, "", "CYOXWindow:Attribute:addString", 6, "").nParamIndex = 1;  // "ParamInt"
    // With 5 the condition fails and nothing is set; with -3 it passes. That leaves addString "-3"
    // and ExecuteCount 1.
    for (int32_t v : {5, -3}) {
        CYOXMessage m;
        int32_t first = 100;
        // Each parameter is preceded by PushAddress, matching how parameters are reached by index
        // here.
        m.PushAddress();
        m.SerialInt(first);
        m.PushAddress();
        m.SerialInt(v);
        w->ProcMessage("Hit", m, w);
    }
    EXPECT_EQ(Attr(w, "CYOXWindow:Attribute:addString"), "-3");
    EXPECT_EQ(e.ExecuteCount, 1);
}

// Each row sets t's attribute to before, fires a single-setter event and checks the text after it.
// Flags 2 turns the value into a key of the window manager ("greeting" gives "hello"). Kind 1
// copies w's className, and kind 2 with an empty value uses t's current "7" as the key. Kind 3
// adds (3+4 gives 7), kind 4 subtracts (3-1 gives 2), and kind 5 negates numbers and flips
// booleans. Kind 3 on the text "x" leaves an empty string.
TEST_F(EventTest, SetterValueKinds) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    CYOXWindow* t = Child(w, "t", 0, 0, 10, 10);
    ctx->GetWindowMgr().SetKeyValue("greeting", "hello");
    ctx->GetWindowMgr().SetKeyValue("7", "seven");
    SetAttr(w, "CYOXWindow:Attribute:className", "OwnClass");
    struct Case {
        const char* attr;
        const char* before;
        int kind;
        uint32_t flags;
        const char* value;
        const char* after;
    } cases[] = {
        {"CYOXWindow:Attribute:addString", "x", 0, 0, "plain", "plain"},
        {"CYOXWindow:Attribute:addString", "x", 0, 2, "greeting", "hello"},
        {"CYOXWindow:Attribute:addString", "x", 1, 0, "CYOXWindow:Attribute:className", "OwnClass"},
        {"CYOXWindow:Attribute:addString", "7", 2, 0, "", "seven"},
        {"CYOXWindow:Attribute:nLayer", "3", 3, 0, "4", "7"},
        {"CYOXWindow:Attribute:nLayer", "3", 4, 0, "1", "2"},
        {"CYOXWindow:Hot:HotOffsetX", "3", 5, 0, "", "-3"},
        {"CYOXWindow:Attribute:addData", "5", 3, 0, "6", "11"},
        {"CYOXWindow:Status:IsVisible", "true", 5, 0, "", "false"},
        {"CYOXWindow:Status:IsVisible", "false", 5, 0, "", "true"},
        {"CYOXWindow:Attribute:addString", "x", 3, 0, "1", ""},
    };
    for (const Case& c : cases) {
        // A fresh logic is attached for each row and removed after it, so events from earlier rows
        // cannot fire again on "Go".
        EL* logic = Attach<EL>(w);
        EL::Event& e = logic->AddEvent();
        e.EventName = "Go";
        AddSetter(e, 2, "t", c.attr, c.kind, c.value).flags = c.flags;
        SetAttr(t, c.attr, c.before);
        Send(w, "Go");
        EXPECT_EQ(Attr(t, c.attr), c.after) << c.attr << " kind " << c.kind;
        w->DelRender(logic);
    }
}

// "IncrementSelf", "DecrementSelf" and "ReverseSelf" of integer attributes work on the
// attribute's number; the text rules (SelfValue on the current text, then SetAttribute of
// the new text) stay the reference: the same value and the same "OnVariableChange" notices
// for every integer width, edge values and odd setter values.
TEST_F(EventTest, SelfAssignmentsOnNumbersMatchTheTextRules) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    CYOXWindow* byRule = Child(w, "t", 0, 0, 10, 10);  // the reference
    CYOXWindow* byLogic = Child(w, "u", 0, 0, 10, 10);
    for (CYOXWindow* x : {byRule, byLogic}) {
        // Both windows get the same status bit and observer, so their notices are produced under
        // equal conditions.
        x->SetBit(STATUS_BeCareOfAttribute);
        Observe(x);
    }
    const char* attrs[] = {"CYOXWindow:Attribute:addData",  "CYOXWindow:Attribute:nLayer",
                           "CYOXWindow:Attribute:curState", "CYOXWindow:ClipOffset:left",
                           "CYOXWindow:Mask:red",           "CYOXWindow:Hot:HotOffsetX",
                           "CYOXWindow:Hot:HotPosX",        "CYOXWindow:Status:IsVisible"};
    const char* befores[] = {"0",     "1",          "-1",          "127",       "255",
                             "65535", "2147483647", "-2147483648", "4294967295"};
    // The setter values include numbers out of range, non-numbers, an empty string and a text with
    // a trailing letter.
    const char* values[] = {"1", "-1", "300", "4294967295", "2147483648", "abc", "", "12x"};
    // Collects the payload of every OnVariableChange seen for one window as a string, so the two
    // windows compare byte for byte and in order.
    auto notices = [this](const char* window) {
        std::vector<std::string> out;
        for (const SeenMessage& m : seen)
            if (m.window == window && m.name == "OnVariableChange")
                out.push_back(std::string(m.bytes.begin(), m.bytes.end()));
        return out;
    };
    int checked = 0;
    for (const char* attr : attrs) {
        for (int kind = 3; kind <= 5; ++kind) {
            for (const char* before : befores) {
                for (const char* value : values) {
                    SetAttr(byRule, attr, before);
                    SetAttr(byLogic, attr, before);
                    // seen is cleared after both windows are reset, so the notices compared belong
                    // only to this combination.
                    seen.clear();
                    const int index = byRule->GetAttributeNameRef(attr);
                    const std::string cur = byRule->GetAttribute(index);
                    // kind - 3 maps the setter kinds 3, 4 and 5 to the first argument of
                    // SelfValue. It works from the attribute's type and its current text.
                    const std::string next = yox::SelfValue(
                        kind - 3, byRule->GetAttributeType(index), cur.c_str(), value);
                    byRule->SetAttribute(index, next.c_str());
                    EL* logic = Attach<EL>(w);
                    EL::Event& e = logic->AddEvent();
                    e.EventName = "Go";
                    AddSetter(e, 2, "u", attr, kind, value);
                    Send(w, "Go");
                    w->DelRender(logic);
                    const std::string where = std::string(attr) + " kind " + std::to_string(kind) +
                                              " " + before + " " + value;
                    // ASSERT ends the test at the first mismatch, and where names the attribute,
                    // kind, starting text and value.
                    ASSERT_EQ(Attr(byLogic, attr), Attr(byRule, attr)) << where;
                    ASSERT_EQ(notices("u"), notices("t")) << where;
                    ++checked;
                }
            }
        }
    }
    // The count proves every combination ran: 8 attributes, 3 kinds, 9 starting texts and 8 values
    // give 1728.
    EXPECT_EQ(checked, 8 * 3 * 9 * 8);
}

// Conditions on integer attributes compare the number; the comparison of its text is the
// reference.
TEST(EventCompare, IntegersCompareAsTheirTexts) {
    // The values cover limits of 32-bit signed and unsigned ranges, a fraction, a non-number, an
    // empty text and a leading space. than runs from -1 to 3, one step past each end of the
    // selectors used in the table test.
    const int64_t texts[] = {0, 1, -1, 9, 10, 255, -2147483648LL, 2147483647, 4294967295LL};
    const char* values[] = {"0", "1", "-1", "9", "10", "1.5", "abc", "", " 7", "4294967295"};
    for (int64_t t : texts)
        for (const char* v : values)
            for (int than = -1; than <= 3; ++than)
                EXPECT_EQ(EL::CompareInteger(t, v, than),
                          EL::Compare(std::to_string(t).c_str(), v, than))
                    << t << " " << than << " " << v;
}

TEST_F(EventTest, ParameterSettersAndForwardedMessages) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    CYOXWindow* s1 = Child(root, "s1", 0, 0, 10, 10);
    CYOXWindow* s2 = Child(root, "s2", 0, 0, 10, 10);
    Observe(s1);
    Observe(s2);
    EL* logic = Attach<EL>(w);
    EL::Event& e = logic->AddEvent();
    e.EventName = "Go";
    // All other siblings get the float parameter and "Got" directly.
    EL::Setter& s = AddSetter(e, 4, "", "CYOXWindow:Attribute:addString", 7, "");  // "ParamFloat"
    s.nParamIndex = 1;
    s.TransMsg = "Got";
    // A booked listener of the manager gets "GotGlobal" once per target.
    CYOXWindow* listener = Child(root, "listener", 0, 0, 1, 1);
    Observe(listener);
    // The listener is booked on the window manager for "GotGlobal". The flags-1 setter aimed at s1
    // then yields listener:GotGlobal, while s1 gets no GotGlobal.
    ctx->GetWindowMgr().BookMessage(listener, "GotGlobal");
    EL::Setter& g = AddSetter(e, 3, "s1", "", 0, "");
    g.TransMsg = "GotGlobal";
    g.flags = 1;
    CYOXMessage m;
    int32_t i = 1;
    float f = 2.5f;
    m.PushAddress();
    m.SerialInt(i);
    m.PushAddress();
    m.SerialFloat(f);
    w->ProcMessage("Go", m, w);
    EXPECT_EQ(Attr(s1, "CYOXWindow:Attribute:addString"), "2.500000");
    EXPECT_EQ(Attr(s2, "CYOXWindow:Attribute:addString"), "2.500000");
    EXPECT_EQ(Attr(listener, "CYOXWindow:Attribute:addString"), "2.500000");
    // The order expected is the siblings' "Got" in child order, followed by the booked delivery.
    EXPECT_EQ(Names({"Got", "GotGlobal"}),
              (std::vector<std::string>{"s1:Got", "s2:Got", "listener:Got", "listener:GotGlobal"}));
    for (const SeenMessage& sm : seen)
        if (sm.name == "Got") EXPECT_EQ(sm.sender, w);
}

// Getters put their answers in the message's result archive, one marked string per matched window.
TEST_F(EventTest, GettersAnswerWithMarkedStrings) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    Child(w, "c1", 0, 0, 10, 10);
    Child(w, "c2", 0, 0, 10, 10);
    EL* logic = Attach<EL>(w);
    EL::Event& e = logic->AddEvent();
    e.EventName = "Ask";
    e.getLst.push_back(std::make_unique<EL::Getter>());
    e.getLst.back()->attr.nObjectID = 5;  // all children
    e.getLst.back()->attr.AttributeName = "CYOXWindow:Attribute:name";
    CYOXMessage m;
    w->ProcMessage("Ask", m, w);
    CIArchive* result = m.getResult();
    ASSERT_NE(result, nullptr);
    // The result must be in read mode before reading.
    result->setMode(SM_READ);
    char text[256] = {};
    // Reading index 1 before index 0 shows the strings are reached by index, not only in sequence.
    result->setIndexPos(1);
    result->SerialCString(text, 256);
    EXPECT_STREQ(text, "c2");
    result->setIndexPos(0);
    result->SerialCString(text, 256);
    EXPECT_STREQ(text, "c1");
    // Exactly two marked strings: int32 length and the characters each.
    Bytes want;
    // The whole buffer must be exactly these bytes: each entry is an int32 length and the
    // characters with no terminator, c1 then c2.
    want.i32(2).raw("c1", 2).i32(2).raw("c2", 2);
    EXPECT_EQ(std::vector<uint8_t>(result->GetBuffer(), result->GetBuffer() + result->GetSize()),
              want.vec());
}

TEST_F(EventTest, TenEventsPerDrawnFrame) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    EL* logic = Attach<EL>(w);
    EL::Event& e = logic->AddEvent();
    e.EventName = "Go";
    AddSetter(e, 0, "", "CYOXWindow:Attribute:addData", 3, "1");
    SetAttr(w, "CYOXWindow:Attribute:addData", "0");
    // Within one frame only 10 of the 15 sends run, leaving addData at 10.
    Frame();  // the first drawing sets the budget to 10
    for (int i = 0; i < 15; ++i)
        Send(w, "Go");
    EXPECT_EQ(Attr(w, "CYOXWindow:Attribute:addData"), "10");
    // The next frame restores the budget, so all 3 further sends run: 10 + 3 gives 13.
    // ExecuteCount counts only runs within the budget.
    Frame();
    for (int i = 0; i < 3; ++i)
        Send(w, "Go");
    EXPECT_EQ(Attr(w, "CYOXWindow:Attribute:addData"), "13");
    EXPECT_EQ(e.ExecuteCount, 13);
}

TEST_F(EventTest, OnlyOnceStopsAfterTheFirstEventAndDeletionStopsTheWalk) {
    CYOXWindow* w = Child(root, "w", 0, 0, 10, 10);
    EL* logic = Attach<EL>(w);
    // With this set, only the first of the two matching events runs, so addData rises by 1, not 2.
    logic->IsOnlyExcuteOnce = 1;
    for (int i = 0; i < 2; ++i) {
        EL::Event& e = logic->AddEvent();
        e.EventName = "Go";
        AddSetter(e, 0, "", "CYOXWindow:Attribute:addData", 3, "1");
    }
    SetAttr(w, "CYOXWindow:Attribute:addData", "0");
    Send(w, "Go");
    EXPECT_EQ(Attr(w, "CYOXWindow:Attribute:addData"), "1");
    // A setter whose forwarded message deletes the window ends the dispatch.
    logic->IsOnlyExcuteOnce = 0;
    CYOXWindow* killer = Child(root, "killer", 0, 0, 1, 1);
    // The hook deletes w when the killer window receives "Kill", which happens in the middle of
    // w's own dispatch.
    killer->SetMessageHook([w](CYOXWindow*, const char* name, const uint8_t*, int, CYOXWindow*) {
        if (std::strcmp(name, "Kill") == 0) w->Delete();
    });
    logic->GetEvent(0)->setLst.front()->TransMsg = "Kill";
    logic->GetEvent(0)->setLst.front()->flags = 0;
    logic->GetEvent(0)->setLst.front()->attr.nObjectID = 3;
    logic->GetEvent(0)->setLst.front()->attr.YOXWindowName = "killer";
    logic->GetEvent(0)->setLst.front()->attr.AttributeName = "";
    logic->GetEvent(0)->setLst.front()->attr.Reset();  // as an edit of the target does
    Send(w, "Go");
    EXPECT_TRUE(w->IsDeleted());
    // The first event ran once earlier and once now, and the second never ran in either dispatch.
    EXPECT_EQ(logic->GetEvent(0)->ExecuteCount, 2);
    EXPECT_EQ(logic->GetEvent(1)->ExecuteCount, 0);  // never ran: once, then deleted
}

// Checks the exact stored layout of an EventLogic with one event holding one setter, one getter
// and one condition.
TEST_F(EventTest, StoredFormByteByByteAndOlderVersions) {
    EL logic;
    logic.IsOnlyExcuteOnce = 1;
    logic.strSave = "keep";
    EL::Event& e = logic.AddEvent();
    e.EventName = "Go";
    EL::Setter& s = AddSetter(e, 2, "a:b", "CYOXWindow:Attribute:name", 3, "v");
    s.attr.RenderName = "pic";
    s.nParamIndex = 4;
    s.TransMsg = "T";
    s.lua = "L";
    s.flags = 3;
    e.getLst.push_back(std::make_unique<EL::Getter>());
    e.getLst.back()->attr.nObjectID = 1;
    e.getLst.back()->attr.YOXWindowName = "p";
    EL::Condition& c = AddCondition(e, 2, 0, "9");
    c.ConditionType = 1;
    c.nParamType = 2;
    c.nParamIndex = 3;
    c.attr.nObjectID = 4;

    Bytes want;
    // Event count and name. Then the setter count and the setter's strings: window, render,
    // attribute, value.
    want.i32(1).str("Go");
    want.i32(1).str("a:b").str("pic").str("CYOXWindow:Attribute:name").str("v");
    // Object 2, kind 3 and parameter index 4, then TransMsg, lua and flags as an unsigned int.
    want.i32(2).i32(3).i32(4).str("T").str("L").u32(3);
    // Getter count, then object 1 and its window, render and attribute strings.
    want.i32(1).i32(1).str("p").str("").str("");
    // Condition count. level, ConditionType, nParamType and nParamIndex are single bytes, followed
    // by object 4, three empty target strings, than 0 and value "9".
    want.i32(1).u8(2).u8(1).u8(2).u8(3).i32(4).str("").str("").str("").i32(0).str("9");
    // IsOnlyExcuteOnce and strSave close the stored form.
    want.i32(1).str("keep");
    EXPECT_EQ(Stored(logic), want.vec());

    EL back;
    CYOXMessage r = Reader(want);
    back.Serial(r);
    // Storing the loaded copy gives the same bytes. The loaded setter's attribute reference is -1,
    // not yet resolved.
    EXPECT_EQ(Stored(back), want.vec());
    ASSERT_EQ(back.GetEventCount(), 1);
    EXPECT_EQ(back.GetEvent(0)->setLst[0]->attr.nAttributeNameRef, -1);

    // Version 5: a dropped int and string before the name; no conditions; setters without
    // flags get the default (1).
    Bytes v5;
    // The int 77 and "old" come before the name and are read past.
    v5.i32(1).i32(77).str("old").str("Go");
    // The version 5 setter ends after three ints and two strings with no flags field.
    v5.i32(1).str("w").str("").str("A").str("v").i32(0).i32(0).i32(0).str("").str("");
    // Getter count 0; no condition count follows in this version.
    v5.i32(0);
    // The last int and string take the place of IsOnlyExcuteOnce and strSave.
    v5.i32(0).str("");
    EL five;
    // The reader is given version 5, so the older layout is used.
    CYOXMessage r5 = Reader(v5, 5);
    five.Serial(r5);
    ASSERT_EQ(five.GetEventCount(), 1);
    EXPECT_EQ(five.GetEvent(0)->EventName.str(), "Go");
    EXPECT_EQ(five.GetEvent(0)->setLst[0]->flags, 1u);
    EXPECT_TRUE(five.GetEvent(0)->conLst.empty());
}

TEST_F(EventTest, AliasLoadsAsEventLogicAndDamagedCountsStop) {
    // Creating by the alias name yields a render whose ID is "EventLogic".
    std::unique_ptr<IRender> ro = CYOXRenderRegistry::Get().Create("VariableChange");
    ASSERT_NE(ro, nullptr);
    EXPECT_STREQ(ro->GetID(), "EventLogic");
    Bytes bad;
    bad.i32(0x7fffffff).str("Go");  // a huge count and one truncated event
    EL logic;
    CYOXMessage r = Reader(bad);
    logic.Serial(r);
    // A count far beyond the data, followed by a truncated event, leaves no events rather than a
    // partial list.
    EXPECT_EQ(logic.GetEventCount(), 0);
}

// DoCommand edits by target. "Add" and "Paste" on the logic act on its events, while "AddVariable"
// and "Paste" on a setter list act on setters. "Down" moves a setter one place later, so "second"
// becomes first. A pasted copy is appended with the same value and flags, and a pasted event keeps
// all three setters. An unknown command returns false.
TEST_F(EventTest, CommandsEditTheLists) {
    EL logic;
    EXPECT_TRUE(logic.DoCommand("Add", &logic));
    EL::Event* e = logic.GetEvent(0);
    e->EventName = "Go";
    EXPECT_TRUE(logic.DoCommand("AddVariable", &e->setLst));
    EXPECT_TRUE(logic.DoCommand("AddVariable", &e->setLst));
    e->setLst[0]->value = "first";
    e->setLst[1]->value = "second";
    EXPECT_TRUE(logic.DoCommand("Down", e->setLst[0].get()));
    EXPECT_EQ(e->setLst[0]->value.str(), "second");
    EXPECT_TRUE(logic.DoCommand("Copy", e->setLst[0].get()));
    EXPECT_TRUE(logic.DoCommand("Paste", &e->setLst));
    ASSERT_EQ(e->setLst.size(), 3u);
    EXPECT_EQ(e->setLst[2]->value.str(), "second");
    EXPECT_EQ(e->setLst[2]->flags, e->setLst[0]->flags);
    EXPECT_TRUE(logic.DoCommand("Copy", e));
    EXPECT_TRUE(logic.DoCommand("Paste", &logic));
    ASSERT_EQ(logic.GetEventCount(), 2);
    EXPECT_EQ(logic.GetEvent(1)->setLst.size(), 3u);
    EXPECT_TRUE(logic.DoCommand("Delete", logic.GetEvent(1)));
    EXPECT_EQ(logic.GetEventCount(), 1);
    EXPECT_FALSE(logic.DoCommand("Nonsense", &logic));
}

}  // namespace
