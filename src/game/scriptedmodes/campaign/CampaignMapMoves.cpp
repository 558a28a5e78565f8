// The map machine's camera moves, clips, pin travel and effects.
#include "game/scriptedmodes/campaign/CampaignStateMachine.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/anim/MoveToAnimator.h"
#include "engine/camera/ZoomCamera.h"
#include "game/data/FxInstance.h"
#include "game/data/WorldEffects.h"
#include "game/economy/CampaignMissions.h"
#include "game/scriptedmodes/campaign/CampaignMapHud.h"
#include "game/scriptedmodes/campaign/CampaignMapView.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ITimelineController.h"
#include "lumora/scene/SceneManager.h"
#include "twf/log/Log.h"

namespace {

using lumora::core::vector3df;

// The camera target starts at rest, speeds up and brakes at the same rate.
constexpr float kCameraStartSpeed = 0.0f;
// At these rates the top speed takes 2 seconds and 100 units to reach, and as much again to brake
// from, so a move shorter than 200 units peaks below it.
constexpr float kCameraTopSpeed = 100.0f;
constexpr float kCameraAcceleration = 50.0f;
constexpr float kCameraBraking = -50.0f;
// Used as both start and top speed with no acceleration, so the effect travels evenly: 11 units
// take 2 seconds.
constexpr float kPathFxSpeed = 5.5f;
// Added to the node's Y: over a node at height 10 the mission marker stands at 13, the dummy's at
// 11.
constexpr float kMarkerHeight = 3.0f;
constexpr float kDummyMarkerHeight = 1.0f;
constexpr float kMillisecondsPerSecond = 1000.0f;
// Length of names such as MAP02. It has to match the keys in ShowMapAt and the archipelago nodes'
// names in the map scene.
constexpr size_t kArchipelagoPrefix = 5;

std::string MapText(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetString();
}

// The raw pointer owns nothing; the animator has to stay alive while it is used.
lumora::scene::ITimelineController*
MoveTimelineOf(const boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator>& animator) {
    return animator ? animator->getTimelineController().get() : nullptr;
}

// Looked up on each call and null when no game is running, so callers check it.
lumora::scene::CSceneManager* Scene() {
    GameServices* game = GameServices::Get();
    return game ? game->GetSceneManager() : nullptr;
}

void LogSkipped(const char* what, const std::string& name) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Warning, "Campaign map: no %s \"%s\"\n", what,
              name.c_str());
}

// The clip of the name selected without a loop; false when the timeline lacks it.
bool SelectClip(lumora::scene::ITimelineController* timeline, const std::string& clip) {
    // A negative result means that the timeline has no clip of that name.
    if (!timeline || timeline->setCurrentClipByName(clip.c_str()) < 0) return false;
    timeline->setLooping(false);
    return true;
}

void PlayClip(lumora::scene::ITimelineController* timeline, const std::string& clip) {
    if (!SelectClip(timeline, clip)) return;
    // ShowPathAt and ShowMapAt can leave the speed at 0, so it has to be set again for the clip to
    // run.
    timeline->setSpeed(1.0f);
}

} // namespace

// Calls a member of the machine once a move has arrived, unless the machine is gone by then.
class CampaignStateMachine::Arrival : public NodeCallback {
public:
    using Method = void (CampaignStateMachine::*)();
    Arrival(std::weak_ptr<CampaignStateMachine*> machine, Method method)
        : machine_(std::move(machine)), method_(method) {}
    void OnArrived(const NodePtr&) override {
        // The lock is on the cell that holds the machine's address, not on the machine. An
        // animator can outlive the machine; the lock then fails and the call is dropped.
        if (const std::shared_ptr<CampaignStateMachine*> machine = machine_.lock()) ((*machine)->*method_)();
    }

private:
    std::weak_ptr<CampaignStateMachine*> machine_;
    Method method_;
};

std::shared_ptr<CampaignStateMachine::Arrival>
CampaignStateMachine::ArrivalCall(void (CampaignStateMachine::*method)()) {
    // Takes the weak handle from self, so a pending move does not keep the machine's cell alive.
    return std::make_shared<Arrival>(self, method);
}

// Searches the map scene only. An empty name, a missing scene and an unknown name all give null
// and a warning.
CampaignStateMachine::NodePtr CampaignStateMachine::FindNode(const std::string& name) const {
    NodePtr node = mapScene && !name.empty() ? mapScene->getSceneNodeFromName(name.c_str()) : NodePtr();
    if (!node) LogSkipped("map node", name);
    return node;
}

