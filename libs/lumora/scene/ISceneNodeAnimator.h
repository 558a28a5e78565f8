#pragma once

#include "lumora/core/IAttributeExchangingObject.h"
#include "lumora/scene/ITimelineController.h"
#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace scene {

class ISceneNode;

// Base of everything that animates a scene node: the animation tracks, blenders and the game's own
// animators. A node runs its animators once per frame, in the order they were added.
class ISceneNodeAnimator : public io::IAttributeExchangingObject, public twf::EventReceiver {
public:
    static constexpr int32_t kNoClip = -1;

    // Moves the node on by the elapsed milliseconds; the inverse-kinematics animators get a null node.
    virtual void animateNode(ISceneNode* node, uint32_t timeMs) = 0;
    // Sets the animation time without animating.
    virtual void updateTime(uint32_t time) {}
    virtual boost::intrusive_ptr<ISceneNodeAnimator> createClone() = 0;

    // Cameras offer their framework events to the animators that answer true here.
    virtual bool isEventReceiverEnabled() const { return false; }
    bool onEvent(twf::CoreEvent& event) override { return false; }

    virtual void onAttach(ISceneNode* node) {}
    virtual void onDetach(ISceneNode* node) {}

    void setTimelineController(const boost::intrusive_ptr<ITimelineController>& controller) {
        timelineController_ = controller;
    }
    const boost::intrusive_ptr<ITimelineController>& getTimelineController() const {
        return timelineController_;
    }

    // Forwarded to the timeline controller; without one nothing is selected and no clip is found.
    void setCurrentClip(int32_t index) {
        if (timelineController_) timelineController_->setCurrentClip(index);
    }
    int32_t setCurrentClipByName(const char* name) {
        return timelineController_ ? timelineController_->setCurrentClipByName(name) : kNoClip;
    }
    int32_t findClip(const char* name) const {
        return timelineController_ ? timelineController_->findClip(name) : kNoClip;
    }

private:
    boost::intrusive_ptr<ITimelineController> timelineController_;
};

} // namespace scene
} // namespace lumora
