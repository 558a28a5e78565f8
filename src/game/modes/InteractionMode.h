#pragma once

#include <cstdint>

// One way of interacting with a gameplay state (1 care, 2 zoom, 3 edit, 4 combat, 5 campaign map,
// 7 lottery).
class InteractionMode {
public:
    virtual ~InteractionMode() = default;
    virtual int32_t GetId() const = 0;

    bool resumeFlag = false; // set when the game resumes while the mode is active
};
