#pragma once

class RequirementBase;

// Where requirements ask to start and stop listening; the asks are carried out in the goal
// manager's update, so the receiver lists never change during a delivery. The goal manager's owner
// installs it for as long as it lives.
class RequirementQueue {
public:
    virtual void QueueRegister(RequirementBase* requirement) = 0;
    virtual void QueueUnregister(RequirementBase* requirement) = 0;
    // Drops a requirement that goes away from both queues (and from a pass under way).
    virtual void Forget(const RequirementBase* requirement) = 0;

    // Null while none is installed: a requirement's asks then go nowhere.
    static RequirementQueue* Get();
    static void Install(RequirementQueue* queue);

protected:
    ~RequirementQueue() = default;
};
