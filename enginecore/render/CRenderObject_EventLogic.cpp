/*
 * Keeps a list of named events, each holding conditions, setters and getters that refer to
 * attributes of windows, and saves, loads and edits them through archives and a property sink.
 * Editor commands come back through OnCommand to DoCommand, which finds the event, list, record or
 * attribute reference by the address given when its group was declared. When the hooked window
 * receives a message, Dispatch runs events whose name matches and whose conditions pass by level.
 * Setters write attributes on target windows and may forward a message, and getters collect
 * attribute text into a result message. Target windows are cached as handles, and window liveness
 * is checked again after each step that can run other handlers.
 */
#include "render/CRenderObject_EventLogic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "property/YOXAttrNumber.h"
#include "property/YOXPropertyTypes.h"
#include "render/YOXLogicSupport.h"
#include "render/YOXLogicTargets.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXShareObject.h"

namespace {

// These are choice lists handed to the property sink, one entry per '|'-ended item. kDigits offers
// 0 to 9, matching the ten levels that Passes keeps.
constexpr char kObjects[] = "Window|Parent|Child|Sibling|OtherSiblings|AllChilds|";
constexpr char kDigits[] = "0|1|2|3|4|5|6|7|8|9|";
constexpr char kBool[] = "false|true|";
constexpr char kRecordCommands[] = "Delete|Copy|Up|Down|";
constexpr char kListCommands[] = "AddVariable|Paste|";

// Serialises the three names in a fixed order that every record kind and attribute copy and paste
// share. After loading, Reset is called on the reference, as after any edit of its names.
bool SerialNames(CIArchive& ar, CRenderObject_EventLogic::AttrRef& r) {
    const bool ok = ar.SerialString(r.YOXWindowName) && ar.SerialString(r.RenderName) &&
                    ar.SerialString(r.AttributeName);
    if (ar.IsLoading()) r.Reset();
    return ok;
}

// A parameter of msg at mark index, as text.
std::string ReadParam(CYOXMessage& msg, int index, int kind) {
    // Switches msg to read mode and moves to the index before reading, so the message is left in
    // read mode afterwards.
    msg.setMode(SM_READ);
    msg.setIndexPos(index);
    switch (kind) {
        case 0: {  // int
            int32_t v = 0;
            msg.SerialInt(v);
            return yox::IntText(v);
        }
        case 1: {  // float
            float v = 0.0f;
            msg.SerialFloat(v);
            return yox::FloatText(static_cast<double>(v));
        }
        case 2: {  // zero-terminated string of at most 255 characters
            char buf[256] = {};
            msg.SerialCString(buf, sizeof buf);
            return buf;
        }
        case 3: {  // engine string of at most 256 bytes
            CYOXString s;
            msg.SerialString(s, 256);
            return s.str();
        }
        // An unknown kind gives empty text, which Compare treats as the integer 0.
        default:
            return {};
    }
}

}  // namespace

// ---- Records.

bool CRenderObject_EventLogic::Condition::Serial(CIArchive& ar) {
    // This field order is the archive format: level, types and index, object id, names, then
    // comparison and value. Reading and writing share this one sequence.
    bool ok = ar.SerialSInt8(level) && ar.SerialSInt8(ConditionType) &&
              ar.SerialSInt8(nParamType) && ar.SerialSInt8(nParamIndex) &&
              ar.SerialInt(attr.nObjectID);
    ok = ok && SerialNames(ar, attr);
    return ok && ar.SerialInt(than) && ar.SerialString(value);
}

bool CRenderObject_EventLogic::Setter::Serial(CIArchive& ar) {
    // Setters store names before value and object id, unlike conditions. Index, forwarded message
    // and lua exist from archive version 4, and flags from version 7. Loading an older archive
    // leaves those fields as they were.
    bool ok = SerialNames(ar, attr) && ar.SerialString(value) && ar.SerialInt(attr.nObjectID) &&
              ar.SerialInt(nValueType);
    if (ok && ar.GetArchiveVersion() >= 4)
        ok = ar.SerialInt(nParamIndex) && ar.SerialString(TransMsg) && ar.SerialString(lua);
    if (ok && ar.GetArchiveVersion() >= 7) ok = ar.SerialUInt32(flags);
    return ok;
}

