/*
 * Animates up to four attribute slots of its owner window. A trigger message starts it, and each
 * "OnUpdate" carrying a millisecond count advances it, first through an optional delay and then
 * through a run of InitTime units in which each valid slot gets its eased value, mapped through
 * scale, offset and the attribute's original value. At the end of a run the slots land on their
 * final values, and the tween either stops, restoring the window's active bit and resetting slots,
 * or begins another run, swapping ends when reversing. One reused message object carries every
 * notice, and a notice that fails or leaves the tween stopped ends the step.
 */
#include "render/CRenderObject_TweenLogic.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "common/CIArchive.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "property/YOXAttrNumber.h"
#include "render/YOXLogicSupport.h"
#include "services/YOXEasing.h"
#include "window/CYOXWindow.h"
#include "window/YOXMessageNames.h"
#include "window/YOXNestedRecord.h"

namespace {

// Choice lists for the editor: an int16 field stores the index into the '|'-separated list, so
// EraseType 5 picks EXPO, and the EraseFunc indices 0 to 2 match eEraseIn, eEraseOut and
// eEraseInOut.
constexpr char kEaseTypes[] = "LINEAR|SINE|QUINT|QUART|QUAD|EXPO|ELASTIC|CUBIC|CIRC|BOUNCE|BACK|";
constexpr char kEaseFuncs[] = "EraseIn|EraseOut|EraseInOut|";
constexpr char kBool[] = "false|true|";

// Slot fields in stored order; the && chain stops at the first failure.
bool SerialSlot(CIArchive& ar, CRenderObject_TweenLogic::Slot& s) {
    bool ok = ar.SerialUIBoolean(s.IsValid) && ar.SerialString(s.render) &&
              ar.SerialString(s.attribute) && ar.SerialFloat(s.orgValue) &&
              ar.SerialFloat(s.finalValue) && ar.SerialFloat(s.initialValue) &&
              ar.SerialFloat(s.offsetValue) && ar.SerialFloat(s.scaleValue) &&
              ar.SerialUIBoolean(s.NotReset);
    // A loaded slot has its attribute handle cleared to -1, so SetSlot resolves it again and
    // rereads orgValue from the window.
    if (ar.IsLoading()) s.attr_ref = -1;
    return ok;
}

}  // namespace

CRenderObject_TweenLogic::CRenderObject_TweenLogic() {
    SetPropertySink(ClassSink<CRenderObject_TweenLogic>());
    SetMessageHook(&Hook);
}

// ---- Stored form.

void CRenderObject_TweenLogic::Serial(CIArchive& ar) {
    // A failure in these header fields ends the whole read, leaving the slots, trigger and time
    // untouched.
    if (!ar.SerialSInt16(EraseType) || !ar.SerialUIBoolean(InitUseMilliSeconds) ||
        !ar.SerialFloat(InitDelay) || !ar.SerialInt(InitRepeat) || !ar.SerialUIBoolean(InitReverse))
        return;
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = Property[i];
        const bool first = i == 0;
        // The same body serves both writing and reading of one nested slot record.
        auto body = [this, &s, first](CIArchive& a) {
            if (!SerialSlot(a, s)) return false;
            if (!first) return true;
            // The easing mode follows the first slot's fields.
            if (a.IsStoring()) return a.SerialSInt16(EraseFunc);
            int16_t mode = eEraseOut;
            CISerial* st = a.GetStream();
            // The mode is taken only if at least two bytes remain in the stream and the value is 0
            // to 2; a record that ends after the slot fields, or a value such as 7, gives
            // eEraseOut.
            if (st && st->GetSize() - st->Tell() >= 2 && a.SerialSInt16(mode) && mode >= eEraseIn &&
                mode <= eEraseInOut)
                EraseFunc = mode;
            else
                EraseFunc = eEraseOut;
            return true;
        };
        // Each slot sits in its own nested record; a failed slot stops the read before
        // TriggerEvent and InitTime.
        const bool ok = ar.IsStoring() ? YOXWriteNested(ar, body) : YOXReadNested(ar, body);
        if (!ok) return;
    }
    ar.SerialString(TriggerEvent);
    ar.SerialFloat(InitTime);
}

// ---- Properties and commands.

