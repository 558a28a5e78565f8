/*
 * Evolves a monster after the player's touch has started the need. OnAttach resets the timer,
 * shows the icon and builds the rewards and payments. OnTick does the work in one go: it applies
 * the evolution, then uses the new level to choose between the level-up message and the share
 * panel. When the message is chosen, the end of the clip posts the command that hides it.
 */
#include "game/behaviors/LevelUpBehaviour.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/data/WorldEffects.h"
#include "game/economy/PlayerProfile.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterScene.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/uilink/UiCommands.h"

namespace {

constexpr float kLevelUpAnimationSpeed = 1.0f;

const ClassRegistration levelUpRegistration(LevelUpBehaviour::kClassName, [] {
    return static_cast<SaveableObject*>(GAME_NEW LevelUpBehaviour);
});

// The level-up clip's end takes the message away.
class HideMessageWhenDone : public AnimationEndCallback {
public:
    // Holds no pointer to the behaviour or the monster, so it can run after either is gone.
    bool OnAnimationEnd(int32_t) override {
        PostCommand(uicommand::HideLevelUpMessage{false});
        return true;
    }
};

} // namespace

LevelUpBehaviour::LevelUpBehaviour()
    : NeedBehaviour(ConstantsTable::GetInstance().Get(ConstantId::PersistentNeedId).GetString()) {
    AddType(BT_LEVEL_UP);
    startsOnTouch_ = true;
}

void LevelUpBehaviour::OnAttach() {
    NeedBehaviour::OnAttach();
    ResetTimer();
    ShowNeedIcon();
    MonsterInstance* owner = GetOwner();
    if (owner && owner->GetAnimationPlayer()) owner->GetAnimationPlayer()->SetLoop(ANIM_IDLE, false, true);
    BuildTemplateRewards();
    BuildPayments();
}

void LevelUpBehaviour::OnTick(float) {
    MonsterInstance* owner = GetOwner();
    if (!owner) return;
    // The widget and its bar are hidden before the account check, so they go away even when the
    // evolution is refused.
    owner->ShowWidget(false);
    SetWidgetBarVisible(false);
    // A player whose currency was edited in memory gets no evolution.
    GameServices* game = GameServices::Get();
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    if (profile && !profile->AreAccountsIntact()) return;
    // Comes before the level is read: the comparison, the share panel and the tracking below all
    // work with the level after evolving.
    owner->ApplyEvolution();
    const std::shared_ptr<AnimationPlayer> player = owner->GetAnimationPlayer();
    const int64_t lastLevel = ConstantsTable::GetInstance().Get(ConstantId::MaxEvolutionLevel).GetInt();
    // Both sides are 64 bits wide, so signed and unsigned values compare correctly. With a
    // MaxEvolutionLevel of 3, a monster now at 3 gets the share panel and one at 2 the message.
    if (int64_t(owner->GetEvolutionLevel()) == lastLevel) {
        // No end callback here, as this branch puts up no message to hide.
        if (player) player->Play(ANIM_LEVELUP, false, kLevelUpAnimationSpeed);
        PostCommand(uicommand::ShowMonsterLevelUpShare{*owner});
    } else {
        if (player) player->PlayOnce(ANIM_LEVELUP, false, std::make_shared<HideMessageWhenDone>());
        PostCommand(uicommand::ShowLevelUpMessage{owner});
    }
    const std::string fx = ConstantsTable::GetInstance().Get(ConstantId::LevelUpFx).GetString();
    WorldEffects* effects = MonsterScene::Current().effects;
    // An empty effect name means that no effect is spawned.
    if (owner->GetSceneNodeRef() && !fx.empty() && effects)
        effects->SpawnAtNode(fx, owner->GetSceneNodeRef());
    if (owner->GetTemplate())
        TrackingEvents::TrackMonsterLevelUp(int32_t(owner->GetTemplate()->GetTrackingId()),
                                            int32_t(owner->GetEvolutionLevel()));
}

void LevelUpBehaviour::FocusShopItem() {
    PostCommand(uicommand::HideSkipButton{});
    PostCommand(uicommand::CollapseMiniShop{});
}
