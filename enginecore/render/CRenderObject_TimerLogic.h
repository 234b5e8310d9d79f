#pragma once
// CRenderObject_TimerLogic ("TimerLogic"): starts a timer of the timer system when its
// window receives the trigger message ("OnLoad": at once when loaded); the timer sends the
// configured message to the window. A cancel message stops it.

#include <cstdint>

#include "common/CYOXString.h"
#include "render/IRender.h"

class CRenderObject_TimerLogic final : public IRender {
public:
    CRenderObject_TimerLogic();

    const char* GetID() const override { return "TimerLogic"; }
    // Stored form: Delay (uint32), Interval, Count, TransMsg, TriggerMsg, CancelMsg.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC*, const YOXRect&) override {}
    int IsRender() override { return 0; }

    uint32_t GetTimerID() const { return m_nTimerID; }

    uint32_t Delay = 0;
    int32_t Interval = 100;
    int32_t Count = 0;
    CYOXString TriggerMsg;
    CYOXString CancelMsg;
    CYOXString TransMsg;

private:
    void OnLoad(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    static void OnMessage(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                          CYOXWindow* sender);
    static void OnFieldChanged(void* userData, const char* text, void* object, CYOXMessage* msg);
    void Start(CYOXWindow* window);
    void RegisterTrigger();

    uint32_t m_nTimerID = 0;
};
