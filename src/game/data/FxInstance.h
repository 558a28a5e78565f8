#pragma once

#include "engine/objects/GameObject3D.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>

class FxTemplate;

namespace lumora {
namespace scene {
class ISceneNodeAnimator;
class ITimelineController;
} // namespace scene
} // namespace lumora

// One playing effect: the loaded model of an FX template, placed in the world and possibly following
// an anchor node. The base answers the manager with neutral defaults: it never finishes by itself.
class FxInstance : public GameObject3D {
public:
    // Animation-event keys of the effect's start and end sounds.
    static constexpr int32_t kStartSoundKey = 13;
    static constexpr int32_t kEndSoundKey = 14;

    explicit FxInstance(std::shared_ptr<FxTemplate> fxTemplate);
    ~FxInstance() override;

    std::shared_ptr<FxTemplate> GetTemplate() const { return fxTemplate_; }

    // Takes the model as the scene node, keeps the anchor (may be empty), plays the start sound.
    // Duration -1 becomes the length of the model's animation, which then plays once.
    virtual void Start(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node,
                       const boost::intrusive_ptr<lumora::scene::ISceneNode>& anchor, int32_t durationMs,
                       bool usesParentTransforms, bool completeAnimationBeforeRemoval);
    // One frame; dt in seconds.
    virtual void Update(float dt) {}
    virtual bool IsFinished() const { return false; }
    virtual void Finish() {}
    virtual void SetParticleFlag(bool flag) {}
    // Stops the model's animation update and its timeline, or resumes both at speed 1.
    virtual void SetPaused(bool paused);
    virtual void SetVisible(bool visible);

    int32_t GetDurationMs() const { return durationMs_; }
    float GetElapsed() const { return elapsed_; }
    const boost::intrusive_ptr<lumora::scene::ISceneNode>& GetAnchor() const { return anchor_; }

protected:
    // The duration has run out (a duration below 1 never does), or the anchor left the scene.
    bool IsExpired() const;
    // While expired: the clip stops looping; true when the effect may end now, which with
    // complete-animation-before-removal waits until the next step of dt seconds passes the clip's end.
    bool MayEndAfterExpiry(float dt);
    // Follows the anchor while it is in the scene, then counts the frame's time.
    void FollowAnchorAndCount(float dt);
    lumora::scene::ITimelineController* GetTimeline() const;
    lumora::scene::ISceneNode* GetNode() { return GetSceneNodeRef().get(); }

private:
    std::shared_ptr<FxTemplate> fxTemplate_;
    int32_t durationMs_ = 0;
    float elapsed_ = 0.0f;
    boost::intrusive_ptr<lumora::scene::ISceneNode> anchor_;
    bool usesParentTransforms_ = false;
    bool completeAnimationBeforeRemoval_ = false;
    boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator> animator_;
};

// An effect that ends after its duration or when its anchor leaves the scene.
class TimedFxInstance : public FxInstance {
public:
    using FxInstance::FxInstance;
    // Takes the model out of the scene with its animators.
    ~TimedFxInstance() override;

    void Update(float dt) override;
    bool IsFinished() const override { return finished_; }
    void Finish() override { finished_ = true; }

private:
    bool finished_ = false;
};
