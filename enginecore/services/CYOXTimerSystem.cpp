#include "services/CYOXTimerSystem.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>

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

// Heap orders (std heaps keep the greatest first).
struct DueLater {
    template <typename Entry>
    bool operator()(const Entry& a, const Entry& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};
struct OrderLater {
    template <typename Entry>
    bool operator()(const Entry& a, const Entry& b) const {
        return a.order > b.order;
    }
};
struct OrderBefore {
    template <typename Entry>
    bool operator()(const Entry& a, const Entry& b) const {
        return a.order < b.order;
    }
};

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
    record.stamp = m_clock;
    record.window = window->GetWindowHandle();
    record.handle = handle;
    record.subTimer = 0;
    record.triggered = 0;
    record.order = 0;
    record.place = Place::None;
    ++record.version;
    CopyName(record.name, name);
    record.message = message ? *message : CYOXMessage();
    record.message.setSystemData(static_cast<int>(handle));
    return handle;
}

void CYOXTimerSystem::Free(uint32_t handle) {
    if (Record* record = Find(handle)) {
        record->place = Place::None;
        ++record->version;
    }
    m_table.Free(handle);
}

int64_t CYOXTimerSystem::StampNow(const Record& record) const {
    // During the walk a timer the walk has not reached yet still gathers this tick's time;
    // every other timer (already walked, or not running yet) starts from the tick's end.
    if (!m_bWalking) return m_clock;
    return record.place == Place::Active && record.order > m_walkOrder ? m_clock : m_tickEnd;
}

void CYOXTimerSystem::Schedule(Record& record) {
    ++record.version;
    if (record.place != Place::Active || record.window == 0 || record.count == 0) return;
    const bool walked = record.order <= m_walkOrder;
    // The scan of this tick queues every timer when it reaches it, and the ones it has
    // passed when they change.
    if (m_bScanning && !walked) return;
    const DueEntry entry{record.stamp + record.interval - record.accumulated, record.order,
                         record.handle, record.version};
    if (m_bScanning) {
        m_queue.push_back(entry);  // made a heap after the scan
        return;
    }
    if (m_bWalking && !walked && entry.due <= m_tickEnd) {
        m_lateDue.push_back(entry);
        std::push_heap(m_lateDue.begin(), m_lateDue.end(), OrderLater());
    } else {
        m_queue.push_back(entry);
        std::push_heap(m_queue.begin(), m_queue.end(), DueLater());
    }
}

bool CYOXTimerSystem::IsCurrent(const DueEntry& entry) const {
    const Record* record = Find(entry.handle);
    return record && record->version == entry.version && record->place == Place::Active &&
           record->window != 0 && record->count != 0;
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
        record->stamp = StampNow(*record);
        if (message) record->message = *message;
        record->message.setSystemData(static_cast<int>(handle));
        Schedule(*record);
        return handle;
    }
    const uint32_t handle = Create(window, name, interval, count, delay, message);
    if (handle) {
        Record& record = *Find(handle);
        record.place = Place::New;
        record.order = m_nextOrder++;
        m_new.push_back(handle);
    }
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
    record->stamp = StampNow(*record);
    if (message) {
        record->message = *message;
        record->message.setSystemData(static_cast<int>(handle));
    }
    Schedule(*record);
}

