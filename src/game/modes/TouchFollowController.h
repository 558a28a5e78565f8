#pragma once

#include "core/input/InputReceiver.h"
#include "game/behaviors/TouchFollower.h"
#include "lumora/math/Plane3d.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

class FxInstance;
namespace lumora::scene {
class CSceneManager;
class ISceneNode;
} // namespace lumora::scene

// Lets a node float under the player's finger at a fixed distance before the camera, with an effect
// while dragging; the node leaves the scene when the finger lifts. Never consumes a record.
class TouchFollowController : public InputReceiver, public TouchFollower {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    // Before the menus (-2.0), the HUD (-1.1) and the gameplay state (0.0).
    static constexpr float kInputPriority = -3.0f;
    // The gesture value of a touch began that does not start a drag.
    static constexpr int32_t kIgnoredGesture = 4;

    explicit TouchFollowController(lumora::scene::CSceneManager* scene);
    ~TouchFollowController() override;
    TouchFollowController(const TouchFollowController&) = delete;
    TouchFollowController& operator=(const TouchFollowController&) = delete;

    // The node that follows, the effect spawned while dragging (empty: none) and the plane's distance.
    void Configure(const NodePtr& node, const std::string& fxName, float distance) override;
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    // Back to idle: the configured node leaves the scene, the constants' distance and effect return.
    void Reset() override;

    float GetInputPriority() const override { return kInputPriority; }
    int32_t OnInput(twf::CoreEvent* record) override;

    const NodePtr& GetNode() const { return node_; }
    const NodePtr& GetDefaultNode() const { return defaultNode_; }
    const lumora::core::plane3df& GetDragPlane() const { return dragPlane_; }
    const boost::intrusive_ptr<FxInstance>& GetFx() const { return fx_; }
    float GetDistance() const { return distance_; }
    const std::string& GetFxName() const { return fxName_; }
    bool IsEnabled() const { return enabled_; }

private:
    void BeginDrag(int16_t x, int16_t y);
    // The node to the point of the drag plane under the screen point.
    void MoveTo(int16_t x, int16_t y);
    // The node out of the scene, the effect stopped and dropped; nothing while disabled.
    void Lift();

    NodePtr defaultNode_;
    NodePtr node_;
    float distance_;
    boost::intrusive_ptr<lumora::scene::CSceneManager> scene_;
    lumora::core::plane3df dragPlane_;
    std::string fxName_;
    bool enabled_ = true;
    boost::intrusive_ptr<FxInstance> fx_;
};
