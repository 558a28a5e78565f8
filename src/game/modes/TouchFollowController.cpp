/*
 * Keeps a scene node at the point where the finger's screen ray meets a plane facing the camera. A
 * touch that begins hangs the node under the scene root and spawns the effect on it, moves shift
 * it, and the end detaches it and finishes the effect. The plane is rebuilt at each move from the
 * active camera, so the node keeps its distance when the camera travels during a drag.
 */
#include "game/modes/TouchFollowController.h"

#include "core/constants/ConstantsTable.h"
#include "core/input/TouchGesture.h"
#include "core/services/GameServices.h"
#include "game/data/FxInstance.h"
#include "game/data/WorldEffects.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneManager.h"

namespace {

// The node under the finger carries no pick bit: with every bit set it was picked as a pickup, so a
// touch that began where the last one lifted (where the node still stood) missed what lay below.
constexpr int32_t kDefaultNodeId = 0;

} // namespace

// defaultNode_ is declared before node_, so it is already built when node_ copies it; keep that
// order in the class.
TouchFollowController::TouchFollowController(lumora::scene::CSceneManager* scene)
    : defaultNode_(new lumora::scene::CEmptySceneNode(kDefaultNodeId)), node_(defaultNode_),
      distance_(ConstantFloat(ConstantId::DragPlaneDistance)), scene_(scene),
      fxName_(ConstantsTable::GetInstance().Get(ConstantId::DragFx).GetString()) {}

TouchFollowController::~TouchFollowController() = default;

// Only stores the values: the distance counts from the next move, the node's place in the scene
// and the effect from the next touch that begins. A null node makes following idle.
void TouchFollowController::Configure(const NodePtr& node, const std::string& fxName, float distance) {
    node_ = node;
    fxName_ = fxName;
    distance_ = distance;
}

void TouchFollowController::Reset() {
    fxName_ = ConstantsTable::GetInstance().Get(ConstantId::DragFx).GetString();
    if (node_ != defaultNode_) {
        if (node_) node_->remove();
        node_ = defaultNode_;
    }
    distance_ = ConstantFloat(ConstantId::DragPlaneDistance);
    enabled_ = true;
}

int32_t TouchFollowController::OnInput(twf::CoreEvent* record) {
    if (!record) return 0;
    const auto* touch = static_cast<const TouchGesture*>(record);
    switch (record->type) {
    case twf::IET_TOUCHPAD_BEGAN:
        if (touch->kind != kIgnoredGesture) BeginDrag(touch->x, touch->y);
        break;
    case twf::IET_TOUCHPAD_MOVED:
        MoveTo(touch->x, touch->y);
        break;
    case twf::IET_TOUCHPAD_ENDED:
        Lift();
        break;
    default:
        break;
    }
    return 0;
}

void TouchFollowController::Lift() {
    if (!node_ || !enabled_) return;
    node_->remove();
    if (fx_) {
        fx_->Finish();
        fx_.reset();
    }
}

// Lifts first, in case the previous drag's end never arrived. The node is moved under the finger
// before the effect spawns, so the effect does not start at the old place.
void TouchFollowController::BeginDrag(int16_t x, int16_t y) {
    Lift();
    MoveTo(x, y);
    lumora::scene::ISceneNode* root = scene_ ? scene_->getRootSceneNode() : nullptr;
    if (node_ && root) {
        // The world transform is read before the change of parent and written back after it, so
        // the node does not jump.
        const lumora::core::matrix4 absolute = node_->getAbsoluteTransformation();
        root->addChild(node_);
        node_->setAbsoluteTransformation(absolute);
        node_->refreshAbsolutePosition(true);
    }
    GameServices* game = GameServices::Get();
    if (node_ && !fxName_.empty() && game) fx_ = game->GetEffects().SpawnAtNode(fxName_, node_);
    MoveTo(x, y);
}

void TouchFollowController::MoveTo(int16_t x, int16_t y) {
    lumora::scene::CCameraSceneNode* camera = scene_ ? scene_->getActiveCamera() : nullptr;
    lumora::scene::CSceneCollider* collider = scene_ ? scene_->getSceneCollisionManager() : nullptr;
    if (!camera || !collider || !node_) return;
    const lumora::core::vector3df eye = camera->getAbsolutePosition();
    // The normal points from the target back to the eye, so the plane lies at eye - normal *
    // distance. With the eye at the origin, the target at (0, 0, 10) and distance 5, the normal is
    // (0, 0, -1) and D is 5; a ray straight ahead has facing -1 and along 5, which puts the node
    // at (0, 0, 5).
    lumora::core::vector3df normal = eye - camera->getTarget();
    // An eye that sits on its target leaves a zero normal; facing is then 0 and the node stays
    // where it was.
    if (normal.getLength() != 0.0f) normal.normalize();
    dragPlane_ = lumora::core::plane3df(normal, -normal.dotProduct(eye - normal * distance_));
    const lumora::core::line3df ray = collider->getScreenRay({x, y}, camera);
    lumora::core::vector3df direction = ray.getVector();
    if (direction.getLength() == 0.0f) return;
    direction.normalize();
    const float facing = normal.dotProduct(direction);
    // A ray along the plane never meets it: the node stays.
    if (facing == 0.0f) return;
    const float along = -(dragPlane_.D + normal.dotProduct(ray.start)) / facing;
    node_->setPosition(ray.start + direction * along);
}
