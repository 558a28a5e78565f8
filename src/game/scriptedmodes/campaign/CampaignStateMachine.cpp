/*
 * Prepares the campaign map's script machine for a visit and answers the questions its script asks
 * about what changed since the last one. Setup takes the scenes from the map mode, works out the
 * current and last missions and starts listening for clip ends; Teardown undoes this when the map
 * is left. Ends of path and map clips travel through the event dispatcher to OnClipEnded, which
 * turns them into script events. Cutscenes run in steps: CheckCutsceneToShow picks one,
 * ShowCutscenePage shows its pages one by one, and HideCutscene takes each page away.
 */
#include "game/scriptedmodes/campaign/CampaignStateMachine.h"

#include "core/audio/GameSounds.h"
#include "core/input/GestureManager.h"
#include "core/localization/LocalizationService.h"
#include "core/log/GameLog.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/ui/TutorialDialogs.h"
#include "game/data/FxInstance.h"
#include "game/economy/CampaignMissions.h"
#include "game/scriptedmodes/NodeAnimationEvents.h"
#include "game/scriptedmodes/campaign/CampaignApi.h"
#include "game/scriptedmodes/campaign/CampaignMapView.h"
#include "game/social/DialogQueue.h"
#include "game/uilink/UiQueries.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ITimelineController.h"
#include "twf/event/CoreEvent.h"

namespace {

constexpr char kFirstMissionNode[] = "MAP01_01_01";
constexpr char kCutsceneTexts[] = "Cutscene";

lumora::scene::ISceneNodeAnimator* FirstAnimator(const lumora::scene::ISceneNode* node) {
    if (!node || node->getAnimators().empty()) return nullptr;
    return node->getAnimators().front().get();
}

lumora::scene::ITimelineController* CampaignTimelineOf(const lumora::scene::ISceneNodeAnimator* animator) {
    return animator ? animator->getTimelineController().get() : nullptr;
}

GestureManager* Gestures() {
    GameServices* game = GameServices::Get();
    return game ? game->GetGestureManager() : nullptr;
}

} // namespace

CampaignStateMachine::CampaignStateMachine(CampaignMissions& campaign) : campaign(campaign) {
    script.logPrefix = "campaign:\t";
}

// The dispatcher's delegate points at this machine, so it has to be gone before the machine is.
CampaignStateMachine::~CampaignStateMachine() {
    ListenForClipEnds(false);
}

void CampaignStateMachine::RegisterApi() {
    RegisterCampaignApi(script.GetFunctions(), this);
}

// Any earlier delegate is removed first, so repeated calls with true leave just one listener. The
// delegate is kept as a member because removal needs the same object that was added.
void CampaignStateMachine::ListenForClipEnds(bool listening) {
    EventDispatcher& dispatcher = EventDispatcher::GetInstance();
    if (clipDelegate) dispatcher.RemoveListener(AnimationClipEndedEvent::Type(), clipDelegate);
    clipDelegate.reset();
    if (!listening) return;
    clipDelegate = MakeGameEventDelegate(this, &CampaignStateMachine::OnClipEnded);
    dispatcher.AddListener(AnimationClipEndedEvent::Type(), clipDelegate);
}