bool CRenderObject_EventLogic::Getter::Serial(CIArchive& ar) {
    return ar.SerialInt(attr.nObjectID) && SerialNames(ar, attr);
}

// Older archives carry extra fields that are read and dropped: an int and a string before the name
// up to version 5, and a string after it up to version 3. getLst exists from version 5 and conLst
// from version 6, so the reads must follow this exact order.
bool CRenderObject_EventLogic::Event::Serial(CIArchive& ar) {
    const uint8_t v = ar.GetArchiveVersion();
    if (v <= 5) {
        int32_t dropped = 0;
        CYOXString text;
        if (!ar.SerialInt(dropped) || !ar.SerialString(text)) return false;
    }
    if (!ar.SerialString(EventName)) return false;
    if (v <= 3) {
        CYOXString text;
        if (!ar.SerialString(text)) return false;
    }
    if (!yox::SerialRecordList(ar, setLst)) return false;
    if (v >= 5 && !yox::SerialRecordList(ar, getLst)) return false;
    if (v >= 6 && !yox::SerialRecordList(ar, conLst)) return false;
    return true;
}

// ---- Object.

CRenderObject_EventLogic::CRenderObject_EventLogic() {
    // Hook is installed as the message hook and passes each message on to Dispatch.
    SetPropertySink(ClassSink<CRenderObject_EventLogic>());
    SetMessageHook(&Hook);
}

// Appends an empty event. Each unique_ptr keeps its event at a fixed address, which DoCommand uses
// to find the event by pointer.
CRenderObject_EventLogic::Event& CRenderObject_EventLogic::AddEvent() {
    m_events.push_back(std::make_unique<Event>());
    return *m_events.back();
}

// Returns null for an index outside 0 to GetEventCount() - 1.
CRenderObject_EventLogic::Event* CRenderObject_EventLogic::GetEvent(int index) const {
    if (index < 0 || index >= GetEventCount()) return nullptr;
    return m_events[static_cast<size_t>(index)].get();
}

// Serialises the events, then IsOnlyExcuteOnce, then strSave; a failed step skips the rest.
void CRenderObject_EventLogic::Serial(CIArchive& ar) {
    if (!yox::SerialRecordList(ar, m_events)) return;
    if (!ar.SerialUIBoolean(IsOnlyExcuteOnce)) return;
    ar.SerialString(strSave);
}

// ---- Properties and commands.

void CRenderObject_EventLogic::DeclareAttr(CIEditHook* sink, AttrRef& r) {
    // The group object is the AttrRef itself, so its Copy and Paste commands reach DoCommand with
    // that address. Every name edit calls OnRefChanged, which resets the reference.
    sink->BeginGroup(&r, "Attribute", PK_COMMANDS, "Copy|Paste|", &OnCommand, this, 0, 1);
    sink->PushGroup();
    sink->EditInt(&r.nObjectID, "nObjectID", PK_CHOICE_INDEX, kObjects, &OnRefChanged, &r);
    sink->EditString(&r.YOXWindowName, "YOXWindowName", PK_EDIT, "", &OnRefChanged, &r);
    sink->EditString(&r.RenderName, "RenderName", PK_EDIT, "", &OnRefChanged, &r);
    sink->EditString(&r.AttributeName, "AttributeName", PK_EDIT, "", &OnRefChanged, &r);
    sink->EditInt(&r.nAttributeNameRef, "nAttributeNameRef", PK_READONLY);
    sink->PopGroup();
}

