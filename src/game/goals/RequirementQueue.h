#pragma once

class RequirementBase;

// Where requirements ask to start and stop listening; the asks are carried out in the goal
// manager's update, so the receiver lists never change during a delivery. A requirement's owner hands
// it the queue at its activation; the queue outlives the requirements activated through it.
class RequirementQueue {
public:
    virtual void QueueRegister(RequirementBase* requirement) = 0;
    virtual void QueueUnregister(RequirementBase* requirement) = 0;
    // Drops a requirement that goes away from both queues (and from a pass under way).
    virtual void Forget(const RequirementBase* requirement) = 0;

protected:
    ~RequirementQueue() = default;
};