void CRenderObject_TweenLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    // The one command, Test, restarts the tween on the owner window.
    sink->BeginGroup(this, "Tween", PK_COMMANDS, "Test|", &OnCommand, this);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditString(&TriggerEvent, "TriggerEvent", PK_EDIT);
    sink->EditShort(&EraseType, "EraseType", PK_CHOICE_INDEX, kEaseTypes);
    sink->EditShort(&EraseFunc, "EraseFunc", PK_CHOICE_INDEX, kEaseFuncs);
    sink->EditFloat(&InitTime, "%f", "InitTime", PK_EDIT);
    sink->EditFloat(&InitDelay, "%f", "InitDelay", PK_EDIT);
    sink->EditBOOL(&InitUseMilliSeconds, "InitUseMilliSeconds", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&InitReverse, "InitReverse", PK_CHOICE_INDEX, kBool);
    sink->EditInt(&InitRepeat, "InitRepeat", PK_EDIT);
    // The running state is shown but not editable.
    sink->EditBOOL(&started, "started", PK_READONLY, kBool);
    sink->EditBOOL(&delayFinished, "delayFinished", PK_READONLY, kBool);
    sink->EditInt(&repeat, "repeat", PK_READONLY);
    sink->EditInt(&reverseCount, "reverseCount", PK_READONLY);
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = Property[i];
        // Slot groups are named Property0 to Property3.
        const std::string group = "Property" + std::to_string(i);
        sink->BeginGroup(&s, group.c_str(), PK_READONLY);
        sink->PushGroup();
        sink->EditBOOL(&s.IsValid, "IsValid", PK_CHOICE_INDEX, kBool);
        sink->EditBOOL(&s.NotReset, "NotReset", PK_CHOICE_INDEX, kBool);
        // Changing render or attribute clears the slot's handle, so the next SetSlot resolves the
        // new target and rereads orgValue.
        sink->EditString(&s.render, "render", PK_EDIT, "", &OnSlotChanged, &s);
        sink->EditString(&s.attribute, "attribute", PK_EDIT, "", &OnSlotChanged, &s);
        sink->EditInt(&s.attr_ref, "attr_ref", PK_READONLY);
        sink->EditFloat(&s.orgValue, "%0.5f", "orgValue", PK_EDIT);
        sink->EditFloat(&s.initialValue, "%0.5f", "initialValue", PK_EDIT);
        sink->EditFloat(&s.finalValue, "%0.5f", "finalValue", PK_EDIT);
        sink->EditFloat(&s.offsetValue, "%0.5f", "offsetValue", PK_EDIT);
        sink->EditFloat(&s.scaleValue, "%0.5f", "scaleValue", PK_EDIT);
        sink->PopGroup();
    }
    sink->PopGroup();
}

void CRenderObject_TweenLogic::OnCommand(void* userData, const char* text, void*, CYOXMessage*) {
    auto* self = static_cast<CRenderObject_TweenLogic*>(userData);
    if (!self || !text || std::strcmp(text, "Test") != 0) return;
    // Stop clears the running flag, so Start samples the window's active bit afresh instead of
    // keeping the old one.
    self->Stop();
    self->Start(self->GetOwner());
}

void CRenderObject_TweenLogic::OnSlotChanged(void* userData, const char*, void*, CYOXMessage*) {
    if (auto* s = static_cast<Slot*>(userData)) s->attr_ref = -1;
}

// ---- Running.

void CRenderObject_TweenLogic::Hook(IRender* self, const char* name, CYOXWindow* window,
                                    CYOXMessage& msg, CYOXWindow*) {
    auto* t = static_cast<CRenderObject_TweenLogic*>(self);
    // A trigger match restarts the tween even while it runs, and this message is not also treated
    // as a step.
    if (!t->TriggerEvent.empty() && yox::SameName(t->TriggerEvent, name)) {
        t->Start(window);
        return;
    }
    if (t->m_bRunning && yox::SameCName(name, YOXMsg::OnUpdate)) {
        // The update carries a uint32 millisecond count; the message is switched to reading first,
        // and ms stays 0 if nothing can be read.
        msg.setMode(SM_READ);
        uint32_t ms = 0;
        msg.SerialUInt32(ms);
        t->Step(ms);
    }
}

void CRenderObject_TweenLogic::Start(CYOXWindow* window) {
    if (!window) return;
    SetOwner(window);
    // A restart keeps the active bit saved by the first start.
    if (!m_bRunning) m_bSavedActive = window->IsBitSet(STATUS_IsActive);
    // Stop clears this bit again unless it was already set at the first start.
    window->SetBit(STATUS_IsActive);
    elapsed = 0.0f;
    started = 0;
    // With no delay the first step already animates; with a delay the steps count time up to
    // InitDelay first.
    delayFinished = InitDelay > 0.0f ? 0 : 1;
    repeat = InitRepeat;
    // reverseCount stays -1 when not reversing.
    reverseCount = InitReverse ? InitRepeat : -1;
    m_bRunning = true;
}

void CRenderObject_TweenLogic::Stop() {
    // Only a tween that took a step restores the bit and resets slots; stopping before the first
    // step only clears the running flag.
    const bool wasStarted = started != 0;
    m_bRunning = false;
    started = 0;
    CYOXWindow* w = GetOwner();
    if (!wasStarted || !w || !w->IsAlive()) return;
    if (!m_bSavedActive) w->DelBit(STATUS_IsActive);
    // Resetting writes x = 0, that is offsetValue + orgValue; liveness is checked again before
    // each slot, so a window that dies during one slot's update is left alone for the rest.
    for (Slot& s : Property)
        if (s.IsValid && !s.NotReset && w->IsAlive()) SetSlot(s, 0.0f);
}

