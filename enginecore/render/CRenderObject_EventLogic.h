#pragma once
// CRenderObject_EventLogic ("EventLogic", also loaded as "VariableChange"): per named
// message of its window, events whose conditions (on attributes of other windows or on
// message parameters) decide whether their setters run (attribute assignments on target
// windows, each optionally forwarding a message) and whose getters answer with attribute
// texts in a result message. At most 10 events run per drawn frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/CYOXString.h"
#include "render/IRender.h"
#include "render/YOXLogicSupport.h"

class CRenderObject_EventLogic final : public IRender {
public:
    // A reference to an attribute of target windows.
    struct AttrRef {
        int32_t nObjectID = 0;
        CYOXString YOXWindowName;
        CYOXString RenderName;
        CYOXString AttributeName;
        int32_t nAttributeNameRef = -1;
        std::vector<uint32_t> targets;  // cached handles (setters and getters)
        bool resolved = false;
        void Reset() {
            nAttributeNameRef = -1;
            targets.clear();
            resolved = false;
        }
    };
    struct Condition {
        int8_t ConditionType = 0;  // 0 attribute of a window, 1 message parameter
        int8_t level = 0;
        int8_t nParamType = 0;  // 0 int, 1 float, 2 zero-terminated string
        int8_t nParamIndex = 0;
        AttrRef attr;
        int32_t than = 1;  // 0 less, 1 equal, 2 greater
        CYOXString value;
        yox::YOXValueNumber valueNumber;  // value as a number, for integer attributes
        bool Serial(CIArchive& ar);
    };
    struct Setter {
        AttrRef attr;
        int32_t nValueType = 0;
        int32_t nParamIndex = 0;
        CYOXString value;
        CYOXString TransMsg;
        uint32_t flags = 1;  // bit 0: forward through the window manager; bit 1: value is a key
        CYOXString lua;
        yox::YOXValueNumber valueNumber;  // value as a number, for integer attributes
        bool Serial(CIArchive& ar);
    };
    struct Getter {
        AttrRef attr;
        bool Serial(CIArchive& ar);
    };
    struct Event {
        int32_t ExecuteCount = 0;
        CYOXString EventName;
        std::vector<std::unique_ptr<Condition>> conLst;
        std::vector<std::unique_ptr<Setter>> setLst;
        std::vector<std::unique_ptr<Getter>> getLst;
        bool Serial(CIArchive& ar);
    };

    CRenderObject_EventLogic();

    const char* GetID() const override { return "EventLogic"; }
    // Stored form: the events (int32 count, then each), IsOnlyExcuteOnce, strSave.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    // Renews the per-frame budget.
    void Render(CYOXDC*, const YOXRect&) override { m_nBudget = 10; }

    Event& AddEvent();
    int GetEventCount() const { return static_cast<int>(m_events.size()); }
    Event* GetEvent(int index) const;
    // Runs the events answering name (what the message hook does).
    void Dispatch(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    int GetBudget() const { return m_nBudget; }

    // Commands of the property pane: "Add", "Paste" on the object; "Delete", "Copy" on an
    // event; "AddVariable", "Paste" on a list; "Delete", "Copy", "Up", "Down" on a record;
    // "Copy", "Paste" on an attribute group.
    bool DoCommand(std::string_view command, void* object);

    // Whether text passes the comparison than with value.
    static bool Compare(const char* text, const char* value, int than);
    // Compare for a text that is the decimal form of an integer.
    static bool CompareInteger(int64_t text, const char* value, int than);
    // The same with value read as atol reads it.
    static bool CompareNumbers(long text, long value, int than);

    int32_t IsOnlyExcuteOnce = 0;
    CYOXString strSave;

private:
    static void Hook(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                     CYOXWindow* sender);
    static void OnCommand(void* userData, const char* text, void* object, CYOXMessage* msg);
    static void OnRefChanged(void* userData, const char* text, void* object, CYOXMessage* msg);
    bool Passes(Event& e, CYOXWindow* w, CYOXMessage& msg);
    bool PassesCondition(Condition& c, CYOXWindow* w, CYOXMessage& msg);
    // The window a condition on an attribute reads; null when there is none.
    CYOXWindow* ConditionTarget(Condition& c, CYOXWindow* w);
    void ApplySetter(Setter& s, CYOXWindow* w, CYOXMessage& msg);
    // The self-referring assignments of an integer attribute of x (type t) done on its
    // number; false when the setter or the attribute is of another kind.
    bool SetSelfInteger(Setter& s, CYOXWindow* x, int t);
    void RunGetter(Getter& g, CYOXWindow* w, CYOXMessage& result);
    // The live targets of a setter or getter.
    std::vector<CYOXWindow*> Targets(AttrRef& r, CYOXWindow* w);
    void FillOwner(AttrRef& r, CYOXWindow* x);
    void DeclareAttr(CIEditHook* sink, AttrRef& r);

    std::vector<std::unique_ptr<Event>> m_events;
    int32_t m_nBudget = 1000;
};
