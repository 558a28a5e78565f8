/*
 * Puts a medic model into the scene beside a monster, plays its clip and hands the monster's node
 * over to it. Arrive attaches the model and the timeline callbacks; these come back as global
 * events, which OnClipEnded and OnKey filter by node and pass on to the report. The end of the
 * clip only sets a flag, and the next Update detaches the model. The constructor and destructor
 * pair the listener registrations, so the object must not outlive the dispatcher.
 */
#include "game/scriptedmodes/combat/FightMedic.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scriptedmodes/NodeAnimationEvents.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/SceneNodeAnimator.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ITimelineController.h"

namespace {

using lumora::scene::ISceneNode;

lumora::scene::ISceneNodeAnimator* FirstAnimator(const ISceneNode& node) {
    return node.getAnimators().empty() ? nullptr : node.getAnimators().front().get();
}

// Null when the node has no animator, so callers test the result before they touch the clip.
lumora::scene::ITimelineController* TimelineOf(const ISceneNode& node) {
    lumora::scene::ISceneNodeAnimator* animator = FirstAnimator(node);
    return animator ? animator->getTimelineController().get() : nullptr;
}

} // namespace

FightMedic::NodePtr FightMedic::LoadModel() {
    GameServices* game = GameServices::Get();
    const std::string path = ConstantsTable::GetInstance().Get(ConstantId::MedicModel).GetString();
    if (!game || path.empty()) return nullptr;
    return NodePtr(LoadColladaScene(game->GetSceneLoader(), path.c_str()));
}

FightMedic::FightMedic(NodePtr model, NodePtr root, Report report)
    : model_(std::move(model)), root_(std::move(root)), report_(std::move(report)),
      finishedListener_(MakeGameEventDelegate(this, &FightMedic::OnClipEnded)),
      keyListener_(MakeGameEventDelegate(this, &FightMedic::OnKey)) {
    if (model_)
        if (lumora::scene::ITimelineController* timeline = TimelineOf(*model_)) timeline->setTime(0.0f);
    EventDispatcher::GetInstance().AddListener(AnimationClipEndedEvent::Type(), finishedListener_);
    EventDispatcher::GetInstance().AddListener(NodeAnimationKeyEvent::Type(), keyListener_);
}

// The listeners hold this object and the timeline holds the raw model pointer, so both are undone
// before the members go. A model that is still in the scene leaves it here.
FightMedic::~FightMedic() {
    EventDispatcher::GetInstance().RemoveListener(AnimationClipEndedEvent::Type(), finishedListener_);
    EventDispatcher::GetInstance().RemoveListener(NodeAnimationKeyEvent::Type(), keyListener_);
    if (model_) {
        SetCallbacks(false);
        if (root_) root_->removeChild(model_);
    }
}

// Expects a model. The node goes along as the callbacks' user data; with playing false both the
// functions and the pointer are cleared.
void FightMedic::SetCallbacks(bool playing) {
    lumora::scene::ISceneNodeAnimator* animator = FirstAnimator(*model_);
    lumora::scene::ITimelineController* timeline =
        animator ? animator->getTimelineController().get() : nullptr;
    if (!timeline) return;
    void* node = playing ? model_.get() : nullptr;
    timeline->setEndCallback(playing ? OnAnimationClipEnded : nullptr, node);
    // A loaded model's animator hands the keys to its events table as well.
    if (auto* loaded = dynamic_cast<lumora::collada::CSceneNodeAnimator*>(animator))
        loaded->setEventsCallback(playing ? OnNodeAnimationKey : nullptr, node);
    else
        timeline->setEventsCallback(playing ? OnNodeAnimationKey : nullptr, node);
}

void FightMedic::Arrive(MonsterInstance& monster, const std::string& spotName) {
    const NodePtr& monsterNode = monster.GetSceneNodeRef();
    if (!model_ || !root_ || !monsterNode) return;
    const NodePtr spot = root_->getSceneNodeFromName(spotName.c_str());
    // The spot may sit deep in the tree, so its absolute position is taken.
    model_->setPosition(spot ? spot->getAbsolutePosition() : monsterNode->getPosition());
    model_->setRotation(monsterNode->getRotation());
    model_->setVisible(true);
    root_->addChild(model_);
    if (lumora::scene::ITimelineController* timeline = TimelineOf(*model_))
        timeline->setTime(timeline->getCurrentClipStart());
    SetCallbacks(true);
}

FightMedic::NodePtr FightMedic::Carry(MonsterInstance& monster) {
    // A copy of the pointer, not a reference: it keeps the node alive between remove() and
    // addChild().
    const NodePtr monsterNode = monster.GetSceneNodeRef();
    if (!model_ || !monsterNode) return nullptr;
    const std::string carrierName =
        ConstantsTable::GetInstance().Get(ConstantId::MedicCarryNodeName).GetString();
    NodePtr carrier = model_->getSceneNodeFromName(carrierName.c_str());
    // A model without the named node carries the monster itself.
    if (!carrier) carrier = model_;
    monsterNode->remove();
    carrier->addChild(monsterNode);
    // Position and rotation now count from the carrier, so zero and identity put the monster
    // exactly on it.
    monsterNode->setPosition(lumora::core::vector3df(0.0f, 0.0f, 0.0f));
    monsterNode->setRotation(lumora::core::quaternion());
    return carrier;
}

void FightMedic::Update() {
    if (!done_) return;
    if (root_) root_->removeChild(model_);
    done_ = false;
}

void FightMedic::OnClipEnded(AnimationClipEndedEvent* event) {
    // The event reaches every medic's listener; only the one whose own model ended may react.
    if (!model_ || event->node != model_.get()) return;
    report_("Finished");
    SetCallbacks(false);
    done_ = true;
}

void FightMedic::OnKey(NodeAnimationKeyEvent* event) {
    if (model_ && event->node == model_.get()) report_(event->text);
}
