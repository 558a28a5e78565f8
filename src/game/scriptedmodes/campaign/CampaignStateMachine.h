#pragma once

#include "core/events/EventDispatcher.h"
#include "game/economy/MissionRecord.h"
#include "game/scripting/FullScreenScriptInput.h"
#include "game/scripting/ModeStateMachine.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class AnimationClipEndedEvent;
class CampaignMissions;
class CampaignMapView;
class FxInstance;

namespace lumora {
namespace scene {
class ISceneNode;
class ISceneNodeAnimator;
class ITimelineController;
} // namespace scene
} // namespace lumora

// The campaign map's script machine: the map mode hands it the visit's scenes, and its script shows
// what changed since the last visit (paths, archipelagos, pin, markers, camera, cutscenes) through the
// machine's functions; taps, selections and the ends of its animations come back as script events.
class CampaignStateMachine : public ModeStateMachine {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    using MissionPtr = boost::shared_ptr<MissionRecord>;

    explicit CampaignStateMachine(CampaignMissions& campaign);
    ~CampaignStateMachine() override;

    // On every entry to the map, before Init: the scenes, their animators and clip ends, and the
    // visit's current and last missions.
    void Setup(CampaignMapView* owner, const NodePtr& map, const NodePtr& paths, const NodePtr& pin,
               const NodePtr& target);
    // On leaving the map: the visit's scenes, effects and cutscene let go; no clip end reaches the
    // script any more.
    void Teardown();
    void OnMissionSelected(bool playSound);
    void StopSelectionFx();

    // What the script asks about the visit.
    bool IsNewMissionUnlocked() const;
    bool HasPathToCurrentMission() const;
    bool IsNewSpotUnlocked() const;
    bool IsNewContinentUnlocked() const;
    bool HasMissionToShow() const;
    bool HasDummyToShow() const;
    void SetPanningEnabled(bool enabled);
    static bool IsScreenClear();

    // The cutscene of the mission completed since the last visit (or of the finished campaign).
    bool CheckCutsceneToShow();
    // The next page, with the full-screen input layer pushed; false when the pages are done.
    bool ShowCutscenePage();
    void HideCutscene();

    // Camera, clips, pin and effects; a mission or spot whose node the map lacks is skipped.
    void CenterCameraBetweenNewAndLastMissions();
    void CenterCameraOnLastMission();
    void MoveCameraToSelectedMission(bool instant);
    void MoveCameraToUnlockedArchipelago();
    void ShowSelectedMissionDialog();
    void PlayCurrentMissionMarkerAnimation();
    void PlayNewPathAnimation();
    void PlayNewPathFx();
    void PlayArchipelagoAnimation();
    void MovePinToNewMission();
    void SetPinOnLastMission();
    void SetPinOnCurrentMission();
    void ShowPathAt(const std::string& nodeId);
    void ShowMapAt(const std::string& nodeId);
    void ShowMarkerOnCurrentMission();
    void ShowMarkerOnDummy();
    std::string GetCurrentSpot() const;
    std::string GetLastSpot() const;

    const MissionPtr& GetCurrentMission() const { return currentMission; }
    const MissionPtr& GetLastMission() const { return lastMission; }
    const NodePtr& GetPathFxNode() const { return pathFxNode; }
    int32_t GetCutscenePage() const { return cutscenePage; }
    InputReceiver& GetFullScreenInput() { return fullScreenInput; }

protected:
    void RegisterApi() override;
    void OnUpdate(float dt) override;

private:
    using AnimatorPtr = boost::intrusive_ptr<lumora::scene::ISceneNodeAnimator>;
    using FxPtr = boost::intrusive_ptr<FxInstance>;

    class Arrival;
    friend class Arrival;

    void OnClipEnded(AnimationClipEndedEvent* event);
    void OnCameraAnimationEnded();
    void OnPinAnimationEnded();
    void OnPathFxArrived();
    // The path effect's node out of the scene with its move.
    void DropPathFx();
    // The map node of the name (any letter case); none without a map or such a node.
    NodePtr FindNode(const std::string& name) const;
    NodePtr NodeOf(const MissionPtr& mission) const;
    // The selected mission and its node; false (and a log line) when none is selected.
    bool FindSelected(MissionPtr& mission) const;
    void MoveCameraTo(const std::string& nodeName);
    void FollowTargetAtOnce();
    void PlacePin(const NodePtr& node);
    void ShowMarkerAt(const NodePtr& node, float height);
    void ListenForClipEnds(bool listening);
    // A callback of a move's end that reaches this machine while it lives.
    std::shared_ptr<Arrival> ArrivalCall(void (CampaignStateMachine::*method)());

    CampaignMissions& campaign;
    NodePtr mapScene;
    NodePtr pathsScene;
    NodePtr cameraTarget;
    NodePtr pinScene;
    NodePtr pathFxNode;
    FxPtr markerFx;
    FxPtr selectionFx;
    MissionPtr currentMission;
    MissionPtr lastMission;
    AnimatorPtr mapAnimator;
    AnimatorPtr pathsAnimator;
    AnimatorPtr pinAnimator;
    GameEventListenerPtr clipDelegate;
    CampaignMapView* mode = nullptr;
    std::string cutsceneName;
    int32_t cutscenePage = 0;
    // While a cutscene page is up.
    FullScreenScriptInput fullScreenInput{*this, "CampaignEvent"};
    // The path effect has arrived; its node leaves the scene at the next update, outside the
    // animation pass that moved it.
    bool pathFxArrived = false;
    std::shared_ptr<CampaignStateMachine*> self = std::make_shared<CampaignStateMachine*>(this);
};