// Declares a tree of groups: the object, then each event with its condition, setter and getter
// lists and their records. The first argument of each group is what OnCommand later receives as
// object. That is how DoCommand tells apart the commands of the object, an event, a list, a record
// and an attribute. PushGroup and PopGroup calls must stay paired.
void CRenderObject_EventLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Event", PK_COMMANDS, "Add|Paste|", &OnCommand, this);
    sink->PushGroup();
    sink->EditBOOL(&IsOnlyExcuteOnce, "IsOnlyExcuteOnce", PK_CHOICE_INDEX, kBool);
    sink->EditString(&strSave, "strSave", PK_EDIT);
    // Events live outside the object: their groups are detached from the class's table.
    for (auto& e : m_events) {
        sink->BeginGroup(e.get(), e->EventName.c_str(), PK_COMMANDS, "Delete|Copy|", &OnCommand,
                         this, 0, 1);
        sink->PushGroup();
        sink->EditString(&e->EventName, "EventName", PK_EDIT);
        sink->EditInt(&e->ExecuteCount, "ExecuteCount", PK_READONLY);
        sink->BeginGroup(&e->conLst, "conLst", PK_COMMANDS, kListCommands, &OnCommand, this);
        sink->PushGroup();
        for (auto& c : e->conLst) {
            // A condition is labelled by its attribute name, then its window name, then a fixed
            // word.
            const char* label = !c->attr.AttributeName.empty()   ? c->attr.AttributeName.c_str()
                                : !c->attr.YOXWindowName.empty() ? c->attr.YOXWindowName.c_str()
                                                                 : "Parameter";
            sink->BeginGroup(c.get(), label, PK_COMMANDS, kRecordCommands, &OnCommand, this);
            sink->PushGroup();
            sink->EditChar(&c->ConditionType, "ConditionType", PK_CHOICE_INDEX,
                           "YOXWindow|MsgParameter|");
            // This group reuses the condition's address but declares no commands.
            sink->BeginGroup(c.get(), "Parameter", PK_COMMANDS);
            sink->PushGroup();
            sink->EditChar(&c->nParamType, "nParamType", PK_CHOICE_INDEX,
                           "ParamInt|ParamFloat|ParamCString|");
            sink->EditChar(&c->nParamIndex, "nParamIndex", PK_CHOICE_INDEX, kDigits);
            sink->PopGroup();
            DeclareAttr(sink, c->attr);
            // level picks one of the ten groups that Passes combines.
            sink->EditChar(&c->level, "level", PK_CHOICE_INDEX, kDigits);
            sink->EditInt(&c->than, "than", PK_CHOICE_INDEX, "Less|Equal|Great|");
            sink->EditString(&c->value, "value", PK_EDIT);
            sink->PopGroup();
        }
        sink->PopGroup();
        sink->BeginGroup(&e->setLst, "setLst", PK_COMMANDS, kListCommands, &OnCommand, this);
        sink->PushGroup();
        for (auto& s : e->setLst) {
            const char* label = !s->attr.AttributeName.empty() ? s->attr.AttributeName.c_str()
                                : !s->TransMsg.empty()         ? s->TransMsg.c_str()
                                                               : s->attr.YOXWindowName.c_str();
            sink->BeginGroup(s.get(), label, PK_COMMANDS, kRecordCommands, &OnCommand, this);
            sink->PushGroup();
            DeclareAttr(sink, s->attr);
            sink->EditInt(&s->nValueType, "nValueType", PK_CHOICE_INDEX,
                          "Value|Attribute|KeyValue|IncrementSelf|DecrementSelf|ReverseSelf|"
                          "ParamInt|ParamFloat|ParamString|ParamCString|");
            sink->EditInt(&s->nParamIndex, "nParamIndex", PK_CHOICE_INDEX, kDigits);
            sink->EditString(&s->value, "value", PK_EDIT);
            sink->EditString(&s->TransMsg, "TransMsg", PK_EDIT);
            // Bit 0 of flags is IsGlobalMsg. With it set, ApplySetter sends TransMsg through the
            // window manager instead of to the target.
            sink->EditBit(&s->flags, 0, "IsGlobalMsg", PK_CHOICE_TEXT, kBool);
            sink->EditString(&s->lua, "lua", PK_READONLY);
            sink->PopGroup();
        }
        sink->PopGroup();
        sink->BeginGroup(&e->getLst, "getLst", PK_COMMANDS, kListCommands, &OnCommand, this);
        sink->PushGroup();
        for (auto& g : e->getLst) {
            const char* label = !g->attr.AttributeName.empty() ? g->attr.AttributeName.c_str()
                                                               : g->attr.YOXWindowName.c_str();
            sink->BeginGroup(g.get(), label, PK_COMMANDS, kRecordCommands, &OnCommand, this);
            sink->PushGroup();
            DeclareAttr(sink, g->attr);
            sink->PopGroup();
        }
        sink->PopGroup();
        sink->PopGroup();
    }
    sink->PopGroup();
}

