#pragma once

class RequirementBase;

// Shows the player where or how a requirement can be fulfilled (the goal list's locate button).
class LocateAction {
public:
    virtual ~LocateAction() = default;
    virtual void Run(RequirementBase& requirement) = 0;
};
