#pragma once
// CYOXTimerSystem: sends a named message to a window after a delay and then at a fixed
// interval, a given number of times, on the engine clock (the tick hands it the elapsed
// engine milliseconds). Timers are known by generation-checked handles, so a stale handle
// is harmless: every operation ignores it and the queries answer 0.
//
// A timer may carry a chained sub-timer that takes its place when it ends. Timer records
// stay in their table slot for the life of the system and are reused with their index, so
// a handler may kill or re-arm any timer, its own included, while the tick walks them.
//
// Every running timer gathers the elapsed time of every tick, but the tick does not touch
// each one: a record keeps its gathered time as of an engine-clock stamp, and a queue keyed
// by the clock time at which each timer falls due names the timers a tick has to fire. The
// due timers fire in the order of the active list (creation order; a sub-timer takes its
// parent's place), so a tick costs in proportion to the timers it fires.
//
// Engine thread only.

#include <cstdint>
#include <deque>
#include <vector>

#include "common/CYOXMessage.h"
#include "common/YOXHandle.h"

class CYOXContext;
class CYOXWindow;

class CYOXTimerSystem {
public:
    static constexpr int kMaxNameLength = 31;

    // The timer system of the current context (created on first use); null without one.
    static CYOXTimerSystem* Instance();

    explicit CYOXTimerSystem(CYOXContext& context);
    ~CYOXTimerSystem();
    CYOXTimerSystem(const CYOXTimerSystem&) = delete;
    CYOXTimerSystem& operator=(const CYOXTimerSystem&) = delete;

    // Sends name to window every interval ms, count times (negative: without end; 0: never),
    // the first time delay ms from now. A running timer of the same window and name is
    // re-armed instead and keeps its handle. message (may be null) is copied and sent as
    // the argument of every firing. 0 without a window or when the table is full.
    uint32_t SetTimer(CYOXWindow* window, const char* name, int interval, int count, int delay,
                      const CYOXMessage* message = nullptr);
    // A timer that starts when parent ends, in parent's place; replaces parent's earlier
    // sub-timer. 0 when parent is not a valid handle.
    uint32_t AddSubTimer(uint32_t parent, CYOXWindow* window, const char* name, int interval,
                         int count, int delay, const CYOXMessage* message = nullptr);
    // Re-arms a timer: the next firing comes a full interval from now. An ended timer
    // stays ended.
    void SetTimer1(uint32_t handle, int interval, int count, const CYOXMessage* message = nullptr);
    // Ends the timer and its chain of sub-timers.
    void KillTimer(uint32_t handle);

    // Firings left (negative: without end); 0 for a handle that is not valid.
    int GetTimerLeftCount(uint32_t handle) const;
    // Firings so far; 0 for a handle that is not valid.
    int GetTriggeredCount(uint32_t handle) const;
    bool IsTimerEnd(uint32_t handle) const { return GetTimerLeftCount(handle) == 0; }
    bool IsValid(uint32_t handle) const { return Find(handle) != nullptr; }

    // Advances every running timer by elapsed engine milliseconds and fires those due.
    void Tick(uint32_t elapsed);

    // ---- Inspection.
    // Timers the tick walks (new ones join at the next tick).
    size_t GetActiveCount() const { return m_active.size() - m_activeDead; }
    size_t GetNewCount() const { return m_new.size(); }
    // Table indexes ever used, and freed indexes waiting for reuse.
    uint32_t GetTableCount() const { return m_table.GetCount(); }
    size_t GetFreeCount() const { return m_table.GetFreeCount(); }

private:
    enum class Place : uint8_t { None, New, Active };

    struct Record {
        // What the tick reads comes first, so that it shares few cache lines.
        uint32_t handle = 0;
        uint32_t window = 0;
        int32_t interval = 0;
        int32_t count = 0;
        // Gathered milliseconds as of engine-clock time stamp (running timers only).
        int32_t accumulated = 0;
        int32_t triggered = 0;
        int64_t stamp = 0;
        // Position in the firing order; a sub-timer inherits its parent's.
        uint64_t order = 0;
        // Bumped whenever the due time changes: older queue entries are stale.
        uint32_t version = 0;
        uint32_t slot = 0;  // index in m_active while Place::Active
        uint32_t subTimer = 0;
        Place place = Place::None;
        char name[kMaxNameLength + 1] = {};
        CYOXMessage message;
    };

    struct DueEntry {
        int64_t due;
        uint64_t order;
        uint32_t handle;
        uint32_t version;
    };

    Record* Find(uint32_t handle) {
        return m_table.FromHandle(handle) ? &m_records[yox::YOXHandleTableBase::IndexOf(handle)]
                                          : nullptr;
    }
    const Record* Find(uint32_t handle) const {
        return m_table.FromHandle(handle) ? &m_records[yox::YOXHandleTableBase::IndexOf(handle)]
                                          : nullptr;
    }
    // A new record for window (in no list); 0 when the table is full.
    uint32_t Create(CYOXWindow* window, const char* name, int interval, int count, int delay,
                    const CYOXMessage* message);
    void Free(uint32_t handle);
    void Deliver(Record& record, const char* name);

    // The clock time from which a timer changed now gathers elapsed time.
    int64_t StampNow(const Record& record) const;
    // Queues record under its current due time (nothing for a timer that cannot fire).
    void Schedule(Record& record);
    bool IsCurrent(const DueEntry& entry) const;
    // Fires a due running timer (the walk's step for it).
    void Fire(uint32_t handle);
    // Queue entries due by the end of this tick, counted up to limit.
    size_t CountDue(size_t limit);
    void RebuildQueue();
    void CompactActive();

    CYOXContext& m_context;
    YOXHandle<Record> m_table;
    std::deque<Record> m_records;    // by table index; stable addresses
    std::vector<uint32_t> m_active;  // firing order; may hold dead handles
    size_t m_activeDead = 0;         // dead handles in m_active already left the list
    size_t m_pendingKilled = 0;      // killed since the last tick; leave at its end
    std::vector<uint32_t> m_new;
    std::vector<DueEntry> m_queue;    // min-heap on (due, order)
    std::vector<DueEntry> m_walk;     // this tick's due timers, by order
    std::vector<DueEntry> m_lateDue;  // made due during the walk; min-heap on order
    std::vector<uint32_t> m_ended;
    std::vector<size_t> m_countStack;
    uint64_t m_nextOrder = 1;
    int64_t m_clock = 0;       // engine milliseconds handed to the ticks so far
    int64_t m_tickEnd = 0;     // while walking: the clock at the end of this tick
    uint64_t m_walkOrder = 0;  // while walking: order of the timer being fired
    bool m_bTicking = false;
    bool m_bWalking = false;
    bool m_bScanning = false;  // this tick walks the whole active list
};
