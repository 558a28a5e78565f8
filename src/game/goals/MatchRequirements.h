#pragma once

#include "core/input/InputReceiver.h"
#include "game/goals/RequirementBase.h"

#include <string>

// One-shot requirements that compare the event's parameters with their own.

// An egg of the monster template was warmed.
class EggWarmTouchRequirement : public RequirementBase {
public:
    using RequirementBase::RequirementBase;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;
    std::string GetSubject() const override { return monster_; }

private:
    std::string monster_;
};

// A monster of the template reached exactly the stage.
class MonsterEvolutionRequirement : public RequirementBase {
public:
    using RequirementBase::RequirementBase;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;
    std::string GetSubject() const override { return monster_; }

private:
    int32_t stage_ = 0;
    std::string monster_;
};

// A monster of the template moved onto a habitat of the template.
class MonsterOnHabitatRequirement : public RequirementBase {
public:
    using RequirementBase::RequirementBase;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;
    std::string GetSubject() const override { return monster_; }

private:
    std::string habitat_;
    std::string monster_;
};

// The event's two texts are exactly the two parameters.
class PairRequirement : public RequirementBase {
public:
    using RequirementBase::RequirementBase;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    std::string GetSubject() const override { return first_; }

private:
    std::string first_;
    std::string second_;
};

class MonsterVersusMonsterRequirement : public PairRequirement {
public:
    using PairRequirement::PairRequirement;
};

class NeedOnHabitatRequirement : public PairRequirement {
public:
    using PairRequirement::PairRequirement;
};

// The monster beat an opponent of the element (param3).
class MonsterVersusElementRequirement : public RequirementBase {
public:
    using RequirementBase::RequirementBase;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;

private:
    std::string monster_;
    int32_t element_ = 0;
};

// A monster of the own element (param2) beat one of the opponent element (param3).
class ElementVersusElementRequirement : public RequirementBase {
public:
    using RequirementBase::RequirementBase;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;

private:
    int32_t ownElement_ = 0;
    int32_t opponentElement_ = 0;
};

class TeamElementVictoryRequirement : public RequirementBase {
public:
    using RequirementBase::RequirementBase;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;

private:
    int32_t element_ = 0;
};

// A tutorial step waiting for a tap: while it waits its input layer is the only one that gets
// touches, and the first release anywhere completes it.
class CloseDialogRequirement : public RequirementBase, public InputReceiver {
public:
    using RequirementBase::RequirementBase;
    // A layer still pushed goes with the requirement, so no freed receiver stays on the stack.
    ~CloseDialogRequirement() override;

    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override {}
    void OnStepStarted() override;
    void OnCompleted() override;
    float GetInputPriority() const override { return 0.0f; }
    int32_t OnInput(twf::CoreEvent* record) override;

protected:
    virtual bool BlocksInput() const { return true; }

private:
    void PopLayer();
    bool layerPushed_ = false;
};

// A camera animation step: ends with the animation (kind 61, consumed) and, blocking input, with a tap.
class CinematicRequirement : public CloseDialogRequirement {
public:
    using CloseDialogRequirement::CloseDialogRequirement;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;

protected:
    bool BlocksInput() const override { return blockInput_; }

private:
    bool blockInput_ = false;
    bool finishOnEvent_ = false;
};
