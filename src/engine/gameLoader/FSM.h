#pragma once

// A step machine, stepped by its owner once per tick.
class FSM {
public:
    virtual ~FSM() = default;
    virtual bool IsFinished() const = 0;
    // One step; what the result says is the machine's own.
    virtual bool OnUpdate() = 0;
};
