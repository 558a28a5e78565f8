/*
 * Turns rewards into pickups that hop out into the scene, and credits them when they are
 * collected. A reward waits in queue_, gets its node in Update and moves to live_, passes through
 * Collect into collected_ while it rises or flies, and ends in detached_, from which Update
 * removes the node. Experience with a target is credited when its flight arrives, other rewards at
 * the moment of collection. Touches, age and CollectAll lead to collection, and Update does
 * nothing while the world is paused.
 */
#include "game/economy/PickupObjectManager.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimatorRegistry.h"
#include "engine/anim/HopAnimator.h"
#include "engine/anim/RiseAndHideAnimator.h"
#include "engine/camera/CameraEvent.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/NodeUserPointer.h"
#include "engine/ui/UiFlags.h"
#include "game/data/CharacterInstance.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/WorldEffects.h"
#include "game/economy/FlyToAnimator.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterProps.h"
#include "game/monsters/MonsterScene.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "twf/app/App.h"
#include "twf/log/Log.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using lumora::core::vector3df;
using lumora::scene::ISceneNode;

constexpr int32_t kReceiverPriority = 200;
constexpr float kMillimetres = 1000.0f;
constexpr int kSignDraws = 100;
constexpr int kNegativeSignBelow = 50;
constexpr int kWholeDegrees = 360;
constexpr char kZoomChanged[] = "zoomChanged";

float constantFloat(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetFloat();
}

// The absolute position of a target's node, or the fallback without one.
vector3df targetPosition(const PickupObjectManager::Target& target, const vector3df& fallback) {
    return target && target->GetSceneNodeRef() ? target->GetPosition() : fallback;
}

vector3df raised(const vector3df& position) {
    return position + vector3df(0.0f, constantFloat(ConstantId::RewardTextHeight), 0.0f);
}

ISceneNode* meshOf(ISceneNode& root) {
    return root.getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MESH).get();
}

// A game animator holds its node: taken off, the two no longer keep each other alive.
void dropAnimators(ISceneNode& node) {
    // The registry goes first, because the node's own list is what names the animators to take out
    // of it. The cast requires the animators on the node to be GameAnimators.
    for (const auto& animator : node.getAnimators())
        AnimatorRegistry::GetInstance().Remove(static_cast<GameAnimator*>(animator.get()));
    node.removeAnimators();
}

} // namespace

// The end of an experience pickup's flight, told to the manager.
class PickupObjectManager::ArrivalCallback : public NodeCallback {
public:
    // The manager must outlive the flight; its destructor therefore takes the flight animators
    // off.
    explicit ArrivalCallback(PickupObjectManager& manager) : manager_(manager) {}
    void OnArrived(const NodePtr& node) override { manager_.OnPickupArrived(node); }

private:
    PickupObjectManager& manager_;
};

PickupObjectManager::PickupObjectManager(lumora::scene::CSceneManager* scene, WorldEffects* effects)
    : scene_(scene), effects_(effects) {
    loader_ = [](const std::string& path) -> NodePtr {
        GameServices* game = GameServices::Get();
        if (!game) return nullptr;
        return LoadColladaScenePlain(game->GetSceneLoader(), path.c_str());
    };
    random_ = [] { return std::rand(); };
    picker_ = [this](int16_t x, int16_t y, int32_t mask) -> NodePtr {
        auto* collider = scene_ ? scene_->getSceneCollisionManager() : nullptr;
        return collider ? collider->pickNodeAtScreenPosition({x, y}, mask, true) : nullptr;
    };
    if (twf::App* app = twf::App::getInstance())
        app->getEventManager().addEventReceiver(this, kReceiverPriority, {});
}

PickupObjectManager::~PickupObjectManager() {
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().removeEventReceiver(this);
    // Pickups still hopping, rising or flying would otherwise outlive the state with their animators.
    for (const std::list<LivePickup>* pickups : {&live_, &collected_})
        for (const LivePickup& pickup : *pickups)
            dropAnimators(*pickup.node);
}

bool PickupObjectManager::IsWorldPaused() const {
    GameServices* game = GameServices::Get();
    return game && game->GetCharacterUpdater().IsPaused();
}