void CRenderObject_EventLogic::OnRefChanged(void* userData, const char*, void*, CYOXMessage*) {
    if (auto* r = static_cast<AttrRef*>(userData)) r->Reset();
}

// This is the command callback from the sink: userData is the logic object, and object is the
// group whose command was chosen.
void CRenderObject_EventLogic::OnCommand(void* userData, const char* text, void* object,
                                         CYOXMessage*) {
    auto* self = static_cast<CRenderObject_EventLogic*>(userData);
    if (self && text) self->DoCommand(text, object);
}

namespace {

// Record commands on one list; false when record is not in it.
template <class T>
bool ListCommand(std::vector<std::unique_ptr<T>>& list, void* record, std::string_view command,
                 const char* clipboard) {
    auto it =
        std::find_if(list.begin(), list.end(), [record](auto& p) { return p.get() == record; });
    if (it == list.end()) return false;
    // Up and Down swap the record with its neighbour. At either end of the list they change
    // nothing but still report success. Delete destroys the record through its unique_ptr.
    const size_t i = static_cast<size_t>(it - list.begin());
    if (command == "Delete") {
        list.erase(it);
    } else if (command == "Copy") {
        YOXShareObject clip(clipboard, true);
        CIArchive* ar = clip.GetArchive();
        // Copy succeeds only if the record is written to the named shared object and Close also
        // succeeds.
        return ar && (*it)->Serial(*ar) && clip.Close();
    } else if (command == "Up") {
        if (i > 0) std::swap(list[i], list[i - 1]);
    } else if (command == "Down") {
        if (i + 1 < list.size()) std::swap(list[i], list[i + 1]);
    } else {
        return false;
    }
    return true;
}

// Adds a new record to list. Paste fills it from the named shared object and adds nothing if
// reading fails. AddVariable adds a default record. Any other command adds nothing and returns
// false.
template <class T>
bool ListAdd(std::vector<std::unique_ptr<T>>& list, std::string_view command,
             const char* clipboard) {
    auto r = std::make_unique<T>();
    if (command == "Paste") {
        YOXShareObject clip(clipboard, false);
        CIArchive* ar = clip.GetArchive();
        if (!ar || !r->Serial(*ar)) return false;
    } else if (command != "AddVariable") {
        return false;
    }
    list.push_back(std::move(r));
    return true;
}

}  // namespace

// Handles a sink command by finding which group object it came from. A null object or this means
// the object group, which offers Add and Paste of an event. Otherwise each event is searched in
// turn: the event itself, then its lists, its records, and finally its attribute references. Every
// branch that changes a list returns at once, so no iterator is used after an erase.
bool CRenderObject_EventLogic::DoCommand(std::string_view command, void* object) {
    if (!object || object == this) {
        if (command == "Add") {
            AddEvent();
            return true;
        }
        if (command == "Paste") {
            // Events are copied and pasted through the shared object named "_Dispatch". Each
            // record kind and attributes use names of their own, so a paste reads only what the
            // matching copy wrote.
            YOXShareObject clip("_Dispatch", false);
            CIArchive* ar = clip.GetArchive();
            auto e = std::make_unique<Event>();
            if (!ar || !e->Serial(*ar)) return false;
            m_events.push_back(std::move(e));
            return true;
        }
        return false;
    }
    for (auto it = m_events.begin(); it != m_events.end(); ++it) {
        Event& e = **it;
        if (object == &e) {
            if (command == "Delete") {
                m_events.erase(it);
                return true;
            }
            if (command == "Copy") {
                YOXShareObject clip("_Dispatch", true);
                CIArchive* ar = clip.GetArchive();
                return ar && e.Serial(*ar) && clip.Close();
            }
            return false;
        }
        if (object == &e.conLst) return ListAdd(e.conLst, command, "_Condition");
        if (object == &e.setLst) return ListAdd(e.setLst, command, "_Variable");
        if (object == &e.getLst) return ListAdd(e.getLst, command, "_ReturnVariable");
        // ListCommand returns false when the record is not in that list, so the three lists are
        // tried in turn.
        if (ListCommand(e.conLst, object, command, "_Condition") ||
            ListCommand(e.setLst, object, command, "_Variable") ||
            ListCommand(e.getLst, object, command, "_ReturnVariable"))
            return true;
        // An attribute group.
        std::vector<AttrRef*> refs;
        // The references of all records are gathered so the address can be compared against each
        // one.
        for (auto& c : e.conLst)
            refs.push_back(&c->attr);
        for (auto& s : e.setLst)
            refs.push_back(&s->attr);
        for (auto& g : e.getLst)
            refs.push_back(&g->attr);
        for (AttrRef* r : refs) {
            if (object != r) continue;
            if (command == "Copy") {
                YOXShareObject clip("_Attribute", true);
                CIArchive* ar = clip.GetArchive();
                return ar && ar->SerialInt(r->nObjectID) && SerialNames(*ar, *r) && clip.Close();
            }
            if (command == "Paste") {
                YOXShareObject clip("_Attribute", false);
                CIArchive* ar = clip.GetArchive();
                // Pasting reads into a temporary first, so a failed read leaves the existing
                // reference unchanged.
                AttrRef pasted;
                if (!ar || !ar->SerialInt(pasted.nObjectID) || !SerialNames(*ar, pasted))
                    return false;
                *r = pasted;
                r->Reset();
                return true;
            }
            return false;
        }
    }
    return false;
}

