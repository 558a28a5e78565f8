#pragma once

#include "twf/event/EventManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LocateAction;
class RequirementOwner;
class RequirementQueue;
class SaveArchive;
struct RequirementEvent;

// One condition of a goal task, an achievement or a tutorial step: listens for requirement events of
// its kinds while active and completes once, telling its owner. Listening starts and stops only in
// the goal manager's update, so the receiver lists never change during a delivery.
class RequirementBase : public twf::EventReceiver {
public:
    static constexpr int32_t kListenPriority = 200;

    explicit RequirementBase(int32_t kind);
    ~RequirementBase() override;
    RequirementBase(const RequirementBase&) = delete;
    RequirementBase& operator=(const RequirementBase&) = delete;

    bool onEvent(twf::CoreEvent& event) override;
    // The event is of one of the kinds; true consumes it.
    virtual bool OnMatch(const RequirementEvent& event);
    // At activation: completes when the state asked for already holds.
    virtual void Refresh();
    virtual void OnCompleted() {}
    virtual int32_t GetProgress() const { return 0; }
    virtual int32_t GetTarget() const { return 0; }
    // A tutorial step's start commands have run.
    virtual void OnStepStarted() {}
    virtual void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3);
    // Every class writes the same two values, so a stale record can be stepped over.
    virtual void Save(SaveArchive& archive) const;
    virtual void Load(SaveArchive& archive);
    // Steps over the record of a requirement that no longer exists.
    static void SkipRecord(SaveArchive& archive);
    // The first parameter the locate actions look for; empty for classes without one.
    virtual std::string GetSubject() const { return {}; }

    // Starts listening through the queue from its next update unless already complete; the queue then
    // takes the requirement's stop and its end too.
    void Activate(RequirementQueue& queue);
    void Complete();
    void StartListening();
    void StopListening();
    void Locate();

    void SetOwner(RequirementOwner* owner) { owner_ = owner; }
    RequirementOwner* GetOwner() const { return owner_; }
    void AddKind(int32_t kind) { extraKinds_.push_back(kind); }
    void SetHomeOnly(bool homeOnly) { homeOnly_ = homeOnly; }
    bool IsHomeOnly() const { return homeOnly_; }
    void SetLocateAction(std::unique_ptr<LocateAction> action);
    bool HasLocateAction() const { return locateAction_ != nullptr; }
    const LocateAction* GetLocateAction() const { return locateAction_.get(); }
    bool IsCompleted() const { return completed_; }
    int32_t GetKind() const { return kind_; }
    const std::vector<int32_t>& GetExtraKinds() const { return extraKinds_; }
    // "progress/target" for the goal and achievement lists; empty for a target of at most 1.
    std::string GetProgressText() const;

protected:
    void ClearCompleted() { completed_ = false; }
    void SetCompletedFlag(bool completed) { completed_ = completed; }

private:
    bool ListensTo(int32_t kind) const;

    RequirementOwner* owner_ = nullptr;
    // The queue of the last activation; none before, when the asks go nowhere.
    RequirementQueue* queue_ = nullptr;
    int32_t kind_;
    std::vector<int32_t> extraKinds_;
    bool completed_ = false;
    bool homeOnly_ = true;
    std::unique_ptr<LocateAction> locateAction_;
};

// What holds one requirement: a goal task, an achievement task or a tutorial step task.
class RequirementOwner {
public:
    explicit RequirementOwner(std::unique_ptr<RequirementBase> requirement);
    virtual ~RequirementOwner() = default;
    RequirementOwner(const RequirementOwner&) = delete;
    RequirementOwner& operator=(const RequirementOwner&) = delete;

    virtual void OnRequirementCompleted() = 0;
    virtual void OnRequirementListening() {}

    RequirementBase* GetRequirement() const { return requirement_.get(); }
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);

private:
    std::unique_ptr<RequirementBase> requirement_;
};

// A requirement that counts matching events up to a target.
class CountRequirement : public RequirementBase {
public:
    explicit CountRequirement(int32_t kind) : RequirementBase(kind) {}

    bool OnMatch(const RequirementEvent& event) override;
    // Completes on a restored progress above the target, not one that only reaches it.
    void Refresh() override;
    int32_t GetProgress() const override { return progress_; }
    int32_t GetTarget() const override { return target_; }
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    void Save(SaveArchive& archive) const override;
    void Load(SaveArchive& archive) override;

    // The next achievement tier's target: the requirement counts on towards it.
    void SetTarget(int32_t target);

protected:
    // Completes once the progress has reached the target.
    void CompleteWhenReached();
    void SetProgress(int32_t progress) { progress_ = progress; }
    void AddProgress(int32_t amount) { progress_ += amount; }

private:
    int32_t target_ = 0;
    int32_t progress_ = 0;
};
