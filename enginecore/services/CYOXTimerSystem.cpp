#include "services/CYOXTimerSystem.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/CYOXContext.h"
#include "script/CYOXScriptHost.h"
#include "services/CYOXServices.h"
#include "window/CYOXWindow.h"

namespace {

constexpr const char* kMessageClass = "CYOXMessage";
// Sent after the last firing of a timer.
constexpr const char* kOnTimerEnd = "OnTimerEnd";

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void CopyName(char (&dest)[CYOXTimerSystem::kMaxNameLength + 1], const char* name) {
    const char* text = name ? name : "";
    const size_t length = strnlen(text, CYOXTimerSystem::kMaxNameLength);
    std::memcpy(dest, text, length);
    dest[length] = '\0';
}

CYOXScriptHost* HostOf(CYOXContext& context) {
    if (CYOXScriptHost* host = context.FindScriptHost()) return host;
    return CYOXScriptHost::ForContext(&context);
}

}  // namespace

CYOXTimerSystem* CYOXTimerSystem::Instance() {
    CYOXContext* context = CYOXContext::GetCurrent();
    return context ? &context->GetServices().GetTimerSystem() : nullptr;
}

CYOXTimerSystem::CYOXTimerSystem(CYOXContext& context) : m_context(context) {}

CYOXTimerSystem::~CYOXTimerSystem() {
    // Scripts that kept a timer's message lose it with the timer system.
    CYOXScriptHost* host = HostOf(m_context);
    for (Record& record : m_records) {
        if (record.message.GetScriptRef() == -1 || !host) continue;
        int ref = record.message.GetScriptRef();
        host->ForgetObject(&record.message, kMessageClass, &ref);
        record.message.SetScriptRef(-1);
    }
}

CYOXTimerSystem::Record* CYOXTimerSystem::Find(uint32_t handle) {
    return m_table.FromHandle(handle) ? &m_records[yox::YOXHandleTableBase::IndexOf(handle)]
                                      : nullptr;
}

const CYOXTimerSystem::Record* CYOXTimerSystem::Find(uint32_t handle) const {
    return m_table.FromHandle(handle) ? &m_records[yox::YOXHandleTableBase::IndexOf(handle)]
                                      : nullptr;
}

uint32_t CYOXTimerSystem::Create(CYOXWindow* window, const char* name, int interval, int count,
                                 int delay, const CYOXMessage* message) {
    if (!window) return 0;
    // A full table refuses the timer instead of failing the table's own check.
    if (m_table.GetFreeCount() < 2 && m_table.GetCount() > yox::YOXHandleTableBase::kMaxIndex)
        return 0;
    uint32_t handle = 0;
    // The table entry only marks the handle as live; records are found by index.
    m_table.Alloc(reinterpret_cast<Record*>(this), handle);
    const uint32_t index = yox::YOXHandleTableBase::IndexOf(handle);
    while (m_records.size() <= index)
        m_records.emplace_back();
    Record& record = m_records[index];
    record.count = count;
    record.interval = interval;
    record.accumulated = Clamp32(int64_t{interval} - delay);
    record.window = window->GetWindowHandle();
    record.handle = handle;
    record.subTimer = 0;
    record.triggered = 0;
    CopyName(record.name, name);
    record.message = message ? *message : CYOXMessage();
    record.message.setSystemData(static_cast<int>(handle));
    return handle;
}

void CYOXTimerSystem::Free(uint32_t handle) {
    m_table.Free(handle);
}

uint32_t CYOXTimerSystem::SetTimer(CYOXWindow* window, const char* name, int interval, int count,
                                   int delay, const CYOXMessage* message) {
    if (!window) return 0;
    const uint32_t windowHandle = window->GetWindowHandle();
    const char* text = name ? name : "";
    for (uint32_t handle : m_active) {
        Record* record = Find(handle);
        if (!record || record->window != windowHandle) continue;
        if (std::strcmp(record->name, text) != 0) continue;
        record->interval = interval;
        record->count = count;
        record->accumulated = Clamp32(int64_t{interval} - delay);
        if (message) record->message = *message;
        record->message.setSystemData(static_cast<int>(handle));
        return handle;
    }
    const uint32_t handle = Create(window, name, interval, count, delay, message);
    if (handle) m_new.push_back(handle);
    return handle;
}