// A null mission gives null without a warning.
CampaignStateMachine::NodePtr CampaignStateMachine::NodeOf(const MissionPtr& mission) const {
    return mission ? FindNode(mission->nodeId) : NodePtr();
}

// On failure the argument is left null and the caller is expected to stop.
bool CampaignStateMachine::FindSelected(MissionPtr& mission) const {
    mission = campaign.GetSelectedMission();
    if (!mission) LogSkipped("selected mission", std::string());
    return mission != nullptr;
}

// The mode updates the camera before the machine, so a target moved by the machine would otherwise
// be followed only in the next frame. The step of 0 lets the camera catch up without time passing.
void CampaignStateMachine::FollowTargetAtOnce() {
    lumora::scene::CSceneManager* scene = Scene();
    if (auto* camera = scene ? dynamic_cast<ZoomCamera*>(scene->getActiveCamera()) : nullptr)
        camera->Update(0);
    else
        LogSkipped("camera", "active");
}

void CampaignStateMachine::CenterCameraBetweenNewAndLastMissions() {
    const NodePtr current = NodeOf(currentMission);
    const NodePtr last = NodeOf(lastMission);
    if (!current || !last || !cameraTarget) return;
    // The midpoint: missions at (0, 0, 0) and (10, 0, 4) put the target at (5, 0, 2).
    cameraTarget->setPosition((current->getAbsolutePosition() + last->getAbsolutePosition()) * 0.5f);
    FollowTargetAtOnce();
}

void CampaignStateMachine::CenterCameraOnLastMission() {
    const NodePtr last = NodeOf(lastMission);
    if (!last || !cameraTarget) return;
    cameraTarget->setPosition(last->getAbsolutePosition());
    FollowTargetAtOnce();
}

void CampaignStateMachine::MoveCameraTo(const std::string& nodeName) {
    const NodePtr node = FindNode(nodeName);
    if (!node || !cameraTarget) return;
    // Drops a move still under way, so that the old and the new animator do not both set the
    // position.
    cameraTarget->removeAnimators();
    cameraTarget->addAnimator(GAME_NEW MoveToAnimator(
        cameraTarget->getPosition(), node->getAbsolutePosition(), kCameraStartSpeed, kCameraTopSpeed,
        kCameraAcceleration, kCameraBraking, ArrivalCall(&CampaignStateMachine::OnCameraAnimationEnded)));
    PlaySoundEvent("EVT_BATTLE_MAPMOVE");
}

void CampaignStateMachine::OnCameraAnimationEnded() {
    // The pin's arrival sends the same event name; the second string tells them apart.
    SendEvent("AnimationEvent", "CameraAnimationEnded");
}

void CampaignStateMachine::MoveCameraToSelectedMission(bool instant) {
    MissionPtr selected;
    if (!FindSelected(selected)) return;
    if (instant) {
        const NodePtr node = NodeOf(selected);
        if (node && cameraTarget) {
            cameraTarget->setPosition(node->getAbsolutePosition());
            FollowTargetAtOnce();
        }
    }
    // Runs in both cases. After an instant jump the move starts at the mission's own position, and
    // OnCameraAnimationEnded is still its arrival call.
    MoveCameraTo(selected->nodeId);
}

void CampaignStateMachine::MoveCameraToUnlockedArchipelago() {
    MissionPtr selected;
    // A mission node MAP02_05 gives MAP02, which must itself be the name of a node in the map
    // scene; otherwise the search logs it and the camera stays.
    if (FindSelected(selected)) MoveCameraTo(selected->nodeId.substr(0, kArchipelagoPrefix));
}

void CampaignStateMachine::ShowSelectedMissionDialog() {
    MissionPtr selected;
    if (!FindSelected(selected)) return;
    ShowCombatSummary();
    // The earlier effect is stopped while selectionFx still refers to it; the assignment below
    // replaces that handle.
    StopSelectionFx();
    const NodePtr node = NodeOf(selected);
    if (WorldEffects* effects = RunningGameEffects(); effects && node)
        selectionFx = effects->SpawnAtNode(MapText(ConstantId::MapSelectionFx), node);
    PlaySoundEvent("EVT_BATTLE_MAPINFO_ON");
}