void CampaignStateMachine::Setup(CampaignMapView* owner, const NodePtr& map, const NodePtr& paths,
                                 const NodePtr& pin, const NodePtr& target) {
    mode = owner;
    mapScene = map;
    pathsScene = paths;
    pinScene = pin;
    cameraTarget = target;
    // The animators come from the new scenes, so they are fetched before the end callbacks below
    // are set on their timelines. A scene that is missing or has no animator leaves a null here,
    // which CampaignTimelineOf passes on as no timeline.
    mapAnimator = FirstAnimator(mapScene.get());
    pathsAnimator = FirstAnimator(pathsScene.get());
    pinAnimator = FirstAnimator(pinScene.get());
    if (lumora::scene::ITimelineController* timeline = CampaignTimelineOf(mapAnimator.get()))
        timeline->setEndCallback(OnAnimationClipEnded, mapScene.get());
    if (lumora::scene::ITimelineController* timeline = CampaignTimelineOf(pathsAnimator.get()))
        timeline->setEndCallback(OnAnimationClipEnded, pathsScene.get());
    // Replaces the last visit's listener, so that one clip end reaches the script once.
    ListenForClipEnds(true);

    currentMission = campaign.GetUnlockedMission();
    // With a single mission unlocked, a blank record carrying only the first node's id stands in
    // as the last mission, so code that needs its node still has one.
    if (campaign.GetUnlockedCount() == 1) {
        lastMission = boost::shared_ptr<MissionRecord>(GAME_NEW MissionRecord());
        lastMission->nodeId = kFirstMissionNode;
    } else {
        lastMission = campaign.GetLastCompletedMission();
    }
    // No unlocked mission: the selected one is used, then the last one. If the last one is taken,
    // both pointers name the same record, which CheckCutsceneToShow reads as a finished campaign.
    // The current mission can still be null if all three are missing.
    if (!currentMission) {
        currentMission = campaign.GetSelectedMission();
        if (!currentMission) currentMission = lastMission;
        if (pinScene) pinScene->setVisible(false);
    }
    // Only fills an empty selection, so a mission that is already selected stays selected.
    if (mode && mode->GetSelectedId().empty() && currentMission)
        campaign.SelectMission(currentMission->nodeId);
}

void CampaignStateMachine::Teardown() {
    ListenForClipEnds(false);
    // The callbacks carry raw scene node pointers, so they are cleared before the scene references
    // are dropped below.
    for (const AnimatorPtr& animator : {mapAnimator, pathsAnimator})
        if (lumora::scene::ITimelineController* timeline = CampaignTimelineOf(animator.get()))
            timeline->setEndCallback(nullptr, nullptr);
    // From here on, questions that go through the mode answer false or an empty string until the
    // next Setup.
    mode = nullptr;
    mapScene.reset();
    pathsScene.reset();
    cameraTarget.reset();
    pathsAnimator.reset();
    DropPathFx();
    cutsceneName.clear();
    cutscenePage = 0;
    if (markerFx) markerFx->Finish();
    markerFx.reset();
    StopSelectionFx();
}

void CampaignStateMachine::OnMissionSelected(bool playSound) {
    if (playSound) PlaySoundEvent("EVT_BATTLE_MAPSELECT");
    SendEvent("CampaignEvent", "MissionSelected");
}

void CampaignStateMachine::StopSelectionFx() {
    if (!selectionFx) return;
    selectionFx->Finish();
    selectionFx.reset();
}

void CampaignStateMachine::OnUpdate(float) {
    if (pathFxArrived) DropPathFx();
}

// Serves both the update after the effect's arrival and Teardown, so it must cope with having no
// node. Clearing the flag keeps the next update from repeating the work.
void CampaignStateMachine::DropPathFx() {
    pathFxArrived = false;
    if (pathFxNode) {
        pathFxNode->removeAnimators();
        pathFxNode->remove();
    }
    pathFxNode.reset();
}

// The node address tells which scene's clip ended; clips of any other node are ignored.
void CampaignStateMachine::OnClipEnded(AnimationClipEndedEvent* event) {
    if (!event->node) return;
    if (pathsScene && event->node == pathsScene.get())
        SendEvent("AnimationEvent", "PathAnimationEnded");
    else if (mapScene && event->node == mapScene.get())
        SendEvent("AnimationEvent", "ArchipelagoAnimationEnded");
}

// A lone unlocked mission counts as new on every visit. Otherwise the records are compared by
// pointer, not by id: if A was remembered and B is current, the answer is true; with nothing
// remembered it is false.
bool CampaignStateMachine::IsNewMissionUnlocked() const {
    if (campaign.GetUnlockedCount() == 1) return true;
    const MissionPtr remembered = mode ? mode->GetRememberedMission() : MissionPtr();
    return remembered && remembered != currentMission;
}