uint32_t CYOXTimerSystem::AddSubTimer(uint32_t parent, CYOXWindow* window, const char* name,
                                      int interval, int count, int delay,
                                      const CYOXMessage* message) {
    if (!Find(parent)) return 0;
    const uint32_t handle = Create(window, name, interval, count, delay, message);
    // Looked up again: creating a record may have added slots.
    if (handle) Find(parent)->subTimer = handle;
    return handle;
}

void CYOXTimerSystem::SetTimer1(uint32_t handle, int interval, int count,
                                const CYOXMessage* message) {
    Record* record = Find(handle);
    if (!record) return;
    record->count = count;
    record->interval = interval;
    record->accumulated = 0;
    if (message) {
        record->message = *message;
        record->message.setSystemData(static_cast<int>(handle));
    }
}

void CYOXTimerSystem::KillTimer(uint32_t handle) {
    Record* record = Find(handle);
    if (!record) return;
    // Each step reads the next link before freeing; a chain never loops back to a live
    // handle because freeing bumps the generation.
    uint32_t next = record->subTimer;
    Free(handle);
    while (Record* sub = Find(next)) {
        const uint32_t current = next;
        next = sub->subTimer;
        Free(current);
    }
}

int CYOXTimerSystem::GetTimerLeftCount(uint32_t handle) const {
    const Record* record = Find(handle);
    return record ? record->count : 0;
}

int CYOXTimerSystem::GetTriggeredCount(uint32_t handle) const {
    const Record* record = Find(handle);
    return record ? record->triggered : 0;
}

void CYOXTimerSystem::Deliver(Record& record, const char* name) {
    CYOXWindow* window = m_context.FromHandle(record.window);
    if (!window) return;
    CYOXMessage& msg = record.message;
    if (msg.GetScriptRef() == -1) {
        if (CYOXScriptHost* host = HostOf(m_context)) host->MessageArg(msg);
    }
    msg.setMode(SM_READ);
    window->ProcMessage(name, msg, window, false);
}

void CYOXTimerSystem::Advance(size_t index, uint32_t elapsed) {
    const uint32_t handle = m_active[index];
    Record* record = Find(handle);
    if (!record || record->window == 0) return;
    record->accumulated = Clamp32(int64_t{record->accumulated} + elapsed);
    if (record->accumulated < record->interval || record->count == 0) return;
    ++record->triggered;
    record->accumulated = Clamp32(int64_t{record->accumulated} - record->interval);
    // A negative count falls without end; it stops at the lowest value instead of wrapping.
    if (record->count != INT32_MIN) --record->count;

    // Handlers may kill, re-arm or create timers: the record keeps its slot, and its
    // handle is checked again after every delivery.
    char name[kMaxNameLength + 1];
    std::memcpy(name, record->name, sizeof name);
    Deliver(*record, name);
    record = Find(handle);
    if (record && record->count == 0) Deliver(*record, kOnTimerEnd);
    record = Find(handle);
    if (!record || record->count != 0) return;
    // Ended (a handler may have re-armed it instead).
    record->window = 0;
    if (Find(record->subTimer)) {
        m_active[index] = record->subTimer;
        Free(handle);
    }
}

void CYOXTimerSystem::Tick(uint32_t elapsed) {
    // A handler that runs the engine tick again does not walk the lists a second time.
    if (m_bTicking) return;
    m_bTicking = true;
    m_active.insert(m_active.end(), m_new.begin(), m_new.end());
    m_new.clear();
    // Indexes, not iterators: nothing is added to the active list during the walk, but
    // entries are replaced in place.
    const size_t count = m_active.size();
    for (size_t i = 0; i < count; ++i)
        Advance(i, elapsed);
    std::erase_if(m_active, [this](uint32_t handle) {
        Record* record = Find(handle);
        if (!record) return true;
        if (record->window != 0) return false;
        Free(handle);
        return true;
    });
    m_bTicking = false;
}
