#pragma once

#include <cstdint>

namespace twf {
struct CoreEvent;
}

// One way of interacting with a gameplay state (1 care, 2 zoom, 3 edit, 4 combat, 5 campaign map,
// 7 lottery). The state enters and leaves it, updates it every frame and hands it every input record.
class InteractionMode {
public:
    virtual ~InteractionMode() = default;
    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Update(float /*seconds*/) {}
    // Touches (types 215-218) arrive as a TouchGesture, the other records as the framework's own;
    // true when the mode consumed the record.
    virtual bool HandleInput(twf::CoreEvent* /*event*/) { return false; }
    virtual int32_t GetId() const = 0;

    bool resumeFlag = false; // set when the game resumes while the mode is active
};
