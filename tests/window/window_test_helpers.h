#pragma once
// Test doubles for the window tests: a recording render object, a recording message
// hook and a fixture that runs every test in a fresh engine context.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "window/CYOXWindow.h"

// One delivery seen by a recorder.
struct Delivery {
    std::string who;     // recorder label
    std::string name;    // message name
    CYOXWindow* window;  // owner window passed in
    CYOXWindow* sender;
    int position;  // cursor when the recorder got the message (0 after rewind)
    std::vector<uint8_t> bytes;
};

// Shared log: "label:message" lines in delivery order.
using EventLog = std::vector<std::string>;

// Render object that records every message it is offered (through the class hook) and
// can run an action on each.
class RecordingRender : public IRender {
public:
    using Action = std::function<void(RecordingRender& self, const char* name, CYOXWindow* w,
                                      CYOXMessage& msg, CYOXWindow* sender)>;

    RecordingRender(std::string label, EventLog* log, int* destroyed = nullptr);
    ~RecordingRender() override;

    const char* GetID() const override { return m_id.c_str(); }
    void Serial(CIArchive&) override {}
    void DeclareProperties(CIEditHook*) override {}
    void Render(CYOXDC*, const YOXRect&) override {}

    void SetID(std::string id) { m_id = std::move(id); }

    std::string label;
    std::vector<Delivery> seen;
    Action action;  // run after recording, for every message
    // Off while a fixture tears its context down: actions capture test locals.
    static inline bool s_bActionsEnabled = true;

private:
    static void Hook(IRender* self, const char* name, CYOXWindow* w, CYOXMessage& msg,
                     CYOXWindow* sender);
    EventLog* m_pLog;
    int* m_pDestroyed;
    std::string m_id = "Recording";
};

// Makes a recorder, adds it to w and returns a pointer to it (owned by w); null when w
// refused it (deleted).
RecordingRender* AddRecorder(CYOXWindow* w, const std::string& label, EventLog* log,
                             int* destroyed = nullptr);

// A message hook that logs "hook:<window name>:<message>".
CYOXWindow::MessageHook RecordingHook(EventLog* log);

// Every test runs in its own context, made current for the test.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CYOXWindow* NewWindow(const char* name);
    // Root with a fixed rectangle (100, 300, 50, 150) placed by its raw offsets.
    CYOXWindow* NewRoot(const char* name, const YOXRect& rect = {100, 300, 50, 150});
    // Messages with int32 arguments.
    static CYOXMessage IntMessage(std::initializer_list<int32_t> values);
    static std::vector<int32_t> ReadInts(const std::vector<uint8_t>& bytes);

    CYOXContext* ctx = nullptr;
    EventLog log;
    std::vector<YOXRect> invalidated;
    int destroyed = 0;  // destruction counter for recorders (outlives the context)

private:
    CYOXContext* m_pPrevious = nullptr;
};
