#pragma once

#include "core/events/ListenerSet.h"
#include "game/scripting/ScriptStateMachine.h"
#include "twf/event/CoreEvent.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CombatStateMachine;
class FightMedic;
class FxInstance;
class GameEvent;
class MonsterAnimationEvent;
class MonsterInstance;
class ProjectileInstance;
class ScriptExportable;
struct MonsterTouchedEvent;

namespace lumora {
namespace scene {
class ISceneNode;
} // namespace scene
} // namespace lumora

// One fight of a battle: the enemy (side 0) against the player's combat copy (side 1). The fight script
// decides every step; this machine gives it the functions that act on the two monsters and the fight's
// HUD position, and reports taps, animation keys, clip ends and moves back to it.
class SkirmishStateMachine : public ScriptStateMachine, public twf::EventReceiver {
public:
    using MonsterRef = boost::intrusive_ptr<MonsterInstance>;
    static constexpr int32_t kEnemySide = 0;
    static constexpr int32_t kPlayerSide = 1;

    explicit SkirmishStateMachine(CombatStateMachine* owner);
    ~SkirmishStateMachine() override;

    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    // Taken from the pool for a HUD position: numbered log prefix, framework and animation listeners,
    // the game's medic under the scene's root.
    void Prepare(int32_t hudIndex);
    // The same with the medic's model entering and leaving under the root.
    void Prepare(int32_t hudIndex, NodePtr medicModel, NodePtr sceneRoot);
    // A new pairing: both widgets, the HUD of the position, the tap listener on the copy.
    void SetMonsters(const MonsterRef& enemy, const MonsterRef& copy);
    void StartDuel();
    bool HasEnded() const { return ended; }
    void SetEnded() { ended = true; }
    // Empty for a side outside 0-1 or before the first pairing.
    MonsterRef GetMonster(int32_t side) const;
    int32_t GetReviveOffers() const { return reviveOffers; }
    void CountReviveOffer() { ++reviveOffers; }
    int32_t GetHudIndex() const { return hudIndex; }
    CombatStateMachine* GetOwner() const { return owner; }
    void ResumeTutorial();
    void KnockOutPlayer();
    void KnockOutEnemy();
    void RefreshHud();

    // The side a script's monster id names: 0 for side 0's id, 1 for any other.
    int32_t SideOfId(const std::string& id) const;
    void SetKoFx(const boost::intrusive_ptr<FxInstance>& fx);
    void HideKoFx();

    // The medic comes for the monster at the spot of its side; when the player's, the battle counts
    // its loss.
    void CallMedic(const MonsterRef& monster);
    // The medic's carrying node, once it holds the monster; empty without a medic.
    NodePtr CarryOff(const MonsterRef& monster);

    // A projectile of the named template flies from the source to the target; the script hears of
    // the hit, and the projectile goes at the next update. An unknown template launches nothing.
    void LaunchProjectile(const MonsterRef& source, const MonsterRef& target, const std::string& name);
    void OnProjectileHit();

    // End callback of the clips the script plays, told the clip's key or number: false (the clip
    // stays held) for the knock-out clip.
    bool OnClipFinished(int32_t key, bool knockOut);
    void OnMoveInPlace(int32_t key);
    // Names this machine to callbacks that may outlive it: empty once it is gone.
    std::weak_ptr<SkirmishStateMachine*> GetSelf() const { return self; }
    // Keeps the table a script function hands back alive until the script has it.
    void KeepExported(std::shared_ptr<ScriptExportable> exported) { lastExported = std::move(exported); }

    bool onEvent(twf::CoreEvent& event) override;

protected:
    void RegisterApi() override;
    void OnUpdate(float dt) override;

private:
    using TouchListenerPtr = ListenerSet<const MonsterTouchedEvent&>::ListenerPtr;
    using GameListenerPtr = boost::shared_ptr<EventListener<GameEvent*>>;

    bool OnCriticalHitTouch(const MonsterTouchedEvent& event);
    void OnMonsterAnimationKey(MonsterAnimationEvent* event);
    // A battle given up is over for its fights: they hear of no order, clip, move or hit any more.
    bool IsGivenUp() const;
    template <typename... Value>
    void Tell(const std::string& category, const std::string& name, const Value&... value) {
        if (!IsGivenUp()) SendEvent(category, name, value...);
    }
    void KnockOut(int32_t side);
    void EraseCriticalHitListener();
    void RemoveProjectile();

    TouchListenerPtr criticalHitListener;
    GameListenerPtr monsterEventListener;
    bool ended = false;
    std::vector<MonsterRef> sides;
    boost::intrusive_ptr<FxInstance> koFx;
    int32_t hudIndex = 0;
    CombatStateMachine* owner;
    int32_t reviveOffers = 0;
    bool receiving = false;
    std::shared_ptr<SkirmishStateMachine*> self = std::make_shared<SkirmishStateMachine*>(this);
    std::shared_ptr<ScriptExportable> lastExported;
    boost::intrusive_ptr<ProjectileInstance> projectile;
    bool hasHit = false;
    NodePtr sceneRoot;
    std::unique_ptr<FightMedic> medic;
};
