#pragma once

#include "game/scripting/ScriptValue.h"

#include "twf/thread/Mutex.h"

#include <deque>
#include <list>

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
    ScriptValuePool();

    twf::Mutex mutex_;
    std::list<ScriptValueList> lists_;
    std::deque<ScriptValueList*> free_;
    std::deque<ScriptValueList*> inUse_;
};
