#include "game/scripting/ScriptValuePool.h"

#include "core/memory/GameNew.h"
#include "twf/thread/ScopedLock.h"

#include <algorithm>

ScriptValuePool& ScriptValuePool::GetInstance() {
    static ScriptValuePool* pool = GAME_NEW ScriptValuePool(); // lives to the process's end
    return *pool;
}

ScriptValuePool::ScriptValuePool() = default;

ScriptValueList* ScriptValuePool::Take() {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    if (free_.empty()) {
        lists_.emplace_back();
        lists_.back().reserve(kReservedValues);
        free_.push_back(&lists_.back());
    }
    ScriptValueList* list = free_.front();
    free_.pop_front();
    inUse_.push_back(list);
    return list;
}

void ScriptValuePool::GiveBack(ScriptValueList* list) {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    const auto found = std::find(inUse_.begin(), inUse_.end(), list);
    if (found != inUse_.end()) inUse_.erase(found);
    free_.push_back(list);
    list->clear();
}

size_t ScriptValuePool::GetListCount() {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    return lists_.size();
}