void PickupObjectManager::SpawnAtTarget(const Target& target, const RewardPtr& reward) {
    const vector3df origin = targetPosition(target, vector3df());
    vector3df away;
    if (auto* camera = scene_ ? scene_->getActiveCamera() : nullptr) {
        const vector3df eye = camera->getAbsolutePosition();
        away = vector3df(eye.X - origin.X, 0.0f, eye.Z - origin.Z);
        const float length = std::sqrt(away.X * away.X + away.Z * away.Z);
        // A camera straight above gives length 0; the vector then stays zero and Spawn mirrors
        // nothing. A camera 3 units off in X and 4 in Z gives (0.6, 0, 0.8).
        if (length > 0.0f) away = away * (1.0f / length);
    }
    Spawn(origin, reward, target, &away);
}

void PickupObjectManager::SpawnAtPoint(const vector3df& point, const RewardPtr& reward,
                                       const Target& target) {
    Spawn(point, reward, target, nullptr);
}

// The first pickup carries the remainder of the split; each further one is a clone with a share and
// its own release sound.
void PickupObjectManager::Spawn(const vector3df& origin, const RewardPtr& reward, const Target& target,
                                const vector3df* awayFrom) {
    if (!reward) return;
    const uint32_t count = reward->GetPickupCount();
    const uint32_t total = reward->GetAmount();
    // GetPickupCount must be at least 1. An amount of 10 in 3 pickups gives shares of 3 and a
    // first pickup of 10 - 3 * 2 = 4, so the sum is kept. The caller's own reward object is
    // changed by this.
    const uint32_t share = total / count;
    reward->SetAmount(total - share * (count - 1));
    const auto land = [&] {
        vector3df point = Scatter(origin);
        if (awayFrom) {
            const vector3df offset = point - origin;
            // A landing point on the camera's side is mirrored to the far side at the same
            // distance: with the camera along (0, 0, 1), an offset of (2, 0, 2) has a towards of 2
            // and becomes (2, 0, -2).
            const float towards = offset.X * awayFrom->X + offset.Z * awayFrom->Z;
            if (towards > 0.0f) point = point - *awayFrom * (2.0f * towards);
        }
        return point;
    };
    queue_.push_back(SpawnRecord{origin, land(), reward, target});
    for (uint32_t i = 1; i < count; ++i) {
        RewardPtr clone = reward->Clone();
        clone->SetAmount(share);
        queue_.push_back(SpawnRecord{origin, land(), clone, target});
        core::audio::AudioEvent(kRewardReleasedSound).PostAt(origin.X, origin.Y, origin.Z);
    }
}

// A point on one of the four diagonals around the origin, on the ground.
vector3df PickupObjectManager::Scatter(const vector3df& origin) {
    const float nearest = constantFloat(ConstantId::ScatterDistanceMin);
    const float range = (constantFloat(ConstantId::ScatterDistanceMax) - nearest) * kMillimetres;
    // Distances are drawn in thousandths: between 1 and 2.5 there are 1500 steps, and a draw of
    // 250 gives 1.25. Where the maximum is not above the minimum, or the range does not fit an
    // int, steps is 0 and the minimum is used, which also avoids a remainder by 0.
    const int steps = range >= 1.0f && range < float(INT32_MAX) ? int(range) : 0;
    const float distance = nearest + (steps > 0 ? float(random_() % steps) / kMillimetres : 0.0f);
    // Draws from 0 to 49 give the negative side, 50 to 99 the positive one. The distance is
    // applied to X and Z alike, so the point lies about 1.41 times as far away.
    const float signX = random_() % kSignDraws < kNegativeSignBelow ? -1.0f : 1.0f;
    const float signZ = random_() % kSignDraws < kNegativeSignBelow ? -1.0f : 1.0f;
    return vector3df(origin.X + signX * distance, 0.0f, origin.Z + signZ * distance);
}

