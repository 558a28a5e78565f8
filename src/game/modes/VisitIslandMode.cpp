/*
 * Runs the island view while the player visits another island. Enter sets the HUD to the visit's
 * buttons, resets the camera and starts the music; Exit takes the social bar and neighbour buttons
 * down again. HandleInput tries a touch first as a drag, then as a tap or a first contact, and
 * leaves the picking and routing to the base class. A tapped monster is handed to owner_ through
 * ZoomOnMonster.
 */
#include "game/modes/VisitIslandMode.h"

#include "core/audio/GameAudio.h"
#include "core/input/TouchGesture.h"
#include "core/services/GameServices.h"
#include "core/strings/SharedStrings.h"
#include "game/data/CharacterUpdater.h"
#include "game/goals/GoalProgress.h"
#include "game/modes/EditControls.h"
#include "game/modes/VisitGameModes.h"
#include "game/monsters/MonsterInstance.h"
#include "game/social/FriendManager.h"
#include "game/uilink/UiCommands.h"
#include "lumora/scene/ISceneNode.h"

namespace {

// Adds up to 11 (1 | 2 | 8). Items, bit 16, are left out so that one cannot hide a monster or a
// pickup from the first pick.
constexpr int32_t kTapMask = WorldInteractionMode::kPickMonster | WorldInteractionMode::kPickPickup |
                             WorldInteractionMode::kPickBigPickup;

} // namespace

VisitIslandMode::VisitIslandMode(GameServices& game, VisitGameMode& owner,
                                 std::shared_ptr<CameraManager> cameras, PickupObjectManager* pickups,
                                 bool randomVisit)
    : WorldInteractionMode(game, std::move(cameras)), owner_(owner), pickups_(pickups),
      randomVisit_(randomVisit) {}

void VisitIslandMode::Enter() {
    PostCommand(uicommand::ResetMenuButton{false});
    PostCommand(uicommand::HideGoalButton{});
    if (!randomVisit_) {
        PostCommand(uicommand::HidePreviousNeighbourButton{});
        PostCommand(uicommand::HideNextNeighbourButton{});
    }
    PostCommand(uicommand::ShowSocialBar{});
    PostCommand(uicommand::HideTarnwickButton{});
    ShowSocialBarButtons();
    SetCharacterWidgetsVisible(false);
    SetCollectWidgetsVisible(false);
    if (randomVisit_) game_.GetGoals().ShowRewardsOfDoneGoal();
    ResetCamera();
    if (!randomVisit_) game_.GetGoals().ShowRewardsOfDoneGoal();
    // Follows ResetCamera so that the pickups' scale is worked out from the zoom the view starts
    // with.
    SendZoomChanged();
    // The visit muted the effects while it loaded; the music plays all the same.
    if (GameAudio* audio = game_.GetGameAudio()) audio->GetMusicPlayer().Play(strings::EVT_MUSIC_CARE);
}

// A random visit to a neighbour offers the others only when there are others to go to.
void VisitIslandMode::ShowSocialBarButtons() const {
    // Stays true outside random visits, and on a random one when there is no friend manager or no
    // visited neighbour. Only a visited neighbour with an empty list of others turns it off.
    bool shown = true;
    if (randomVisit_) {
        FriendManager* friends = game_.GetFriendManager();
        const FriendManager::FriendPtr visited = friends ? friends->GetVisitedFriend() : nullptr;
        if (visited && visited->IsNeighbour()) shown = !friends->GetNeighbours(visited).empty();
    }
    if (shown) {
        PostCommand(uicommand::ShowNextNeighbourButton{});
        PostCommand(uicommand::ShowPreviousNeighbourButton{});
    } else {
        PostCommand(uicommand::HideNextNeighbourButton{});
        PostCommand(uicommand::HidePreviousNeighbourButton{});
    }
}

void VisitIslandMode::Exit() {
    PostCommand(uicommand::HideSocialBar{});
    PostCommand(uicommand::HideNextNeighbourButton{});
    PostCommand(uicommand::HidePreviousNeighbourButton{});
    PostCommand(uicommand::CloseGoalDialog{});
}

void VisitIslandMode::Update(float seconds) {
    game_.GetCharacterUpdater().Update(seconds);
}

bool VisitIslandMode::HandleInput(twf::CoreEvent* record) {
    if (!record) return false;
    // Only records in the touch range are read as a TouchGesture, so this check has to come before
    // the cast; the rest go to the cameras alone.
    if (record->type < twf::IET_TOUCHPAD_BEGAN || record->type > twf::IET_TOUCHPAD_ENDED)
        return ToCameras(record) != 0;
    const auto& touch = *static_cast<const TouchGesture*>(record);
    int32_t used = touch.dragging ? RouteDrag(record, touch, pickups_) : 0;
    // A tap that hits no monster keeps the drag's answer. Collecting is tried only at first
    // contact, not on the later records of a touch.
    if (touch.kind == TouchGesture::TAP)
        used = OnTap(touch) ? 1 : used;
    else if (record->type == twf::IET_TOUCHPAD_BEGAN && CollectPickupUnder(touch, pickups_))
        used = 1;
    return used != 0;
}

// Only monsters answer a tap; items, tiles and the bell are only looked at.
int32_t VisitIslandMode::OnTap(const TouchGesture& touch) {
    NodePtr node = Pick(touch.x, touch.y, kTapMask);
    if (!node) node = Pick(touch.x, touch.y, kPickItem);
    // A pickup under the finger is found by the first pick and gives 0 here, even with a monster
    // behind it.
    if (!node || !(node->getID() & kPickMonster)) return 0;
    // While the characters are paused the tap still counts as used but opens no close-up.
    if (!game_.GetCharacterUpdater().IsPaused())
        if (const boost::intrusive_ptr<MonsterInstance> monster = MonsterAt(node))
            owner_.ZoomOnMonster(monster);
    return 1;
}
