#pragma once

#include "twf/thread/Mutex.h"
#include "twf/thread/Thread.h"

#include <atomic>
#include <cstdint>

class CombatStateMachine;

// Builds the coming battle's fight and powerup machines in the background: loading their scripts
// takes too long for the main thread. Lives as long as its combat machine.
class CombatWorkerThread : public twf::Thread {
public:
    // The main thread's stack on Linux, where the same scripts run: Lua allows 200 nested C calls,
    // and callbacks nested through string.gsub take about 2 MiB at that depth (256 KiB overflowed at
    // about 30).
    static constexpr uint32_t kStackSize = 8u << 20;
    static constexpr uint32_t kIdleMilliseconds = 100;

    explicit CombatWorkerThread(CombatStateMachine* owner);
    // Stops the loop and joins: at most one sleep, or the script instructions that run until the
    // script being loaded sees the stop.
    ~CombatWorkerThread() override;

    // The fights of the coming battle; a later post replaces one not yet taken.
    void PostFightCount(int32_t count);
    // No post waits and none is being built.
    bool IsIdle() const;
    void run() override;

private:
    CombatStateMachine* owner;
    std::atomic<bool> running{true};
    int32_t pendingFights = 0;
    bool filling = false;
    mutable twf::Mutex pendingMutex;
};
