#pragma once
// CRenderObject_TweenLogic ("TweenLogic"): animates up to four attributes of its window (or
// of the window's render objects) from an initial to a final value along an easing curve.
// A trigger message starts it; every "OnUpdate" of the window advances it by one frame or
// by the elapsed milliseconds. It sends "OnTweenBegin", "OnTweenStep", "OnTweeOne" (end of
// one run) and "OnTweenEnd" to its window.

#include <cstdint>

#include "common/CYOXMessage.h"
#include "common/CYOXString.h"
#include "render/IRender.h"

enum { eEraseIn = 0, eEraseOut = 1, eEraseInOut = 2 };

class CRenderObject_TweenLogic final : public IRender {
public:
    struct Slot {
        int32_t IsValid = 0;
        int32_t NotReset = 0;
        CYOXString render;     // render object of the window; empty: the window itself
        CYOXString attribute;  // attribute path
        int32_t attr_ref = -1;
        float orgValue = 0.0f;
        float initialValue = 0.0f;
        float finalValue = 0.0f;
        float offsetValue = 0.0f;
        float scaleValue = 1.0f;
    };
    static constexpr int kSlots = 4;

    CRenderObject_TweenLogic();

    const char* GetID() const override { return "TweenLogic"; }
    // Stored form: EraseType (int16), InitUseMilliSeconds, InitDelay, InitRepeat,
    // InitReverse, four nested slot records, TriggerEvent, InitTime. The easing mode rides at
    // the end of the first slot record, where readers that do not know it skip it.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC*, const YOXRect&) override {}
    int IsRender() override { return 0; }

    // Starts the tween on window (a running one is stopped first only by Test).
    void Start(CYOXWindow* window);
    // Stops it: restores the window's active bit and resets the slots without NotReset.
    void Stop();
    // Advances by one update of ms milliseconds.
    void Step(uint32_t ms);
    bool IsRunning() const { return m_bRunning; }
    // Value of the easing curve of this object at time t.
    float Ease(float t, float b, float c, float d) const;

    CYOXString TriggerEvent;
    int16_t EraseType = 5;  // EXPO
    int16_t EraseFunc = eEraseOut;
    float InitTime = 30.0f;
    float InitDelay = 0.0f;
    int32_t InitUseMilliSeconds = 0;
    int32_t InitReverse = 0;
    int32_t InitRepeat = 0;
    float elapsed = 0.0f;
    int32_t started = 0;
    int32_t delayFinished = 1;
    int32_t repeat = -1;
    int32_t reverseCount = -1;
    Slot Property[kSlots];

private:
    static void Hook(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                     CYOXWindow* sender);
    static void OnCommand(void* userData, const char* text, void* object, CYOXMessage* msg);
    static void OnSlotChanged(void* userData, const char* text, void* object, CYOXMessage* msg);
    // Sets slot s to x (resolving its attribute on first use).
    void SetSlot(Slot& s, float x);
    // Sends name to the owner; false when the owner is gone.
    bool Notify(const char* name);

    bool m_bRunning = false;
    bool m_bSavedActive = false;
    CYOXMessage m_notice;
};
