#pragma once

#include "core/constants/ConstantId.h"
#include "game/behaviors/NeedBehaviour.h"

#include <boost/intrusive_ptr.hpp>

class ItemInstance;

// A care action: the need of its constants-table id, whose rewards and payments come from the need
// template each time it is attached. Started, it shows a prop of the chosen item, plays one animation
// on the monster and lasts as long as that clip; completed, it restores the idle loop, removes the
// prop and tells the goals.
class CareActionBehaviour : public NeedBehaviour {
public:
    using ItemPtr = boost::intrusive_ptr<ItemInstance>;

    static constexpr int32_t kPropLayer = 10;

    // What sets one action apart from the others.
    struct Style {
        int32_t animation;
        bool locked;
        int32_t propLayer;
        bool propSounds;    // the prop's "itemStart" and "itemEnd" sounds at the monster
        bool propFirstClip; // the prop plays its first clip
        const char* startEvent;
        bool habitatRequirement;
        ConstantId focusItem;
    };

    void OnRestored() override { NeedBehaviour::OnRestored(); }
    void OnAttach() override;
    void Start() override;
    void Finish(int32_t result) override;
    void FocusShopItem() override;

    const ItemPtr& GetProp() const { return prop_; }

protected:
    CareActionBehaviour(ConstantId needId, const Style& style);

    virtual void BeforeProp() {}
    virtual void OnPropSpawned() {}
    virtual void AfterStart() {}
    virtual void OnCompleted() {}
    // Whatever the result, before the need finishes.
    virtual void OnFinishing() {}
    virtual const char* StartEvent() const { return style_.startEvent; }
    virtual ConstantId FocusItem() const { return style_.focusItem; }
    void DropProp();

private:
    // The shop item's prices at the monster's price factor; an unknown item is not reported.
    void Track();
    void PostPropSound(int32_t key);

    Style style_;
    ItemPtr prop_;
};

class AdultFunActionBehaviour : public CareActionBehaviour {
public:
    AdultFunActionBehaviour();
    static constexpr const char* kClassName = "AdultFunActionBehaviour";
    const char* GetName() const override { return kClassName; }

protected:
    void AfterStart() override;
    void OnFinishing() override;
};

class BabyFunActionBehaviour : public CareActionBehaviour {
public:
    BabyFunActionBehaviour();
    static constexpr const char* kClassName = "BabyFunActionBehaviour";
    const char* GetName() const override { return kClassName; }

protected:
    void BeforeProp() override;
    void OnCompleted() override;
};

class CleanActionBehaviour : public CareActionBehaviour {
public:
    static constexpr int32_t kWashPropLayer = 12;

    CleanActionBehaviour();
    static constexpr const char* kClassName = "CleanActionBehaviour";
    const char* GetName() const override { return kClassName; }
    // The zoom mode takes the prop away when it is left.
    void RemoveProp() { DropProp(); }

protected:
    // The prop follows the finger at the monster's distance from the camera, and stays when it lifts.
    void OnPropSpawned() override;
    void OnCompleted() override;
};

class EatActionBehaviour : public CareActionBehaviour {
public:
    EatActionBehaviour();
    static constexpr const char* kClassName = "EatActionBehaviour";
    const char* GetName() const override { return kClassName; }

protected:
    const char* StartEvent() const override;
    ConstantId FocusItem() const override;
};

class TrainingActionBehaviour : public CareActionBehaviour {
public:
    TrainingActionBehaviour();
    static constexpr const char* kClassName = "TrainingActionBehaviour";
    const char* GetName() const override { return kClassName; }
};
