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
    size_t GetActiveCount() const { return m_active.size(); }
    size_t GetNewCount() const { return m_new.size(); }
    // Table indexes ever used, and freed indexes waiting for reuse.
    uint32_t GetTableCount() const { return m_table.GetCount(); }
    size_t GetFreeCount() const { return m_table.GetFreeCount(); }

private:
    struct Record {
        uint32_t handle = 0;
        uint32_t window = 0;
        char name[kMaxNameLength + 1] = {};
        int32_t interval = 0;
        int32_t count = 0;
        int32_t triggered = 0;
        int32_t accumulated = 0;
        CYOXMessage message;
        uint32_t subTimer = 0;
    };

    Record* Find(uint32_t handle);
    const Record* Find(uint32_t handle) const;
    // A new record for window (in no list); 0 when the table is full.
    uint32_t Create(CYOXWindow* window, const char* name, int interval, int count, int delay,
                    const CYOXMessage* message);
    void Free(uint32_t handle);
    // Fires the timer of the active-list entry at index when it is due.
    void Advance(size_t index, uint32_t elapsed);
    void Deliver(Record& record, const char* name);

    CYOXContext& m_context;
    YOXHandle<Record> m_table;
    std::deque<Record> m_records;  // by table index; stable addresses
    std::vector<uint32_t> m_active;
    std::vector<uint32_t> m_new;
    bool m_bTicking = false;
};
