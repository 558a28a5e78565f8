#pragma once

#include "lumora/collada/SceneNodeAnimator.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>

class AnimationLibrary;
class GameObject3D;
struct AttackDescriptor;

// Told when a one-shot clip ends: true releases the lock and goes back to the looping key, false keeps
// the lock and stays on the clip.
class AnimationEndCallback {
public:
    virtual ~AnimationEndCallback() = default;
    virtual bool OnAnimationEnd(int32_t key) = 0;
};

// Plays a model's animations by key: a looping key whenever nothing else plays, and one-shots that
// may lock out other requests, run at a chosen speed and call back when they end. The clip behind a
// key is drawn again from the library's choices every time the key starts. Times are milliseconds.
class AnimationController : public lumora::collada::CSceneNodeAnimator {
public:
    using EventFunction = lumora::scene::AnimationEventsCallback;

    static boost::intrusive_ptr<AnimationController> Create(const std::shared_ptr<AnimationLibrary>& library);

    // Each of the play operations but PlayLocked and PlayClip is ignored while a locked one-shot plays.
    void Play(int32_t key, bool lock, float speed);
    void PlayLocked(int32_t key, const std::shared_ptr<AnimationEndCallback>& callback);
    void PlayOnce(int32_t key, bool lock, const std::shared_ptr<AnimationEndCallback>& callback);
    // An animation of the set by index (and clip name, when not empty), locked, bypassing the table.
    void PlayClip(int32_t index, const std::string& clip,
                  const std::shared_ptr<AnimationEndCallback>& callback);
    // Key 0 only clears the looping key. A one-shot that is locked or asked not to be interrupted
    // plays on; the new key starts when it ends.
    void SetLoop(int32_t key, bool doNotInterrupt, bool resumeLoop);

    // The function receives every animation event the timeline passes, with the object.
    void SetEventCallback(EventFunction function, GameObject3D* object);
    void SetTimelineLooping(bool looping);

    int32_t GetCurrentKey() const { return oneShot_ ? oneShotKey_ : loopingKey_; }
    bool IsPlayingOnce() const { return oneShot_; }
    bool IsLocked() const { return locked_; }
    int32_t GetLoopingKey() const { return loopingKey_; }
    float GetSpeed() const { return speed_; }
    // The one-shot's length divided by its speed; 0 while the looping key plays.
    float GetOneShotDuration() const { return oneShotDuration_; }
    // The length of the clip now current, whatever plays it, at normal speed; 0 without a timeline.
    float GetCurrentClipLength() const;

    void EnableChoice(int32_t choiceId);
    void DisableChoice(int32_t choiceId);
    // A weighted draw over all the key's choices; empty when the key is absent.
    std::shared_ptr<AttackDescriptor> PickChoice(int32_t key) const;

    // Ends, or restarts, the clip when the step passes the end of the timeline's range, then animates
    // the targets for the step times the speed.
    void onAnimate(float dt, lumora::collada::CAnimationTargetSet* targets) override;

private:
    explicit AnimationController(const std::shared_ptr<AnimationLibrary>& library);

    // The key's clip drawn from the table; an absent key keeps the current animation.
    void StartClip(int32_t key);
    // Makes the animation (when the index is one of the set) and the named clip current; the timeline
    // stops at the clip's end.
    void SelectClip(int32_t index, const std::string& clip);
    // The state of a one-shot whose clip was just made current.
    void BeginOneShot(int32_t key, bool lock, float speed,
                      const std::shared_ptr<AnimationEndCallback>& callback);
    // Back to the looping key, drawn anew; nothing without one.
    void ResumeLoop(bool resumeLoop);
    void OnClipEnd();

    std::shared_ptr<AnimationLibrary> library_;
    int32_t loopingKey_ = 0;
    float speed_ = 1.0f;
    bool resumeLoop_ = true;
    bool oneShot_ = false;
    float oneShotDuration_ = 0.0f;
    std::shared_ptr<AnimationEndCallback> endCallback_;
    int32_t oneShotKey_ = 0;
    bool locked_ = false;
};

using AnimationControllerPtr = boost::intrusive_ptr<AnimationController>;