// ---- Dispatch.

void CRenderObject_EventLogic::Hook(IRender* self, const char* name, CYOXWindow* window,
                                    CYOXMessage& msg, CYOXWindow* sender) {
    // This is a static hook: self is this logic object, as installed by the constructor.
    static_cast<CRenderObject_EventLogic*>(self)->Dispatch(name, window, msg, sender);
}

// Runs the events whose name matches, in list order. Each event must pass its conditions and spend
// one unit of m_nBudget. Its setters then run, then its getters fill a fresh result message, which
// is handed to msg.setResult. The result is null when the event has no getters.
void CRenderObject_EventLogic::Dispatch(const char* name, CYOXWindow* window, CYOXMessage& msg,
                                        CYOXWindow*) {
    if (!window || !name) return;
    // The owner is set to the window that received the message before any condition or setter
    // runs.
    SetOwner(window);
    // Records may be removed by handlers reached on the way: walk by index and keep the
    // event alive through a fresh lookup each round.
    for (size_t i = 0; i < m_events.size(); ++i) {
        Event* e = m_events[i].get();
        if (!yox::SameName(e->EventName, name)) continue;
        // Handlers can destroy the window; once it is gone, no further event runs.
        if (!window->IsAlive()) return;
        if (!Passes(*e, window, msg)) continue;
        // With m_nBudget at 1 the event runs and the budget drops to 0. At 0 or below dispatch
        // stops here, though the count still drops.
        const int32_t b = m_nBudget--;
        if (b < 1) return;
        ++e->ExecuteCount;
        for (size_t k = 0; k < e->setLst.size() && window->IsAlive(); ++k)
            ApplySetter(*e->setLst[k], window, msg);
        std::unique_ptr<CYOXMessage> result;
        if (!e->getLst.empty() && window->IsAlive()) {
            result = std::make_unique<CYOXMessage>();
            for (size_t k = 0; k < e->getLst.size() && window->IsAlive(); ++k)
                RunGetter(*e->getLst[k], window, *result);
        }
        msg.setResult(std::move(result));
        // With IsOnlyExcuteOnce set, the walk stops after the first event that passes and runs in
        // this dispatch.
        if (IsOnlyExcuteOnce) return;
        // A setter's forwarded message may have changed the list.
        if (i >= m_events.size() || m_events[i].get() != e) return;
    }
}

// Finds the target windows of a reference. OtherSiblings and AllChilds are looked up on every
// call. Other kinds are looked up once and kept as window handles, which are turned back into
// windows through LiveWindow on each call, so windows that have died are left out. An empty lookup
// is not cached and is tried again on the next call.
std::vector<CYOXWindow*> CRenderObject_EventLogic::Targets(AttrRef& r, CYOXWindow* w) {
    std::vector<CYOXWindow*> out;
    const bool anew =
        r.nObjectID == yox::eTargetOtherSiblings || r.nObjectID == yox::eTargetAllChilds;
    if (anew || !r.resolved) {
        yox::ResolveEventTargets(w, r.nObjectID, r.YOXWindowName.view(), out);
        if (!anew) {
            r.targets.clear();
            for (CYOXWindow* x : out)
                r.targets.push_back(x->GetWindowHandle());
            r.resolved = !out.empty();
        }
        return out;
    }
    for (uint32_t h : r.targets)
        if (CYOXWindow* x = yox::LiveWindow(h)) out.push_back(x);
    return out;
}