void CampaignStateMachine::PlayCurrentMissionMarkerAnimation() {
    MissionPtr selected;
    // The selected mission decides whether the effect is shown, but it appears on the current
    // mission's node.
    if (!FindSelected(selected) || selected->isEncounter) return;
    const NodePtr node = NodeOf(currentMission);
    if (WorldEffects* effects = RunningGameEffects(); effects && node)
        effects->SpawnAtNode(MapText(ConstantId::CurrentMissionFx), node);
}

void CampaignStateMachine::PlayNewPathAnimation() {
    // The paths' clips are named after the mission nodes. If the clip is missing nothing moves,
    // but the sound still plays.
    PlayClip(MoveTimelineOf(pathsAnimator), GetCurrentSpot());
    PlaySoundEvent("EVT_BATTLE_MAP_NEW");
}

void CampaignStateMachine::PlayArchipelagoAnimation() {
    PlayClip(MoveTimelineOf(mapAnimator), GetCurrentSpot());
    core::audio::AudioEvent("EVT_ISLANDS_POPUP").Post();
}

void CampaignStateMachine::PlayNewPathFx() {
    const NodePtr current = FindNode(GetCurrentSpot());
    const NodePtr last = FindNode(GetLastSpot());
    lumora::scene::CSceneManager* scene = Scene();
    // With one revealed spot both names are the same, so there is no stretch to travel and the
    // method ends here.
    if (!current || !last || current == last || !scene || !scene->getRootSceneNode()) return;
    // Clears the previous run's effect before pathFxNode is given a new node.
    DropPathFx();
    pathFxNode = new lumora::scene::CEmptySceneNode(0);
    pathFxNode->setPosition(last->getAbsolutePosition());
    // The effect hangs on an empty node, so moving that node carries it from the last spot to the
    // current one.
    if (WorldEffects* effects = RunningGameEffects())
        effects->SpawnAtNode(MapText(ConstantId::MapPathFx), pathFxNode);
    scene->getRootSceneNode()->addChild(pathFxNode);
    pathFxNode->addAnimator(GAME_NEW MoveToAnimator(
        last->getAbsolutePosition(), current->getAbsolutePosition(), kPathFxSpeed, kPathFxSpeed, 0.0f, 0.0f,
        ArrivalCall(&CampaignStateMachine::OnPathFxArrived)));
}

void CampaignStateMachine::OnPathFxArrived() {
    // Sets a flag and no more, because the call comes from the animator that is moving pathFxNode.
    pathFxArrived = true;
}

void CampaignStateMachine::PlacePin(const NodePtr& node) {
    if (!node || !pinScene) return;
    pinScene->setPosition(node->getAbsolutePosition());
    lumora::scene::ITimelineController* timeline = MoveTimelineOf(pinAnimator);
    if (!SelectClip(timeline, MapText(ConstantId::PinPlacedClip))) return;
    // Jumps to the clip's end, so the pin stands as already placed instead of playing the clip.
    timeline->setTime(timeline->getCurrentClipEnd());
}

void CampaignStateMachine::SetPinOnLastMission() {
    PlacePin(NodeOf(lastMission));
}

void CampaignStateMachine::SetPinOnCurrentMission() {
    // An encounter does not take the pin; it stays where it was.
    if (currentMission && !currentMission->isEncounter) PlacePin(NodeOf(currentMission));
}

void CampaignStateMachine::MovePinToNewMission() {
    const NodePtr current = NodeOf(currentMission);
    const NodePtr last = NodeOf(lastMission);
    // Without two different nodes the pin does not move and no arrival is reported.
    if (!current || !last || current == last || !pinScene) return;
    pinScene->setPosition(last->getAbsolutePosition());
    lumora::scene::ITimelineController* timeline = MoveTimelineOf(pinAnimator);
    // Selected before its duration is read below, since the duration is that of the timeline's
    // current clip.
    SelectClip(timeline, MapText(ConstantId::PinPlacedClip));
    const float distance = (current->getPosition() - last->getPosition()).getLength();
    // A missing timeline counts as a length of 0 and takes the branch below.
    const float lengthMs = timeline ? timeline->getCurrentClipDuration() : 0.0f;
    const auto arrival = ArrivalCall(&CampaignStateMachine::OnPinAnimationEnded);
    // A clip without length puts the pin there at once.
    if (lengthMs <= 0.0f) {
        pinScene->setPosition(current->getAbsolutePosition());
        // Called directly so that the event, the landing clip, the sound and the requirement
        // follow just as after a real move.
        arrival->OnArrived(pinScene);
        return;
    }
    // Derived from the clip's length so the travel matches it: a distance of 30 with a clip of
    // 1500 ms gives 30 / 1.5 = 20 units per second.
    const float speed = distance / (lengthMs / kMillisecondsPerSecond);
    pinScene->addAnimator(GAME_NEW MoveToAnimator(pinScene->getPosition(), current->getAbsolutePosition(),
                                                  speed, speed, 0.0f, 0.0f, arrival));
    PlaySoundEvent("EVT_BATTLE_MAP_PINJUMP");
}