void CYOXTimerSystem::KillTimer(uint32_t handle) {
    Record* record = Find(handle);
    if (!record) return;
    // Each step reads the next link before freeing; a chain never loops back to a live
    // handle because freeing bumps the generation.
    uint32_t next = record->subTimer;
    // The active-list entry stays until the end of the next tick.
    if (record->place == Place::Active) ++m_pendingKilled;
    Free(handle);
    while (Record* sub = Find(next)) {
        const uint32_t current = next;
        next = sub->subTimer;
        if (sub->place == Place::Active) ++m_pendingKilled;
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

void CYOXTimerSystem::Fire(uint32_t handle) {
    Record* record = Find(handle);
    // The time gathered up to the end of this tick reaches the interval (the caller checked).
    const int32_t gathered = Clamp32(int64_t{record->accumulated} + (m_tickEnd - record->stamp));
    ++record->triggered;
    record->accumulated = Clamp32(int64_t{gathered} - record->interval);
    record->stamp = m_tickEnd;
    // A negative count falls without end; it stops at the lowest value instead of wrapping.
    if (record->count != INT32_MIN) --record->count;
    const uint32_t fired = ++record->version;

    // Handlers may kill, re-arm or create timers: the record keeps its slot, and its
    // handle is checked again after every delivery.
    char name[kMaxNameLength + 1];
    std::memcpy(name, record->name, sizeof name);
    Deliver(*record, name);
    record = Find(handle);
    if (record && record->count == 0) Deliver(*record, kOnTimerEnd);
    record = Find(handle);
    if (!record) return;
    if (record->count != 0) {
        // Still running; a handler that re-armed it has queued it already.
        if (record->version == fired) Schedule(*record);
        return;
    }
    // Ended (a handler may have re-armed it instead).
    record->window = 0;
    ++record->version;
    if (Record* sub = Find(record->subTimer)) {
        // The sub-timer takes the list entry and the place in the firing order; it gathers
        // time from the next tick on.
        m_active[record->slot] = sub->handle;
        sub->place = Place::Active;
        sub->slot = record->slot;
        sub->order = record->order;
        sub->stamp = m_tickEnd;
        Free(handle);
        Schedule(*sub);
    } else {
        m_ended.push_back(handle);
    }
}

size_t CYOXTimerSystem::CountDue(size_t limit) {
    // Queue entries due by the end of this tick (stale ones included) form the top of the
    // heap: a walk from the root that stops at later entries finds them.
    size_t found = 0;
    m_countStack.clear();
    if (!m_queue.empty()) m_countStack.push_back(0);
    while (!m_countStack.empty() && found < limit) {
        const size_t at = m_countStack.back();
        m_countStack.pop_back();
        if (m_queue[at].due > m_tickEnd) continue;
        ++found;
        for (size_t child = 2 * at + 1; child <= 2 * at + 2 && child < m_queue.size(); ++child)
            m_countStack.push_back(child);
    }
    return found;
}

void CYOXTimerSystem::RebuildQueue() {
    m_queue.clear();
    for (uint32_t handle : m_active) {
        Record* record = Find(handle);
        if (!record) continue;
        ++record->version;
        if (record->window == 0 || record->count == 0) continue;
        m_queue.push_back({record->stamp + record->interval - record->accumulated, record->order,
                           handle, record->version});
    }
    std::make_heap(m_queue.begin(), m_queue.end(), DueLater());
}

void CYOXTimerSystem::CompactActive() {
    size_t kept = 0;
    for (uint32_t handle : m_active) {
        Record* record = Find(handle);
        if (!record) continue;
        record->slot = static_cast<uint32_t>(kept);
        m_active[kept++] = handle;
    }
    m_active.resize(kept);
    m_activeDead = 0;
}

void CYOXTimerSystem::Tick(uint32_t elapsed) {
    // A handler that runs the engine tick again does not walk the lists a second time.
    if (m_bTicking) return;
    m_bTicking = true;
    m_tickEnd = m_clock + elapsed;

    // New timers join the end of the active list and gather time from this tick on.
    for (uint32_t handle : m_new) {
        const size_t slot = m_active.size();
        m_active.push_back(handle);
        Record* record = Find(handle);
        if (!record) {
            ++m_pendingKilled;  // killed while new: leaves the list at the end of this tick
            continue;
        }
        record->place = Place::Active;
        record->slot = static_cast<uint32_t>(slot);
        record->stamp = m_clock;
        Schedule(*record);
    }
    m_new.clear();

    // The timers due by the end of this tick. When they are many, walking the whole list
    // is cheaper than ordering them.
    m_walk.clear();
    const size_t scanAbove = m_active.size() / 8 + 16;
    const bool scan = CountDue(scanAbove + 1) > scanAbove;
    if (!scan) {
        while (!m_queue.empty() && m_queue.front().due <= m_tickEnd) {
            std::pop_heap(m_queue.begin(), m_queue.end(), DueLater());
            if (IsCurrent(m_queue.back())) m_walk.push_back(m_queue.back());
            m_queue.pop_back();
        }
    }

    // Fire in the order of the active list. Nothing joins the list during the walk, but a
    // handler may change any timer: one the walk has not reached yet that becomes due is
    // fired at its place in this walk.
    m_bWalking = true;
    m_walkOrder = 0;
    if (scan) {
        // Every timer is looked at, and the queue is built anew on the way.
        m_bScanning = true;
        m_queue.clear();
        for (size_t i = 0; i < m_active.size(); ++i) {
            const uint32_t handle = m_active[i];
            Record* record = Find(handle);
            if (!record) continue;
            m_walkOrder = record->order;
            if (record->window == 0 || record->count == 0) continue;
            const int64_t due = record->stamp + record->interval - record->accumulated;
            if (due <= m_tickEnd)
                Fire(handle);
            else
                m_queue.push_back({due, record->order, handle, record->version});
        }
        m_bScanning = false;
        // Timers of one rhythm come out of the scan in due order, which is a heap already.
        if (!std::is_sorted(m_queue.begin(), m_queue.end(), std::not_fn(DueLater())))
            std::make_heap(m_queue.begin(), m_queue.end(), DueLater());
    } else {
        if (!std::is_sorted(m_walk.begin(), m_walk.end(), OrderBefore()))
            std::sort(m_walk.begin(), m_walk.end(), OrderBefore());
        m_lateDue.clear();
        size_t next = 0;
        for (;;) {
            DueEntry entry;
            if (!m_lateDue.empty() &&
                (next == m_walk.size() || m_lateDue.front().order < m_walk[next].order)) {
                std::pop_heap(m_lateDue.begin(), m_lateDue.end(), OrderLater());
                entry = m_lateDue.back();
                m_lateDue.pop_back();
            } else if (next < m_walk.size()) {
                entry = m_walk[next++];
            } else {
                break;
            }
            if (!IsCurrent(entry)) continue;
            m_walkOrder = entry.order;
            Fire(entry.handle);
        }
    }
    m_bWalking = false;
    m_clock = m_tickEnd;

    // Ended timers without a sub-timer leave the list, freed in list order.
    for (uint32_t handle : m_ended) {
        if (!Find(handle)) continue;  // killed by a later handler: counted with the kills
        Free(handle);
        ++m_activeDead;
    }
    m_ended.clear();
    m_activeDead += m_pendingKilled;
    m_pendingKilled = 0;
    if (m_activeDead > 0 && m_activeDead * 2 >= m_active.size()) CompactActive();
    if (m_queue.size() > 2 * m_active.size() + 64) RebuildQueue();
    m_bTicking = false;
}
