/*
 * Connects a fight script to two monsters, the HUD and a medic. Prepare hooks the machine up to
 * framework events and monster animation keys, and SetMonsters then puts a pair of monsters in
 * place; the script's own calls, bound in RegisterApi, act on that pair. What happens in the fight
 * goes back to the script through Tell, which drops it once the owner has surrendered. The
 * listeners, the projectile, the HUD slot and the knock-out effect are undone in the destructor.
 */
#include "game/scriptedmodes/combat/SkirmishStateMachine.h"

#include "core/constants/ConstantsTable.h"
#include "core/events/EventDispatcher.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/math/Transforms.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/ui/CombatHud.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/data/FxInstance.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ProjectileInstance.h"
#include "game/data/ProjectileManager.h"
#include "game/data/templates/ProjectileTemplate.h"
#include "game/monsters/MonsterAnimationEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/widgets/CombatMonsterWidget.h"
#include "game/scriptedmodes/combat/CombatStateMachine.h"
#include "game/scriptedmodes/combat/FightMedic.h"
#include "game/scriptedmodes/combat/SkirmishApi.h"
#include "game/uilink/UiCommands.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "twf/app/App.h"

#include <cstdio>

namespace {

constexpr int32_t kSkirmishReceiverPriority = 200;
constexpr size_t kLogPrefixSize = 128;

// One count shared by all machines, returned by reference so that Prepare can raise it in place.
int32_t& PreparedCount() {
    static int32_t count = 0;
    return count;
}

// The data's name pattern with its "%d" replaced by the number; the pattern is never a printf format.
std::string SpotName(std::string pattern, int32_t number) {
    static const std::string kNumber = "%d";
    const size_t at = pattern.find(kNumber);
    if (at != std::string::npos) pattern.replace(at, kNumber.size(), std::to_string(number));
    return pattern;
}

// Hands the hit to the machine while it lives.
class ProjectileHit : public NodeCallback {
public:
    explicit ProjectileHit(std::weak_ptr<SkirmishStateMachine*> machine) : machine_(std::move(machine)) {}
    void OnArrived(const boost::intrusive_ptr<lumora::scene::ISceneNode>&) override {
        if (const std::shared_ptr<SkirmishStateMachine*> machine = machine_.lock())
            (*machine)->OnProjectileHit();
    }

private:
    // Weak, because the projectile can still be flying when the machine is destroyed; lock() then
    // yields nothing and the hit is dropped.
    std::weak_ptr<SkirmishStateMachine*> machine_;
};

twf::EventManager* Events() {
    twf::App* app = twf::App::getInstance();
    return app ? &app->getEventManager() : nullptr;
}

} // namespace

SkirmishStateMachine::SkirmishStateMachine(CombatStateMachine* owner) : owner(owner) {}

SkirmishStateMachine::~SkirmishStateMachine() {
    twf::EventManager* events = Events();
    // Only a machine that did register is removed, and the framework may already be gone by now.
    if (receiving && events) events->removeEventReceiver(this);
    const bool paired = sides.size() == 2 && sides[kEnemySide] && sides[kPlayerSide];
    EraseCriticalHitListener();
    if (monsterEventListener)
        EventDispatcher::GetInstance().RemoveListener(MonsterAnimationEvent::Type(), monsterEventListener);
    RemoveProjectile();
    if (paired) {
        // Only one slot is hidden: the monster slot when the copy is dead or dying, otherwise the
        // opponent slot, even if the fight stopped with both monsters alive.
        const MonsterInstance& copy = *sides[kPlayerSide];
        if (copy.IsDead() || copy.IsDying())
            HideMonsterSlot(hudIndex);
        else
            HideOpponentSlot(hudIndex);
    }
    HideKoFx();
}

void SkirmishStateMachine::Prepare(int32_t index) {
    GameServices* game = GameServices::Get();
    lumora::scene::CSceneManager* scene = game ? game->GetSceneManager() : nullptr;
    Prepare(index, FightMedic::LoadModel(), scene ? NodePtr(scene->getRootSceneNode()) : NodePtr());
}

void SkirmishStateMachine::Prepare(int32_t index, NodePtr medicModel, NodePtr root) {
    char prefix[kLogPrefixSize];
    // The count is raised before it is printed, so the first prepared machine logs as "dsm#1:".
    std::snprintf(prefix, sizeof(prefix), "dsm#%d:\t", ++PreparedCount());
    script.logPrefix = prefix;
    hudIndex = index;
    twf::EventManager* events = Events();
    // The flag keeps a repeated Prepare from registering twice. It stays false when there is no
    // event manager, so a later Prepare can still register.
    if (events && !receiving) {
        events->addEventReceiver(this, kSkirmishReceiverPriority, {});
        receiving = true;
    }
    if (!monsterEventListener) {
        monsterEventListener = MakeGameEventDelegate(this, &SkirmishStateMachine::OnMonsterAnimationKey);
        EventDispatcher::GetInstance().AddListener(MonsterAnimationEvent::Type(), monsterEventListener);
    }
    sceneRoot = std::move(root);
    // Built once and kept by later calls. The root has to be stored before this, since the medic
    // is given sceneRoot rather than the moved-from parameter.
    if (!medic)
        medic =
            std::make_unique<FightMedic>(std::move(medicModel), sceneRoot, [this](const std::string& name) {
                // The text "medic" as value tells the script these keys from the monsters' keys,
                // which carry an animation number instead.
                Tell("AnimationEvent", name, std::string("medic"));
            });
}

