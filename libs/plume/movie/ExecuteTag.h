#pragma once

#include "plume/base/Allocation.h"

namespace plume {

class Character;

// A control tag of a frame: run forward, to rebuild a frame's state during a jump, or backwards.
// A plain ExecuteTag does nothing.
class ExecuteTag : public Allocated {
public:
    ExecuteTag() = default;
    ExecuteTag(const ExecuteTag&) = delete;
    ExecuteTag& operator=(const ExecuteTag&) = delete;
    virtual ~ExecuteTag() = default;

    virtual void execute(Character* clip) {}
    virtual void executeState(Character* clip) {}
    virtual void executeStateReverse(Character* clip, int frame) { executeState(clip); }
    virtual bool isRemoveTag() const { return false; }
    virtual bool isActionTag() const { return false; }
    virtual int getDepthIdOfReplaceOrAddTag() const { return -1; }
    virtual int getDepth() const { return -1; }
    virtual int getActionOffset() const { return -1; }
    virtual bool isPlaceTag() const { return false; }
};

} // namespace plume