// Whether a scene has a clip for the current mission is a question: asked quietly.
bool CampaignStateMachine::HasPathToCurrentMission() const {
    const lumora::scene::ITimelineController* timeline = CampaignTimelineOf(pathsAnimator.get());
    const core::QuietEngineLog quiet;
    // Clips are looked up by the mission's node id. Index 0 is a valid clip, and only a negative
    // result means there is none.
    return timeline && currentMission && timeline->findClip(currentMission->nodeId.c_str()) >= 0;
}

bool CampaignStateMachine::IsNewSpotUnlocked() const {
    return mode && mode->IsNewSpotRevealed();
}

// Needs both a map clip for the current mission and a spot revealed on this visit; the clip alone
// would also be found on later visits.
bool CampaignStateMachine::IsNewContinentUnlocked() const {
    const lumora::scene::ITimelineController* timeline = CampaignTimelineOf(mapAnimator.get());
    const core::QuietEngineLog quiet;
    return timeline && currentMission && timeline->findClip(currentMission->nodeId.c_str()) >= 0 &&
           IsNewSpotUnlocked();
}

bool CampaignStateMachine::HasMissionToShow() const {
    return mode && !mode->GetSelectedId().empty();
}

bool CampaignStateMachine::HasDummyToShow() const {
    return mode && !mode->GetDummyId().empty();
}

void CampaignStateMachine::SetPanningEnabled(bool enabled) {
    if (mode) mode->SetPanningEnabled(enabled);
}

std::string CampaignStateMachine::GetCurrentSpot() const {
    return mode ? mode->GetCurrentSpot() : std::string();
}

std::string CampaignStateMachine::GetLastSpot() const {
    return mode ? mode->GetLastSpot() : std::string();
}

// Without game services the dialog queue counts as empty, but the level-up dialog is still asked
// about.
bool CampaignStateMachine::IsScreenClear() {
    GameServices* game = GameServices::Get();
    return !UiQueries::Of(game).IsLevelUpDialogPlayerShown() &&
           (!game || game->GetDialogQueue().GetCount() == 0);
}

// The remembered mission was the open one when the map was last left. If A was remembered and B is
// current now, A's cutscene is due; in a finished campaign, where last and current are the same
// record, the remembered mission's own cutscene is. The chosen name and the reset page are what
// ShowCutscenePage then works from.
bool CampaignStateMachine::CheckCutsceneToShow() {
    const MissionPtr remembered = mode ? mode->GetRememberedMission() : MissionPtr();
    const bool completedSince = remembered && remembered != currentMission;
    const bool campaignFinished = lastMission && lastMission == currentMission;
    if (!remembered || !(completedSince || campaignFinished)) return false;
    cutsceneName = remembered->cutsceneName;
    if (cutsceneName.empty()) return false;
    cutscenePage = 0;
    return true;
}

// The page number moves on as a page is shown, so a two-page cutscene answers true, true, then
// false. The false answer shows nothing and pushes no input layer, so HideCutscene belongs only
// after a true one.
bool CampaignStateMachine::ShowCutscenePage() {
    const auto cutscene = campaign.FindCutscene(cutsceneName);
    if (cutscene == campaign.GetCutscenes().end() || cutscenePage < 0 ||
        size_t(cutscenePage) >= cutscene->pages.size())
        return false;
    const CutscenePage& page = cutscene->pages[size_t(cutscenePage++)];
    GameServices* game = GameServices::Get();
    LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    // Without a localization service the page's text key itself is shown.
    ShowStoryDialog(texts ? texts->GetStringByTableName(kCutsceneTexts, page.textKey) : page.textKey,
                    page.picture);
    if (GestureManager* gestures = Gestures()) gestures->PushInputLayer(&fullScreenInput);
    PlaySoundEvent("EVT_GOALS_POPUP");
    return true;
}

void CampaignStateMachine::HideCutscene() {
    HideStoryDialog();
    if (GestureManager* gestures = Gestures()) gestures->PopInputLayer();
    PlaySoundEvent("EVT_GOALS_POPOUT");
}
