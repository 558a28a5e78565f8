/*
 * Lends out value lists and takes them back through a first-in first-out ring, making a new list
 * when none is free. One mutex covers the ring, the storage and the lists in use.
 */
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
        // A std::list never moves its elements, so pointers already handed out stay valid as it
        // grows.
        lists_.emplace_back();
        lists_.back().reserve(kReservedValues);
        free_.pushBack(&lists_.back());
    }
    ScriptValueList* list = free_.front();
    free_.popFront();
    inUse_.push_back(list);
    return list;
}

void ScriptValuePool::GiveBack(ScriptValueList* list) {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    const auto found = std::find(inUse_.begin(), inUse_.end(), list);
    if (found != inUse_.end()) inUse_.erase(found);
    free_.pushBack(list);
    // Clearing keeps the capacity, so the next taker gets an empty list that still has its
    // reserved room.
    list->clear();
}

void ScriptValuePool::ListQueue::popFront() {
    head_ = (head_ + 1) % slots_.size();
    --count_;
}

void ScriptValuePool::ListQueue::pushBack(ScriptValueList* list) {
    if (count_ == slots_.size()) {
        // Unrolled from the head, with room for as many again.
        std::vector<ScriptValueList*> larger;
        larger.reserve(std::max<size_t>(1, 2 * slots_.size()));
        // With slots {C, A, B} full and the head at 1, this copies A, B, C, so the order survives.
        for (size_t i = 0; i < count_; ++i)
            larger.push_back(slots_[(head_ + i) % slots_.size()]);
        larger.resize(larger.capacity());
        slots_.swap(larger);
        head_ = 0;
    }
    slots_[(head_ + count_) % slots_.size()] = list;
    ++count_;
}

size_t ScriptValuePool::GetListCount() {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    return lists_.size();
}