// Fills RenderName with the owner of the attribute on x, so later lookups go to that owner.
// Nothing changes when nAttributeNameRef is not -1, when RenderName is already set, or when the
// name contains CYOXWindow. When the owner is the window itself, RenderName stays empty. Once
// RenderName is filled, later targets use the first target's owner.
void CRenderObject_EventLogic::FillOwner(AttrRef& r, CYOXWindow* x) {
    if (r.nAttributeNameRef != -1 || !r.RenderName.empty()) return;
    if (r.AttributeName.view().find("CYOXWindow") != std::string_view::npos) return;
    CYOXString owner = x->GetAttributeOwner(r.AttributeName.c_str());
    if (owner.view() != "CYOXWindow") r.RenderName = owner;
}

// Compares text with value according to what text looks like. With than 0 text must be less, with
// 1 equal, with 2 greater; any other than fails. "-12" against "5" with than 0 is an integer test,
// -12 < 5, so it passes. "1.5" against "2" with than 2 is a decimal test and fails.
bool CRenderObject_EventLogic::Compare(const char* text, const char* value, int than) {
    if (!text) text = "";
    if (!value) value = "";
    if (than < 0 || than > 2) return false;
    // Classify: optional leading '-' or blanks, then digits (integer), digits with one '.'
    // (decimal), anything else is text.
    const char* p = text;
    // Only one of '-' and blanks is skipped, so "- 3" is treated as text.
    if (*p == '-')
        ++p;
    else
        while (*p == ' ' || *p == '\t')
            ++p;
    int dots = 0;
    bool number = true;
    // Empty text, or a lone "-", has no non-digit and so counts as the integer 0. This is how a
    // missing target compares in PassesCondition.
    for (const char* q = p; *q; ++q) {
        if (*q == '.')
            ++dots;
        else if (*q < '0' || *q > '9')
            number = false;
    }
    if (number && dots == 0) return CompareInteger(std::atol(text), value, than);
    if (number && dots == 1) {
        const double a = std::atof(text), b = std::atof(value);
        return than == 0 ? a < b : than == 1 ? a == b : a > b;
    }
    // Text is matched for exact equality with value, whatever than is.
    return std::strcmp(text, value) == 0;
}

// value is read with atol, so a non-numeric value counts as 0.
bool CRenderObject_EventLogic::CompareInteger(int64_t text, const char* value, int than) {
    return CompareNumbers(static_cast<long>(text), std::atol(value ? value : ""), than);
}

bool CRenderObject_EventLogic::CompareNumbers(long a, long b, int than) {
    if (than < 0 || than > 2) return false;
    // Compared as signed numbers: a negative value is less than zero.
    return than == 0 ? a < b : than == 1 ? a == b : a > b;
}

CYOXWindow* CRenderObject_EventLogic::ConditionTarget(Condition& c, CYOXWindow* w) {
    // The own window needs no search (and no list): it is the common case.
    if (c.attr.nObjectID == yox::eTargetWindow) return w;
    // A condition uses only the first window found for its reference, and null when none is found.
    std::vector<CYOXWindow*> found;
    yox::ResolveEventTargets(w, c.attr.nObjectID, c.attr.YOXWindowName.view(), found);
    return found.empty() ? nullptr : found.front();
}

