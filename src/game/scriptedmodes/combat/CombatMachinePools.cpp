// The pools of fight and powerup machines the combat worker fills and a battle's start empties.
#include "core/constants/ConstantsTable.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scriptedmodes/combat/CombatWorkerThread.h"
#include "game/scriptedmodes/combat/PowerupStateMachine.h"
#include "game/scriptedmodes/combat/SkirmishStateMachine.h"
#include "game/scripting/BackgroundScripts.h"

namespace {

// The lock ends with the call, so the size is a snapshot: a battle may take machines as soon as it
// is read.
template <typename Machine>
size_t PoolSize(twf::Mutex& mutex, const std::deque<std::shared_ptr<Machine>>& pool) {
    twf::ScopedLock lock(mutex);
    return pool.size();
}

// Only the worker adds, so the count taken before building stays true until it appends. A worker
// asked to end builds no more.
template <typename Machine, typename Make>
void FillPool(twf::Mutex& mutex, std::deque<std::shared_ptr<Machine>>& pool, int32_t count, ConstantId script,
              Make make) {
    // A negative count is raised to 0 before the cast; -1 as a size_t would be a huge number and
    // the loop would go on building.
    const size_t wanted = size_t(std::max(count, 0));
    const size_t held = PoolSize(mutex, pool);
    if (held >= wanted) return;
    const std::string file = ConstantsTable::GetInstance().Get(script).GetString();
    // With 2 machines held and 6 wanted, this builds 4. Machines taken meanwhile are not replaced
    // by the same call.
    for (size_t built = held; built < wanted && !BackgroundScripts::StopRequested(); ++built) {
        std::shared_ptr<Machine> machine = make();
        machine->Init(file);
        // Building and Init run outside the lock, so a thread taking machines waits for one append
        // at most and not for a script to load.
        twf::ScopedLock lock(mutex);
        pool.push_back(std::move(machine));
    }
}

// Machines join at the back and leave at the front. An empty pool gives null, which the caller has
// to expect.
template <typename Machine>
std::shared_ptr<Machine> TakeOldest(twf::Mutex& mutex, std::deque<std::shared_ptr<Machine>>& pool) {
    twf::ScopedLock lock(mutex);
    if (pool.empty()) return nullptr;
    std::shared_ptr<Machine> oldest = std::move(pool.front());
    pool.pop_front();
    return oldest;
}

} // namespace

// The worker is created with the first count posted; later counts go to the same one.
void CombatStateMachine::PostFightCount(int32_t count) {
    if (!worker) {
        worker = std::make_unique<CombatWorkerThread>(this);
        worker->start(twf::THREAD_PRIORITY_NORMAL);
    }
    worker->PostFightCount(count);
}

void CombatStateMachine::StopWorker() {
    worker.reset();
}

// No worker means no building under way, so that counts as idle too.
bool CombatStateMachine::IsWorkerIdle() const {
    return !worker || worker->IsIdle();
}

// Each fight machine is built with a pointer to this machine, while the powerup machines below are
// built without one.
void CombatStateMachine::FillSkirmishPool(int32_t count) {
    FillPool(poolMutex, skirmishPool, count, ConstantId::FightScriptFile,
             [this] { return std::make_shared<SkirmishStateMachine>(this); });
}

void CombatStateMachine::FillPowerupPool(int32_t count) {
    FillPool(poolMutex, powerupPool, count, ConstantId::PowerupScriptFile,
             [] { return std::make_shared<PowerupStateMachine>(); });
}

CombatStateMachine::FightPtr CombatStateMachine::TakeSkirmishMachine() {
    return TakeOldest(poolMutex, skirmishPool);
}

CombatStateMachine::PowerupMachinePtr CombatStateMachine::TakePowerupMachine() {
    return TakeOldest(poolMutex, powerupPool);
}

size_t CombatStateMachine::GetSkirmishPoolSize() const {
    return PoolSize(poolMutex, skirmishPool);
}

size_t CombatStateMachine::GetPowerupPoolSize() const {
    return PoolSize(poolMutex, powerupPool);
}
