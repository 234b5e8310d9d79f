/*
 * Runs a timer of the timer system for its window. Once loaded, it either starts the timer at
 * once, when the trigger name is "OnLoad", or registers OnMessage under the trigger and cancel
 * names; the trigger message then starts the timer and the cancel message kills it. Start passes
 * the window, the message to send, the interval, the count and the delay to SetTimer and keeps the
 * returned ID, which the cancel path kills and then zeroes. Editing any field registers the names
 * again, provided a message to send and a positive interval are set.
 */
#include "render/CRenderObject_TimerLogic.h"

#include "common/CIArchive.h"
#include "property/CIEditHook.h"
#include "services/CYOXTimerSystem.h"
#include "window/CYOXWindow.h"
#include "window/YOXMessageNames.h"

CRenderObject_TimerLogic::CRenderObject_TimerLogic() {
    SetPropertySink(ClassSink<CRenderObject_TimerLogic>());
    RegisterHandler(YOXMsg::OnLoad, Bind<&CRenderObject_TimerLogic::OnLoad>());
}

void CRenderObject_TimerLogic::Serial(CIArchive& ar) {
    // Each field is read or written only if every field before it succeeded, so a failed read
    // leaves the remaining fields at their current values.
    if (!ar.SerialUInt32(Delay) || !ar.SerialInt(Interval) || !ar.SerialInt(Count)) return;
    if (!ar.SerialString(TransMsg) || !ar.SerialString(TriggerMsg)) return;
    ar.SerialString(CancelMsg);
}

void CRenderObject_TimerLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    // Every editable field shares this one change callback, which receives this object as its user
    // data.
    auto cb = &OnFieldChanged;
    sink->BeginGroup(this, "TimerLogic", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditUInt(&Delay, "Delay", PK_EDIT, "", cb, this);
    sink->EditInt(&Interval, "Interval", PK_EDIT, "", cb, this);
    sink->EditInt(&Count, "Count", PK_EDIT, "", cb, this);
    sink->EditString(&TriggerMsg, "TriggerMsg", PK_EDIT, "", cb, this);
    sink->EditString(&CancelMsg, "CancelMsg", PK_EDIT, "", cb, this);
    sink->EditString(&TransMsg, "TransMsg", PK_EDIT, "", cb, this);
    sink->PopGroup();
}

void CRenderObject_TimerLogic::RegisterTrigger() {
    // A name registered before keeps its first handler.
    if (!TriggerMsg.empty()) RegisterHandler(TriggerMsg.c_str(), &OnMessage);
    if (!CancelMsg.empty()) RegisterHandler(CancelMsg.c_str(), &OnMessage);
}

void CRenderObject_TimerLogic::OnFieldChanged(void* userData, const char*, void*, CYOXMessage*) {
    auto* self = static_cast<CRenderObject_TimerLogic*>(userData);
    // Registration needs a message to send and an interval of at least 1; otherwise an edit
    // registers nothing.
    if (self && !self->TransMsg.empty() && self->Interval > 0) self->RegisterTrigger();
}

void CRenderObject_TimerLogic::OnLoad(const char*, CYOXWindow* window, CYOXMessage&, CYOXWindow*) {
    // Without a message to send, an interval of at least 1 and a trigger name, nothing starts and
    // the cancel name is not registered either.
    if (TransMsg.empty() || Interval < 1 || TriggerMsg.empty()) return;
    if (TriggerMsg.view() == YOXMsg::OnLoad) {
        Start(window);
        return;
    }
    RegisterTrigger();
}

void CRenderObject_TimerLogic::Start(CYOXWindow* window) {
    CYOXTimerSystem* timers = CYOXTimerSystem::Instance();
    if (!timers || !window || TransMsg.empty() || Interval < 1) return;
    // SetTimer takes a signed delay, so values above the int32 maximum are clamped to it:
    // 0x80000000 becomes 0x7FFFFFFF instead of turning negative.
    const int delay = Delay > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(Delay);
    m_nTimerID = timers->SetTimer(window, TransMsg.c_str(), Interval, Count, delay);
}

void CRenderObject_TimerLogic::OnMessage(IRender* self, const char* name, CYOXWindow* window,
                                         CYOXMessage&, CYOXWindow*) {
    auto* t = static_cast<CRenderObject_TimerLogic*>(self);
    // The trigger is checked first, so when both names are equal the message only starts the
    // timer.
    if (!t->TriggerMsg.empty() && t->TriggerMsg.view() == name) {
        t->Start(window);
    } else if (!t->CancelMsg.empty() && t->CancelMsg.view() == name) {
        if (CYOXTimerSystem* timers = CYOXTimerSystem::Instance()) timers->KillTimer(t->m_nTimerID);
        // The ID goes back to its initial value of 0 once the timer is killed.
        t->m_nTimerID = 0;
    }
}