// Shared by the animated move and the instant one, so whatever must follow a landing belongs here.
void CampaignStateMachine::OnPinAnimationEnded() {
    SendEvent("AnimationEvent", "PinAnimationEnded");
    SelectClip(MoveTimelineOf(pinAnimator), MapText(ConstantId::PinLandClip));
    PlaySoundEvent("EVT_BATTLE_MAP_PINLAND");
    RequirementEvent(kPinLandedRequirement).Send();
}

void CampaignStateMachine::ShowPathAt(const std::string& nodeId) {
    lumora::scene::ITimelineController* timeline = MoveTimelineOf(pathsAnimator);
    if (!SelectClip(timeline, nodeId)) return;
    // With a single mission unlocked there is no path to show yet: the clip is held on its first
    // frame by a speed of 0. Otherwise it stands at its end, with the path complete.
    if (campaign.GetUnlockedCount() == 1) {
        timeline->setTime(timeline->getCurrentClipStart());
        timeline->setSpeed(0.0f);
    } else {
        timeline->setTime(timeline->getCurrentClipEnd());
    }
}

void CampaignStateMachine::ShowMapAt(const std::string& nodeId) {
    lumora::scene::ITimelineController* timeline = MoveTimelineOf(mapAnimator);
    if (!timeline) return;
    // The first mission holds the first archipelago's clip at its start, whatever the node id is.
    if (campaign.GetUnlockedCount() == 1) {
        if (!SelectClip(timeline, MapText(ConstantId::MapArchipelago1Clip))) return;
        timeline->setTime(timeline->getCurrentClipStart());
        timeline->setSpeed(0.0f);
        return;
    }
    static const std::pair<const char*, ConstantId> kArchipelagos[] = {
        {"MAP01", ConstantId::MapArchipelago1Clip},
        {"MAP02", ConstantId::MapArchipelago2Clip},
        {"MAP03", ConstantId::MapArchipelago3Clip},
        {"MAP04", ConstantId::MapArchipelago4Clip},
    };
    // MAP03_02 gives MAP03 and so the third clip. An id that matches no key leaves the clip that
    // was already selected, which is then set to its end.
    const std::string prefix = nodeId.substr(0, kArchipelagoPrefix);
    for (const auto& archipelago : kArchipelagos)
        if (prefix == archipelago.first) SelectClip(timeline, MapText(archipelago.second));
    timeline->setLooping(false);
    timeline->setTime(timeline->getCurrentClipEnd());
}

void CampaignStateMachine::ShowMarkerAt(const NodePtr& node, float height) {
    WorldEffects* effects = RunningGameEffects();
    if (!node || !effects) return;
    // Spawned at a fixed position instead of on the node, so it does not follow the node if that
    // moves.
    markerFx = effects->SpawnAt(MapText(ConstantId::LocateMarkerFx),
                                node->getAbsolutePosition() + vector3df(0.0f, height, 0.0f));
}

void CampaignStateMachine::ShowMarkerOnCurrentMission() {
    MissionPtr selected;
    if (FindSelected(selected)) ShowMarkerAt(NodeOf(selected), kMarkerHeight);
}

void CampaignStateMachine::ShowMarkerOnDummy() {
    // The id comes from the mode and is empty until one is set; FindNode then logs it and no
    // marker appears.
    const NodePtr node = mode ? FindNode(mode->GetDummyId()) : NodePtr();
    if (!node) return;
    ShowMarkerAt(node, kDummyMarkerHeight);
    // Only the target is moved; the camera follows at its next update.
    if (cameraTarget) cameraTarget->setPosition(node->getAbsolutePosition());
}
