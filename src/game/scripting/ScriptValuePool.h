#pragma once

#include "game/scripting/ScriptValue.h"

#include "twf/thread/Mutex.h"

#include <cstddef>
#include <list>
#include <vector>

// The value lists of every argument and result list, recycled so that a call allocates none. Shared
// by every script on every thread; lists are never freed.
class ScriptValuePool {
public:
    static constexpr size_t kReservedValues = 20;

    static ScriptValuePool& GetInstance();

    ScriptValueList* Take();
    void GiveBack(ScriptValueList* list);

    size_t GetListCount();

private:
    // A first-in first-out queue over storage that grows only when it is full: once it has held as
    // many lists as are ever free at once, pushing and popping reach no heap (a deque frees and takes
    // a block each time its ends cross one).
    class ListQueue {
    public:
        bool empty() const { return count_ == 0; }
        ScriptValueList* front() const { return slots_[head_]; }
        void popFront();
        void pushBack(ScriptValueList* list);

    private:
        std::vector<ScriptValueList*> slots_;
        size_t head_ = 0;
        size_t count_ = 0;
    };

    ScriptValuePool();

    twf::Mutex mutex_;
    std::list<ScriptValueList> lists_;
    ListQueue free_;
    std::vector<ScriptValueList*> inUse_; // in the order taken
};