bool CRenderObject_TweenLogic::Notify(const char* name) {
    // One empty message serves every notice (they carry no arguments).
    m_notice.setMode(SM_WRITE);
    m_notice.GetMemFile().Clear();
    m_notice.SetExecuteCount(0);
    m_notice.ResetAddress();
    m_notice.setResult(nullptr);
    CYOXWindow* w = GetOwner();
    return yox::SendTo(w, name, m_notice, w);
}

float CRenderObject_TweenLogic::Ease(float t, float b, float c, float d) const {
    // A null from YOXGetEasing falls back to the linear curve.
    const YOXEasing* e = YOXGetEasing(EraseType);
    if (!e) e = YOXGetEasing(eEaseLinear);
    if (d <= 0.0f) return b + c;  // a run of no length is at its end at once
    // Any EraseFunc other than In or InOut uses easeOut.
    switch (EraseFunc) {
        case eEraseIn:
            return e->easeIn(t, b, c, d);
        case eEraseInOut:
            return e->easeInOut(t, b, c, d);
        default:
            return e->easeOut(t, b, c, d);
    }
}

void CRenderObject_TweenLogic::SetSlot(Slot& s, float x) {
    CYOXWindow* w = GetOwner();
    if (!w || !w->IsAlive()) return;
    if (s.attr_ref == -1) {
        // On first use the attribute is resolved, attr_ref is filled in and the current text value
        // becomes orgValue (non-numeric text gives 0); a missing attribute leaves the slot
        // unresolved, so it is tried again on the next set.
        const char* text = yox::YOXAttrTarget::Get(w, s.render, s.attribute, s.attr_ref);
        if (!text) {
            s.attr_ref = -1;
            return;
        }
        s.orgValue = static_cast<float>(std::atof(text));
    }
    // Example: scale 2, offset 5, org 10 and x 3 give 2*3 + 5 + 10 = 21.
    const float v = s.scaleValue * x + s.offsetValue + s.orgValue;
    // The attribute receives the number: no text unless a change notice carries it.
    yox::YOXAttrTarget::SetNumber(w, s.render, s.attribute, s.attr_ref,
                                  YOXAttrNumber::Real(static_cast<double>(v)));
}

void CRenderObject_TweenLogic::Step(uint32_t ms) {
    if (!m_bRunning) return;
    CYOXWindow* w = GetOwner();
    if (!w || !w->IsAlive()) {
        m_bRunning = false;
        return;
    }
    if (!started) {
        started = 1;
        // OnTweenBegin goes out once per start, before the first OnTweenStep; a handler that stops
        // the tween ends this step.
        if (!Notify("OnTweenBegin") || !m_bRunning) return;
    }
    if (!Notify("OnTweenStep") || !m_bRunning) return;
    // Example: ms 16 gives dt 0.016; in millisecond mode the increment is 16, otherwise it is 1
    // per update, so InitTime then counts frames.
    const float dt = static_cast<float>(ms) * 0.001f;
    const float increment = InitUseMilliSeconds ? dt * 1000.0f : 1.0f;
    if (!delayFinished) {
        elapsed += increment;
        // The delay ends on the first step where the sum exceeds InitDelay, and that step moves
        // nothing.
        if (elapsed > InitDelay) {
            elapsed = 0.0f;
            delayFinished = 1;
        }
        return;
    }
    const float d = InitTime;
    // elapsed is truncated to whole units. With InitTime 30 and frame steps, t runs from 0 to 29,
    // setting the initial value at t 0, and the 31st animating step lands on the end.
    const float t = std::trunc(elapsed);
    if (t < d) {
        for (Slot& s : Property)
            if (s.IsValid) SetSlot(s, Ease(t, s.initialValue, s.finalValue - s.initialValue, d));
        elapsed += increment;
        return;
    }
    // End of a run: every slot lands exactly on its final value, whatever the frame timing.
    for (Slot& s : Property)
        if (s.IsValid) SetSlot(s, s.finalValue);
    // OnTweeOne is sent after every run, the last one included.
    if (!Notify("OnTweeOne") || !m_bRunning) return;
    // Since each repeat adds one run, InitRepeat 2 gives three runs, and 0 or a negative value
    // gives one.
    if (repeat <= 0) {
        // Stop comes before OnTweenEnd, so handlers find the tween stopped and the slots without
        // NotReset already reset from their final values.
        Stop();
        Notify("OnTweenEnd");
        return;
    }
    // Another run: each repeat is one more run, in the other direction with reverse on.
    // This update is the first step of the next run.
    --repeat;
    if (InitReverse && reverseCount > 0) --reverseCount;
    // elapsed starts at one increment because this update already sets the initial value.
    elapsed = increment;
    for (Slot& s : Property) {
        if (!s.IsValid) continue;
        // The swap changes the slot fields themselves, so they stay swapped after the tween ends.
        if (InitReverse) std::swap(s.initialValue, s.finalValue);
        SetSlot(s, s.initialValue);
    }
}