void PickupObjectManager::Update(float seconds) {
    if (IsWorldPaused()) return;
    if (!queue_.empty()) {
        // Copied, because pop_front destroys the entry. One pickup per call spreads a large reward
        // over several frames.
        const SpawnRecord record = queue_.front();
        queue_.pop_front();
        CreatePickup(record);
    }
    // A collected pickup is finished once its node is hidden. The erase makes the iterator
    // invalid, so the loop stops there and further ones wait for the next call.
    for (auto it = collected_.begin(); it != collected_.end(); ++it)
        if (!it->node->isEffectivelyVisible()) {
            detached_.push_back(it->node);
            collected_.erase(it);
            break;
        }
    // Removed nodes are let go at once: a long session collects thousands of pickups.
    for (const NodePtr& node : detached_) {
        // OnPickupArrived is called at the end of a flight and just lists its node; the flight's
        // animator is taken off here, outside its own callback.
        dropAnimators(*node);
        node->remove();
    }
    detached_.clear();
    for (LivePickup& pickup : live_)
        pickup.age += seconds;
    if (!IsAutoRewardCollectionAllowed()) return;
    const float oldest = constantFloat(ConstantId::PickupAutoCollectAge);
    for (const LivePickup& pickup : live_)
        if (pickup.age > oldest) {
            // Collect moves the entry out of live_, so the loop must end here; others past the age
            // follow one per call.
            Collect(pickup.node.get());
            break;
        }
}

void PickupObjectManager::CreatePickup(const SpawnRecord& record) {
    const std::string model = record.reward->GetPickupModel();
    NodePtr root = loader_ ? loader_(model) : nullptr;
    if (!root) {
        // Without its model the pickup cannot be touched, but it still ages and collects itself.
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Pickup model %s not loaded\n",
                  model.c_str());
        root = new lumora::scene::CEmptySceneNode(0);
    }
    ISceneNode* mesh = meshOf(*root);
    if (mesh) mesh->setID(record.reward->GetModelParameter());
    root->setPosition(record.origin);
    const float angle = float(random_() % kWholeDegrees); // whole radians, as the pickups always turned
    // A turn around the Y axis: a draw of 2 gives a half angle of 1, so the quaternion is about
    // (0, 0.84, 0, 0.54).
    root->setRotation(lumora::core::quaternion(0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)));
    root->setScale(vector3df(scale_, scale_, scale_));
    root->addAnimator(GAME_NEW HopAnimator(record.origin, record.landing));
    if (mesh) {
        // Picking returns the mesh, while live_ is searched by root node; the user data leads from
        // one to the other.
        boost::intrusive_ptr<NodeUserPointer> link(GAME_NEW NodeUserPointer());
        link->SetPointer(root.get());
        mesh->setUserData(link);
    }
    if (scene_ && scene_->getRootSceneNode()) scene_->getRootSceneNode()->addChild(root);
    live_.push_back(LivePickup{root, record.reward, 0.0f, record.target});
}

void PickupObjectManager::TryCollect(const NodePtr& mesh) {
    if (!mesh || IsWorldPaused()) return;
    auto* link = dynamic_cast<NodeUserPointer*>(mesh->getUserData());
    // Collect compares this pointer with the live nodes before anything else, so a second touch on
    // a collected pickup finds no entry and has no effect.
    if (link) Collect(static_cast<ISceneNode*>(link->GetPointer()));
}

void PickupObjectManager::Credit(const LivePickup& pickup) const {
    pickup.reward->Apply(pickup.target, raised(pickup.node->getAbsolutePosition()));
}

lumora::core::vector3df PickupObjectManager::FlightDestination(CharacterInstance& target) {
    auto* monster = dynamic_cast<MonsterInstance*>(&target);
    MonsterProps* props = MonsterScene::Current().props;
    if (monster && props && int32_t(monster->GetEvolutionLevel()) < MonsterTemplate::ADULT_1)
        if (const auto prop = props->FindProp(monster)) {
            // For a monster below ADULT_1 the flight ends at its prop, if one is found. The
            // transformation is updated first so that the absolute position is current.
            prop->updateAbsoluteTransformation();
            return prop->getAbsolutePosition();
        }
    return target.GetPosition();
}