void SkirmishStateMachine::OnUpdate(float) {
    // The hit only sets a flag, and the removal waits for this update, so the projectile is not
    // taken out of the manager from inside its own arrival callback.
    if (hasHit && projectile) {
        RemoveProjectile();
        hasHit = false;
    }
    if (medic) medic->Update();
}

void SkirmishStateMachine::RemoveProjectile() {
    GameServices* game = GameServices::Get();
    // The manager holds its own entry, found by name, so dropping our reference alone would not
    // take the projectile out.
    if (projectile && game) game->GetManagers().GetProjectileManager()->Remove(projectile->GetName());
    projectile.reset();
}

void SkirmishStateMachine::LaunchProjectile(const MonsterRef& source, const MonsterRef& target,
                                            const std::string& name) {
    GameServices* game = GameServices::Get();
    if (!game || !source || !target) return;
    lumora::core::matrix4 identity;
    MakeIdentityTransform(identity);
    const boost::intrusive_ptr<ProjectileInstance> launched =
        game->GetManagers().GetProjectileManager()->Create(name, identity);
    if (!launched) return;
    // The one before is let go; the manager keeps it flying.
    projectile = launched;
    NodePtr model(LoadColladaScene(game->GetSceneLoader(), launched->GetTemplate()->GetModelPath().c_str()));
    // Without its model the projectile still flies, unseen, so that the script hears of the hit.
    if (!model) model = new lumora::scene::CEmptySceneNode(0);
    if (sceneRoot) sceneRoot->addChild(model);
    // The callback gets the weak handle, not this machine itself. On success the work ends here;
    // the lines below undo the model and the manager's entry.
    if (launched->Launch(*source, *target, model, std::make_shared<ProjectileHit>(GetSelf()))) return;
    // A monster without its launch or hit node throws nothing.
    model->remove();
    RemoveProjectile();
}

void SkirmishStateMachine::OnProjectileHit() {
    hasHit = true;
    Tell("AnimationEvent", "HasHit", std::string());
}

void SkirmishStateMachine::CallMedic(const MonsterRef& monster) {
    if (!monster) return;
    // Any monster other than the current enemy counts as the player's.
    const bool playerSide = monster != GetMonster(kEnemySide);
    const ConstantId format =
        playerSide ? ConstantId::PlayerMedicSpotFormat : ConstantId::EnemyMedicSpotFormat;
    // Positions count from 0 but spot names from 1, so position 0 looks for spot 1.
    const std::string spot = SpotName(ConstantsTable::GetInstance().Get(format).GetString(), hudIndex + 1);
    if (medic) medic->Arrive(*monster, spot);
    // The owner is told for both sides; the flag says which one lost its monster.
    owner->OnMonsterRemoved(playerSide);
}

SkirmishStateMachine::NodePtr SkirmishStateMachine::CarryOff(const MonsterRef& monster) {
    return medic && monster ? medic->Carry(*monster) : NodePtr();
}

void SkirmishStateMachine::EraseCriticalHitListener() {
    // The listener sits in the copy's own set, so it can only be erased while sides still holds
    // that copy. Before the first pairing sides is empty, hence the size check.
    if (criticalHitListener && sides.size() > size_t(kPlayerSide) && sides[kPlayerSide])
        sides[kPlayerSide]->GetTouchListeners().Erase(criticalHitListener);
    criticalHitListener.reset();
}

void SkirmishStateMachine::SetMonsters(const MonsterRef& enemy, const MonsterRef& copy) {
    // The copy of an earlier pairing must not keep calling this machine once it is freed.
    EraseCriticalHitListener();
    // Replaced only after the erase above, which finds the earlier copy through sides.
    sides = {enemy, copy};
    if (copy) {
        criticalHitListener =
            MakeEventDelegate<const MonsterTouchedEvent&>(this, &SkirmishStateMachine::OnCriticalHitTouch);
        copy->GetTouchListeners().Insert(criticalHitListener);
        copy->SetInteractive(true);
        copy->SetWidget(GAME_NEW CombatMonsterWidget(false));
        copy->ShowWidget(true);
    }
    if (enemy) {
        enemy->SetInteractive(false);
        enemy->SetWidget(GAME_NEW CombatMonsterWidget(true));
        enemy->ShowWidget(true);
    }
    // The HUD commands dereference both monsters, so a half-empty pairing leaves the HUD as it
    // was.
    if (enemy && copy) {
        PostCommand(uicommand::UpdateCombatMaxHealth{hudIndex, *copy, *enemy});
        ShowMonsterSlot(hudIndex);
        ShowOpponentSlot(hudIndex);
        SetReviveCount(hudIndex, copy->GetRevivePrice());
    }
    ended = false;
}