// ConditionType 1 compares a message parameter, and 0 compares an attribute of the target window.
// Any other type, like a missing target, compares empty text, that is the integer 0, against
// value. With than 0 and value "3" that passes.
bool CRenderObject_EventLogic::PassesCondition(Condition& c, CYOXWindow* w, CYOXMessage& msg) {
    if (c.ConditionType == 1)
        return Compare(ReadParam(msg, c.nParamIndex, c.nParamType).c_str(), c.value.c_str(),
                       c.than);
    CYOXWindow* target = c.ConditionType == 0 ? ConditionTarget(c, w) : nullptr;
    if (!target) return Compare("", c.value.c_str(), c.than);
    // An integer attribute is compared as its number: its text is always an integer, which
    // the comparison reads back as the same number.
    int64_t v = 0;
    if (yox::YOXAttrTarget::GetInteger(target, c.attr.RenderName, c.attr.AttributeName,
                                       c.attr.nAttributeNameRef, v))
        return CompareNumbers(static_cast<long>(v), c.valueNumber.Get(c.value), c.than);
    // Non-integer attributes are compared through their text, and an attribute that cannot be read
    // counts as empty text.
    const char* text = yox::YOXAttrTarget::Get(target, c.attr.RenderName, c.attr.AttributeName,
                                               c.attr.nAttributeNameRef);
    return Compare(text ? text : "", c.value.c_str(), c.than);
}

// Conditions are grouped by level, 0 to 9. All conditions of a level must pass, and the event
// passes when any used level does. Levels {0, 0, 1} pass when both level-0 conditions pass, or
// when the level-1 condition passes. Once a level fails, its remaining conditions are not
// evaluated. Out-of-range levels are ignored, so an event whose conditions all lie out of range
// never passes.
bool CRenderObject_EventLogic::Passes(Event& e, CYOXWindow* w, CYOXMessage& msg) {
    if (e.conLst.empty()) return true;
    bool passing[10], used[10];
    std::fill(passing, passing + 10, true);
    std::fill(used, used + 10, false);
    // If the window dies during the loop, levels seen so far that had not failed still let the
    // event pass.
    for (size_t i = 0; i < e.conLst.size() && w->IsAlive(); ++i) {
        Condition& c = *e.conLst[i];
        const int level = c.level;
        if (level < 0 || level > 9) continue;
        used[level] = true;
        if (!passing[level]) continue;
        if (!PassesCondition(c, w, msg)) passing[level] = false;
    }
    for (int i = 0; i < 10; ++i)
        if (used[i] && passing[i]) return true;
    return false;
}