void PickupObjectManager::Collect(ISceneNode* node) {
    auto found = live_.end();
    for (auto it = live_.begin(); it != live_.end(); ++it)
        if (it->node.get() == node) found = it;
    if (found == live_.end()) return;
    const LivePickup& pickup = *found;
    const bool experience = pickup.reward->GetKind() == RewardKind::Experience;
    // Experience normally waits for OnPickupArrived; any other reward is credited at once, before
    // its node starts to rise.
    if (!experience) Credit(pickup);
    dropAnimators(*pickup.node);
    if (experience && pickup.target && pickup.target->GetSceneNodeRef()) {
        pickup.node->addAnimator(GAME_NEW FlyToAnimator(pickup.node->getAbsolutePosition(),
                                                        FlightDestination(*pickup.target),
                                                        std::make_shared<ArrivalCallback>(*this), effects_));
    } else {
        if (experience) Credit(pickup); // nowhere to fly: the reward itself reports the missing monster
        pickup.node->addAnimator(GAME_NEW RiseAndHideAnimator());
    }
    // With ID 0 the mesh fails the mask test in OnInput, so a rising or flying pickup no longer
    // takes touches.
    if (ISceneNode* mesh = meshOf(*pickup.node)) mesh->setID(0);
    const std::string fx = ConstantsTable::GetInstance().Get(ConstantId::PickupCollectFx).GetString();
    if (effects_ && !fx.empty()) effects_->SpawnAtNode(fx, pickup.node);
    const bool flying = experience && pickup.target && pickup.target->GetSceneNodeRef();
    // splice moves the list entry without copying it, so the reference to the pickup stays valid.
    // The entry lands at the back, where the next lines look for it.
    collected_.splice(collected_.end(), live_, found);
    if (experience && !flying) {
        detached_.push_back(collected_.back().node);
        collected_.pop_back();
    }
    if (live_.empty()) RequirementEvent(kNoPickupsLeftRequirement).Send();
}

void PickupObjectManager::OnPickupArrived(const NodePtr& node) {
    for (auto it = collected_.begin(); it != collected_.end(); ++it)
        if (it->node == node) {
            Credit(*it);
            detached_.push_back(it->node);
            collected_.erase(it);
            return;
        }
}

void PickupObjectManager::CollectAll() {
    // Ends because Collect takes the front entry out of live_. It must run before the next loop,
    // which credits the experience that this one has just sent flying.
    while (!live_.empty())
        Collect(live_.front().node.get());
    // Experience still in flight would only be credited on arrival, after the save: it is credited
    // now, and its arrival finds nothing left to credit.
    for (auto it = collected_.begin(); it != collected_.end();) {
        // Other kinds in collected_ were credited when they were collected; crediting them here
        // would pay twice.
        if (it->reward->GetKind() != RewardKind::Experience) {
            ++it;
            continue;
        }
        Credit(*it);
        detached_.push_back(it->node);
        it = collected_.erase(it);
    }
    while (!queue_.empty()) {
        const SpawnRecord record = queue_.front();
        queue_.pop_front();
        // Queued rewards have no node yet and are applied directly, at the target's position or,
        // without one, at their origin.
        record.reward->Apply(record.target, targetPosition(record.target, record.origin));
    }
}

int32_t PickupObjectManager::OnInput(twf::CoreEvent* record) {
    if (!record) return 0;
    if (record->type == twf::IET_TOUCHPAD_ENDED) {
        GameServices* game = GameServices::Get();
        if (GestureManager* gestures = game ? game->GetGestureManager() : nullptr) gestures->PopInputLayer();
        return 1;
    }
    if (record->type != twf::IET_TOUCHPAD_MOVED) return 0;
    const auto& touch = *static_cast<const TouchGesture*>(record);
    if (!touch.dragging) return 0;
    const NodePtr hit = picker_ ? picker_(touch.x, touch.y, kPickMask) : nullptr;
    if (!hit || (hit->getID() & kPickMask) == 0) return 0;
    TryCollect(hit);
    return 1;
}

bool PickupObjectManager::onEvent(twf::CoreEvent& event) {
    if (event.type != core::camera::CameraEvent::GetType()) return false;
    const auto& camera = static_cast<const core::camera::CameraEvent&>(event);
    if (!camera.GetName() || std::strcmp(camera.GetName(), kZoomChanged) != 0) return false;
    const uint32_t bits = camera.GetValue();
    // The event carries the bits of a float in an unsigned integer: 0x3F800000 is a scale of 1.0.
    // An ordinary cast would convert the number instead of its bits. scale_ is kept for pickups
    // created later.
    std::memcpy(&scale_, &bits, sizeof(scale_));
    for (const LivePickup& pickup : live_)
        pickup.node->setScale(vector3df(scale_, scale_, scale_));
    return false;
}