void SkirmishStateMachine::StartDuel() {
    Tell("flash", "start_duel", std::string());
}

SkirmishStateMachine::MonsterRef SkirmishStateMachine::GetMonster(int32_t side) const {
    if (side < 0 || size_t(side) >= sides.size()) return MonsterRef();
    return sides[size_t(side)];
}

// Without an enemy, every id falls to the player's side.
int32_t SkirmishStateMachine::SideOfId(const std::string& id) const {
    const MonsterRef enemy = GetMonster(kEnemySide);
    return enemy && enemy->GetName() == id ? kEnemySide : kPlayerSide;
}

void SkirmishStateMachine::ResumeTutorial() {
    Tell("TutorialEvent", "Resume", std::string());
}

void SkirmishStateMachine::KnockOut(int32_t side) {
    // The damage equals the hit points left: a monster with 350 takes 350. An empty side is
    // skipped.
    if (const MonsterRef monster = GetMonster(side)) monster->TakeDamage(monster->GetHitpoints().Get());
}

void SkirmishStateMachine::KnockOutPlayer() {
    KnockOut(kPlayerSide);
}

void SkirmishStateMachine::KnockOutEnemy() {
    KnockOut(kEnemySide);
}

void SkirmishStateMachine::RefreshHud() {
    const MonsterRef enemy = GetMonster(kEnemySide);
    const MonsterRef copy = GetMonster(kPlayerSide);
    if (!enemy || !copy) return;
    PostCommand(uicommand::UpdateCombatMaxHealth{hudIndex, *copy, *enemy});
    SetReviveCount(hudIndex, copy->GetRevivePrice());
}

void SkirmishStateMachine::SetKoFx(const boost::intrusive_ptr<FxInstance>& fx) {
    koFx = fx;
}

void SkirmishStateMachine::HideKoFx() {
    // Dropping the reference as well makes a second call do nothing.
    if (koFx) koFx->SetVisible(false);
    koFx.reset();
}

bool SkirmishStateMachine::OnClipFinished(int32_t key, bool knockOut) {
    // The script hears of the knock-out clip's end too; only the return value differs. Keys travel
    // as floats, which are exact for whole numbers up to 16777216.
    Tell("AnimationEvent", "Finished", float(key));
    return !knockOut;
}

void SkirmishStateMachine::OnMoveInPlace(int32_t key) {
    Tell("AnimationEvent", "IsInPlace", float(key));
}

bool SkirmishStateMachine::IsGivenUp() const {
    // A machine without an owner never counts as given up, so its events go through.
    return owner && owner->IsSurrendered();
}

bool SkirmishStateMachine::OnCriticalHitTouch(const MonsterTouchedEvent&) {
    Tell("CriticalHit", "Activated", std::string());
    return true;
}

void SkirmishStateMachine::OnMonsterAnimationKey(MonsterAnimationEvent* event) {
    const MonsterRef enemy = GetMonster(kEnemySide);
    const MonsterRef copy = GetMonster(kPlayerSide);
    // The null check comes first because a missing enemy or copy is also a null pointer, and an
    // event without a monster would otherwise match it.
    if (!event->monster || (event->monster != enemy.get() && event->monster != copy.get())) return;
    Tell("AnimationEvent", event->key, float(event->animation));
}

bool SkirmishStateMachine::onEvent(twf::CoreEvent& event) {
    twf::EventManager* events = Events();
    // The type id comes from the event manager, and the cast below is valid only once the type has
    // matched.
    if (!events || event.type != engine::swf::FlashScriptCommandEvent::GetType(*events)) return false;
    const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
    const std::string name = command.GetCommand();
    // A critical hit for this position reaches the script exactly as a tap on the copy does. For
    // another position it goes on as a plain flash command: with hudIndex 1, value 1 gives
    // "Activated", while value 0 gives the flash event "CriticalHit" with its argument.
    if (name == "CriticalHit" && command.value == hudIndex)
        Tell("CriticalHit", "Activated", std::string());
    else
        Tell("flash", name, command.GetArgument());
    return false;
}

// The functions are bound to this machine by plain pointer and kept in the registry of its own
// script.
void SkirmishStateMachine::RegisterApi() {
    RegisterSkirmishApi(script.GetFunctions(), this);
}
