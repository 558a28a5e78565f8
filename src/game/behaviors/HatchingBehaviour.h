#pragma once

#include "game/behaviors/NeedBehaviour.h"

#include <memory>

class FloatingMonsterWidget;
class FxInstance;

// Opens an egg whose incubation is complete: four opening clips one after another, then the monster
// is asked to evolve, and hatches on its next update.
class HatchingBehaviour : public NeedBehaviour {
public:
    static constexpr const char* kClassName = "HatchingBehaviour";

    HatchingBehaviour();
    ~HatchingBehaviour() override;
    const char* GetName() const override { return kClassName; }

    // The need's fields, then the clips started.
    void Save(SaveArchive& archive) const override;
    void Load(SaveArchive& archive) override;
    // Its own widget, the waiting effect and the touch that opens; the opening starts at once.
    void OnAttach() override;
    void OnDetach() override;
    // No countdown: the clips lead.
    void Update(float seconds) override;
    void Finish(int32_t result) override;
    float GetProgress() const override;

    // The first clip, once; a later touch changes nothing.
    bool StartOpening();
    // The next clip after each of the first three, done after the fourth; false keeps the lock.
    bool OnClipEnd(int32_t key);
    uint32_t GetStep() const { return step_; }

private:
    class ClipEnd;
    void OnTouched(const MonsterTouchedEvent&) { StartOpening(); }
    void PlayOpening(int32_t key);

    uint32_t step_ = 0;
    uint32_t steps_ = 0;
    boost::shared_ptr<EventListener<const MonsterTouchedEvent&>> openListener_;
    boost::intrusive_ptr<FloatingMonsterWidget> hatchWidget_;
    boost::intrusive_ptr<FxInstance> waitingFx_;
    std::shared_ptr<ClipEnd> clipEnd_;
};
