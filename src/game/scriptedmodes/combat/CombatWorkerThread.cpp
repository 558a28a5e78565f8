/*
 * Runs a background loop that takes the fight count left by PostFightCount and has the owner fill
 * its skirmish and powerup pools for it. The count and the filling flag share one mutex; the
 * atomic running flag ends the loop and is also handed to BackgroundScripts.
 */
#include "game/scriptedmodes/combat/CombatWorkerThread.h"

#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scripting/BackgroundScripts.h"

CombatWorkerThread::CombatWorkerThread(CombatStateMachine* owner) : Thread(kStackSize), owner(owner) {
    setPriority(twf::THREAD_PRIORITY_HIGH);
}

CombatWorkerThread::~CombatWorkerThread() {
    running = false;
    join();
}

void CombatWorkerThread::PostFightCount(int32_t count) {
    twf::ScopedLock lock(pendingMutex);
    pendingFights = count;
}

bool CombatWorkerThread::IsIdle() const {
    twf::ScopedLock lock(pendingMutex);
    return pendingFights == 0 && !filling;
}

void CombatWorkerThread::run() {
    setPriority(twf::THREAD_PRIORITY_HIGH);
    const BackgroundScripts background(running);
    while (running) {
        int32_t count = 0;
        {
            twf::ScopedLock lock(pendingMutex);
            count = pendingFights;
            pendingFights = 0;
            // Set under the same lock that clears the count, so IsIdle never sees a gap between
            // the two.
            filling = count > 0;
        }
        if (count > 0) {
            owner->FillSkirmishPool(count);
            owner->FillPowerupPool(CombatStateMachine::kPowerupCount * count);
            twf::ScopedLock lock(pendingMutex);
            filling = false;
        } else {
            sleep(kIdleMilliseconds);
        }
    }
}
