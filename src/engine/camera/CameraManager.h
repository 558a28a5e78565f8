#pragma once

#include "core/input/InputReceiver.h"
#include "engine/camera/CameraServices.h"

#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class BaseCamera;
class ColladaSceneLoader;
class FlyCamera;
class GameCamera;
class TransitionCamera;
class WalkCamera;
class ZoomCamera;

namespace lumora {
namespace scene {
class CCameraSceneNode;
class CSceneManager;
} // namespace scene
} // namespace lumora

// The folder of the camera animation files.
inline constexpr char kCameraAnimationFolder[] = "3D/cameras/";

// The five cameras of a gameplay state: one of them is the active controller, updated every frame and
// given the input; keys 1 to 4 switch between them. Also plays the camera animations of
// "3D/cameras/" and runs the flights of the transition camera.
class CameraManager : public InputReceiver {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    // The close-up view around a followed node: angle in degrees, height, distance, side offset, lift.
    struct OrbitParameters {
        float angleDegrees;
        float height;
        float distance;
        float sideOffset;
        float lift;
    };
    static constexpr size_t kCameraCount = 5;

    // Adds the cameras under the scene's root and makes the game camera active.
    CameraManager(lumora::scene::CSceneManager* sceneManager, const ColladaSceneLoader* sceneLoader,
                  const CameraServices& services = CameraServices::FromGame());
    // Switches input off and takes the cameras and the animation out of the scene, which outlives the
    // manager; the scene draws through the camera it had before the manager again.
    ~CameraManager() override;
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    float GetInputPriority() const override { return 0.0f; }
    // 1 when consumed. With control off nothing is looked at; anything but a key press counts as
    // consumed whatever the active camera did with it.
    int32_t OnInput(twf::CoreEvent* record) override;
    // A key press of 1 to 4 activates the game, zoom, walk or fly camera.
    bool SwitchByKey(const twf::CoreEvent& record);

    // The new camera takes over from the current one, also when it is the same camera.
    void SetActiveController(BaseCamera* camera);
    void ActivateGameCamera();
    // Places the view at once.
    void ActivateZoomCamera();
    // Flies from the scene's current camera to the goal; the active controller stays as it is.
    void StartTransition(const lumora::scene::CCameraSceneNode& goal, float lookAhead, float speed,
                         float easeDistance);
    // Plays the camera of "3D/cameras/<name>"; a file that does not load, or lacks the camera or the
    // animator, starts nothing.
    void PlayCameraAnimation(const std::string& name);
    bool IsInAnimatedSequence() const { return animationPlaying_; }
    bool IsTransitionActive() const { return transitionActive_; }

    void EnableControl() { controlEnabled_ = true; }
    void DisableControl() { controlEnabled_ = false; }

    BaseCamera* GetActiveController() const;
    GameCamera* GetGameCamera() const;
    ZoomCamera* GetZoomCamera() const;
    WalkCamera* GetWalkCamera() const;
    FlyCamera* GetFlyCamera() const;
    TransitionCamera* GetTransitionCamera() const;
    const NodePtr& GetAnimationScene() const { return animationScene_; }

    void SetZoom(float zoom);
    void FollowGameCamera();
    void FollowZoomCamera();
    void OrbitGameCamera(const OrbitParameters& orbit);
    void SetGameCameraTarget(const NodePtr& node);
    void SetZoomCameraTarget(const NodePtr& node);

    void Update(uint64_t milliseconds);

private:
    void UpdateAnimation(uint64_t milliseconds);
    void DropAnimationScene();
    // In the order of creation: fly, game, zoom, walk, transition.
    std::array<BaseCamera*, kCameraCount> Cameras() const;
    // Whether the scene draws through one of the manager's cameras or the animation's.
    bool OwnsSceneCamera() const;

    boost::intrusive_ptr<lumora::scene::CSceneManager> sceneManager_;
    const ColladaSceneLoader* sceneLoader_;
    boost::intrusive_ptr<lumora::scene::CCameraSceneNode> previousSceneCamera_;
    boost::intrusive_ptr<BaseCamera> activeCamera_;
    boost::intrusive_ptr<GameCamera> gameCamera_;
    boost::intrusive_ptr<ZoomCamera> zoomCamera_;
    boost::intrusive_ptr<WalkCamera> walkCamera_;
    boost::intrusive_ptr<FlyCamera> flyCamera_;
    boost::intrusive_ptr<TransitionCamera> transitionCamera_;
    NodePtr animationScene_;
    bool animationPlaying_ = false;
    bool transitionActive_ = false;
    bool controlEnabled_ = true;
};
