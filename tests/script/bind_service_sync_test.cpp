// CYOXLock and CYOXEvent, from scripts and across threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "script/bind_service_helpers.h"
#include "services/CYOXEvent.h"
#include "services/CYOXLock.h"

namespace {

using svctest::ServiceFixture;

using ScriptSync = ServiceFixture;

// A lock that is not held ignores UnLocked and returns false. Two Locked calls nest, so the first
// two UnLocked calls return true and the third returns false. A lock made with new is released
// with delete, while new_local leaves it to the collector.
TEST_F(ScriptSync, LockFromScripts) {
    const auto run =
        Try("local l = CYOXLock:new_local()\n"
            "local stray = l:UnLocked()\n"  // not held: ignored
            "l:Locked() l:Locked()\n"
            "local a = l:UnLocked() local b = l:UnLocked() local c = l:UnLocked()\n"
            "local m = CYOXLock:new() m:Locked() m:delete()\n"
            "return tostring(stray) .. tostring(a) .. tostring(b) .. tostring(c)");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "falsetruetruefalse");
}

// Before Initialize, Wait fails and SetEvent is ignored. Wait(10) times out with false. Two
// SetEvent calls count as one signal, which the first Wait(0) uses up.
TEST_F(ScriptSync, EventFromScripts) {
    const auto run =
        Try("local e = CYOXEvent:new_local()\n"
            "local before = e:Wait(0)\n"  // not initialised
            "e:SetEvent()\n"              // ignored before Initialize
            "e:Initialize('ev')\n"
            "local none = e:Wait(10)\n"
            "e:SetEvent() e:SetEvent()\n"
            "local one = e:Wait(0) local again = e:Wait(0)\n"  // auto-reset: one wait
            "return tostring(before) .. tostring(none) .. tostring(one) .. tostring(again)");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.value, "falsefalsetruefalse");
}

// After two Locked calls the depth is 2. Another thread can neither take the lock nor release it.
// After one UnLocked the depth is 1, so the lock stays held and the second thread still fails.
TEST(Sync, LockExcludesOtherThreadsUntilFullyLeft) {
    CYOXLock lock;
    lock.Locked();
    lock.Locked();
    EXPECT_EQ(lock.GetDepth(), 2);
    bool otherGot = true;
    std::thread([&] {
        otherGot = lock.TryLocked();
        EXPECT_FALSE(lock.UnLocked());  // a thread that does not hold it cannot release it
    }).join();
    EXPECT_FALSE(otherGot);
    EXPECT_TRUE(lock.UnLocked());
    std::thread([&] { otherGot = lock.TryLocked(); }).join();
    EXPECT_FALSE(otherGot);
    EXPECT_TRUE(lock.UnLocked());

    // A thread that calls Locked blocks until the owner fully leaves. The 20 ms sleep gives it
    // time to reach Locked first.
    std::atomic<bool> entered{false};
    lock.Locked();
    std::thread waiter([&] {
        lock.Locked();
        entered = true;
        lock.UnLocked();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered);
    lock.UnLocked();
    waiter.join();
    EXPECT_TRUE(entered);
}

TEST(Sync, EventWakesOneWaiterOfAnotherThread) {
    CYOXEvent event;
    event.Initialize("e");
    std::atomic<bool> woke{false};
    // Wait(-1) blocks with no time limit until SetEvent wakes it.
    std::thread waiter([&] { woke = event.Wait(-1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woke);
    event.SetEvent();
    waiter.join();
    EXPECT_TRUE(woke);
    EXPECT_FALSE(event.Wait(0));  // the signal was consumed
}

}  // namespace