// Applies one setter to each of its target windows. It writes the attribute when the setter names
// one, then forwards TransMsg when it has one.
void CRenderObject_EventLogic::ApplySetter(Setter& s, CYOXWindow* w, CYOXMessage& msg) {
    CYOXWindowMgr& mgr = w->GetContext()->GetWindowMgr();
    // Bit 1 of flags sends literal, attribute and parameter-string values through the window
    // manager's key values.
    const bool isKey = (s.flags & 2u) != 0;
    // A setter already bound to its own window needs no list of targets.
    CYOXWindow* self[1] = {w};
    std::vector<CYOXWindow*> found;
    std::span<CYOXWindow* const> targets(self);
    // The fast path holds only when the reference is to the own window and its cache already holds
    // exactly w's handle. Anything else goes through Targets.
    if (s.attr.nObjectID != yox::eTargetWindow || !s.attr.resolved || s.attr.targets.size() != 1 ||
        s.attr.targets.front() != w->GetWindowHandle()) {
        found = Targets(s.attr, w);
        targets = found;
    }
    for (CYOXWindow* x : targets) {
        if (!w->IsAlive()) return;
        const uint32_t hx = x->GetWindowHandle();
        // A target may have been destroyed by an earlier target's forwarded message.
        if (!yox::LiveWindow(hx)) continue;
        if (!s.attr.AttributeName.empty()) {
            FillOwner(s.attr, x);
            const int t = yox::YOXAttrTarget::Type(x, s.attr.RenderName, s.attr.AttributeName,
                                                   s.attr.nAttributeNameRef);
            // Attributes of type PT_NONE are not written. SetSelfInteger handles increment,
            // decrement and reverse on integer attributes; all other cases build text below.
            if (t != PT_NONE && !SetSelfInteger(s, x, t)) {
                const char* curp = yox::YOXAttrTarget::Get(
                    x, s.attr.RenderName, s.attr.AttributeName, s.attr.nAttributeNameRef);
                const std::string cur = curp ? curp : "";
                std::string text;
                // nValueType follows the choice list declared for it. 0 is the literal value and 1
                // is the attribute of w named by value. 2 is the key value of the current text, 3
                // to 5 are operations on the current text, and 6 to 9 read message parameters.
                switch (s.nValueType) {
                    case 0:
                        text = isKey ? mgr.GetKeyValue(s.value.view()) : s.value.str();
                        break;
                    case 1: {
                        int32_t ref = w->GetAttributeNameRef(s.value.c_str());
                        const char* a = ref >= 0 ? w->GetAttribute(ref) : "";
                        text = isKey ? mgr.GetKeyValue(a) : a;
                        break;
                    }
                    case 2:
                        text = mgr.GetKeyValue(cur);
                        break;
                    case 3:
                    case 4:
                    case 5:
                        text = yox::SelfValue(s.nValueType - 3, t, cur.c_str(), s.value.c_str());
                        break;
                    case 6:  // "ParamInt"
                        text = ReadParam(msg, s.nParamIndex, 0);
                        break;
                    case 7:  // "ParamFloat"
                        text = ReadParam(msg, s.nParamIndex, 1);
                        break;
                    case 8:  // "ParamString": an engine string
                        text = ReadParam(msg, s.nParamIndex, 3);
                        if (isKey) text = mgr.GetKeyValue(text);
                        break;
                    case 9:  // "ParamCString"
                        text = ReadParam(msg, s.nParamIndex, 2);
                        if (isKey) text = mgr.GetKeyValue(text);
                        break;
                    default:
                        break;
                }
                // A value type outside 0 to 9 writes empty text.
                yox::YOXAttrTarget::Set(x, s.attr.RenderName, s.attr.AttributeName,
                                        s.attr.nAttributeNameRef, text.c_str());
            }
        }
        // Without a message to forward the next round (or the caller) checks the window.
        if (s.TransMsg.empty()) continue;
        if (!w->IsAlive()) return;
        // IsGlobalMsg sends the message through the window manager with w as sender. Otherwise it
        // goes to the target, looked up again by handle because the target may have died while its
        // attribute was being set.
        if (s.flags & 1u) {
            mgr.ProcessMessage(s.TransMsg.c_str(), msg, w);
        } else if (CYOXWindow* live = yox::LiveWindow(hx)) {
            live->ProcMessage(s.TransMsg.c_str(), msg, w);
        }
    }
}

bool CRenderObject_EventLogic::SetSelfInteger(Setter& s, CYOXWindow* x, int t) {
    // "IncrementSelf", "DecrementSelf" and "ReverseSelf" on an integer attribute: the
    // arithmetic on its number, and the number (not its text) written back.
    if (s.nValueType < 3 || s.nValueType > 5) return false;
    // Returns false for other value types, for an attribute that does not read as an integer, or
    // when SelfInteger fails. In each of these cases the caller falls back to text.
    int64_t cur = 0, next = 0;
    if (!yox::YOXAttrTarget::GetInteger(x, s.attr.RenderName, s.attr.AttributeName,
                                        s.attr.nAttributeNameRef, cur) ||
        !yox::SelfInteger(s.nValueType - 3, t, cur, s.valueNumber.Get(s.value), next))
        return false;
    yox::YOXAttrTarget::SetNumber(x, s.attr.RenderName, s.attr.AttributeName,
                                  s.attr.nAttributeNameRef, YOXAttrNumber::Integer(next));
    return true;
}

// Appends each live target's attribute text to result as a new address mark followed by a C string
// of at most 255 characters. Targets whose attribute cannot be read add nothing.
void CRenderObject_EventLogic::RunGetter(Getter& g, CYOXWindow* w, CYOXMessage& result) {
    for (CYOXWindow* x : Targets(g.attr, w)) {
        if (!w->IsAlive()) return;
        if (!yox::LiveWindow(x->GetWindowHandle())) continue;
        FillOwner(g.attr, x);
        const char* text = yox::YOXAttrTarget::Get(x, g.attr.RenderName, g.attr.AttributeName,
                                                   g.attr.nAttributeNameRef);
        if (!text) continue;
        char buf[256] = {};
        std::strncpy(buf, text, 255);
        result.PushAddress();
        result.SerialCString(buf, sizeof buf);
    }
}
