#pragma once

#include "core/constants/ConstantId.h"
#include "game/behaviors/NeedBehaviour.h"

// A care action: the need of its constants-table id, whose rewards and payments come from the need
// template each time it is attached. The props, animations and tracking of each action are still to
// come; the controllers give these needs in their rotations.
class CareActionBehaviour : public NeedBehaviour {
public:
    void OnRestored() override { NeedBehaviour::OnRestored(); }
    void OnAttach() override;

protected:
    explicit CareActionBehaviour(ConstantId needId);
};

class AdultFunActionBehaviour : public CareActionBehaviour {
public:
    AdultFunActionBehaviour() : CareActionBehaviour(ConstantId::AdultFunNeedId) {}
    static constexpr const char* kClassName = "AdultFunActionBehaviour";
    const char* GetName() const override { return kClassName; }
};

class BabyFunActionBehaviour : public CareActionBehaviour {
public:
    BabyFunActionBehaviour() : CareActionBehaviour(ConstantId::BabyFunNeedId) {}
    static constexpr const char* kClassName = "BabyFunActionBehaviour";
    const char* GetName() const override { return kClassName; }
};

class CleanActionBehaviour : public CareActionBehaviour {
public:
    CleanActionBehaviour() : CareActionBehaviour(ConstantId::CleanNeedId) { AddType(BT_TOUCH_DRIVEN); }
    static constexpr const char* kClassName = "CleanActionBehaviour";
    const char* GetName() const override { return kClassName; }
};

class EatActionBehaviour : public CareActionBehaviour {
public:
    EatActionBehaviour() : CareActionBehaviour(ConstantId::EatNeedId) {}
    static constexpr const char* kClassName = "EatActionBehaviour";
    const char* GetName() const override { return kClassName; }
};

class TrainingActionBehaviour : public CareActionBehaviour {
public:
    TrainingActionBehaviour() : CareActionBehaviour(ConstantId::TrainingNeedId) {}
    static constexpr const char* kClassName = "TrainingActionBehaviour";
    const char* GetName() const override { return kClassName; }
};
