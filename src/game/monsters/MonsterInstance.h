#pragma once

#include "core/events/ListenerSet.h"
#include "core/scripting/ScriptExportable.h"
#include "game/data/CharacterInstance.h"
#include "game/monsters/ModifiableValue.h"
#include "lumora/math/Vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

class ItemInstance;
class MonsterTemplate;
class MonsterInstance;

// The tap on an interactive monster, for its touch listeners.
struct MonsterTouchedEvent {
    MonsterInstance* monster;
};

// One monster on an island or in a battle: a character of the monster kind made from a template of the
// monster manager, with its stats, evolution, experience, cuddles, recovery and the names the player
// gives it. It holds its template for its whole life.
class MonsterInstance : public CharacterInstance, public ScriptExportable {
public:
    using Clock = std::time_t (*)();
    using Random = int (*)();
    using MonsterListeners = ListenerSet<MonsterInstance*>;
    using TouchListeners = ListenerSet<const MonsterTouchedEvent&>;
    using FloatStat = ModifiableValue<float>;
    using IntStat = ModifiableValue<int32_t>;

    // What evolutionState holds: growing, or ready for the next level.
    static constexpr int32_t kGrowing = 0;
    static constexpr int32_t kReadyToEvolve = 2;

    explicit MonsterInstance(std::shared_ptr<MonsterTemplate> monsterTemplate);
    MonsterInstance(std::shared_ptr<MonsterTemplate> monsterTemplate, const lumora::core::matrix4& transform);
    ~MonsterInstance() override;

    const std::shared_ptr<MonsterTemplate>& GetTemplate() const { return template_; }
    // 0 egg, 1 baby, 2 to 4 the adult forms.
    uint32_t GetEvolutionLevel() const { return evolutionLevel_; }
    void SetEvolutionLevel(uint32_t level) { evolutionLevel_ = level; }
    int32_t GetEvolutionState() const { return evolutionState_; }

    // Experience towards the next level; refused from a ready monster and above level 3. A monster whose
    // experience reaches its template's threshold for the level is ready.
    void AddExperience(uint32_t amount);
    uint32_t GetXp() const { return xp_; }
    // The experience as a share of the level's threshold, 0 to 100.
    int32_t GetEvolutionProgress() const;

    bool IsDead() const { return isDead_; }
    // A fight's end of the monster; the updater takes its node out of the scene.
    void SetDead(bool dead) { isDead_ = dead; }
    bool IsDying() const { return isDying_; }
    bool IsInteractive() const { return isInteractive_; }
    void SetInteractive(bool interactive) { isInteractive_ = interactive; }
    bool IsInCombatTeam() const { return inCombatTeam_; }
    void SetInCombatTeam(bool inTeam) { inCombatTeam_ = inTeam; }
    // What the monster is in a battle: none, an enemy or the player's fighting copy.
    enum CombatRole : int32_t { kNoCombatRole = 0, kEnemyRole = 1, kCombatCopyRole = 2 };
    int32_t GetCombatRole() const { return combatRole_; }
    void SetCombatRole(int32_t role) { combatRole_ = role; }
    float GetRemainingTime() const { return recoveryTime_; }
    void SetRemainingTime(float seconds) { recoveryTime_ = seconds; }
    // The name the player gives the monster, apart from the instance id.
    const std::string& GetCustomName() const { return customName_; }
    void SetCustomName(const std::string& name) { customName_ = name; }
    // kOwnOrigin for one of the player's own monsters; any other value marks a temporary one, never saved.
    static constexpr int32_t kOwnOrigin = 0;
    int32_t GetOrigin() const { return origin_; }
    void SetOrigin(int32_t origin) { origin_ = origin; }
    // One of the player's own monsters: neither temporary nor spawned for a battle (an enemy or a
    // fighting copy), so the island's lists show it and the save keeps it.
    bool IsOwn() const { return origin_ == kOwnOrigin && combatRole_ == kNoCombatRole; }

    FloatStat& GetMaxHitpoints() { return maxHitpoints_; }
    FloatStat& GetHitpoints() { return hitpoints_; }
    FloatStat& GetDamageMinimum() { return damageMinimum_; }
    FloatStat& GetDamageMaximum() { return damageMaximum_; }
    IntStat& GetAttackRate() { return attackRate_; }
    FloatStat& GetCriticalPowerup() { return criticalPowerup_; }
    FloatStat& GetAttackPowerup() { return attackPowerup_; }
    FloatStat& GetResistance() { return resistance_; }

    // The base is clamped, then lowered; hit points at 0 or below leave the monster dying, else it cries.
    void TakeDamage(float amount);
    // At least one whole point, never above the effective maximum.
    void AddHitpoints(float amount);
    // The whole points added or, when negative, taken, never above the effective maximum; no cry, no
    // knock-out.
    void ChangeHitpoints(int32_t points);
    void Revive();

    const boost::intrusive_ptr<ItemInstance>& GetHabitat() const { return habitat_; }
    void SetHabitat(const boost::intrusive_ptr<ItemInstance>& habitat);
    void ClearHabitat();

    // Whether another cuddle fits in the current period; a period past its length starts again.
    bool CandBeCuddled();
    // Counts a cuddle when the limit allows it.
    bool Cuddle();
    uint32_t GetCuddleCount() const { return cuddleCount_; }

    // Hard currency to end at once the wait for the next need: the price of the level times the share of
    // the interval left, at least 1; 0 without an AI controller, 1 for a level without an interval.
    int32_t GetSkipCost() const;
    // Hard currency to end the recovery at once, at least 1.
    int32_t GetRecoverySkipCost() const;
    int32_t GetRevivePrice() const;

    // The next update applies the evolution (the hatching egg asks for it).
    void RequestEvolution() { evolutionPending_ = true; }
    bool IsEvolutionPending() const { return evolutionPending_; }
    // The behaviours of the next level (an egg's become a baby's controller, a baby's needs an adult's
    // controller), experience reset, then Evolve.
    void ApplyEvolution();
    // One level up to the highest: the requirement event and music of the player's own monster, the
    // model of the new level, its stats at full health, MonsterEvent 3.
    void Evolve();
    // Set while a monster is raised to the level it is made at: its steps play no music.
    void SetInCreation(bool inCreation) { inCreation_ = inCreation; }

    // The template builds the node of the level; the node is shown, named after the monster, pickable
    // and idling.
    void LoadModel();

    // Whether touches pick the model: the pick node of the level (an egg's "bbox", a baby's first skinned
    // mesh, an adult's first modular mesh) gets id 1, or 0; a model without one is left alone.
    void SetPickable(bool pickable);
    bool IsPickable() const { return pickable_; }
    // The pick node of the level, or none.
    boost::intrusive_ptr<lumora::scene::ISceneNode> FindPickNode() const;

    // Told by the move controller while the player drags the monster: the save keeps it where the drag
    // began.
    void SetDragStart(const lumora::core::vector3df& start) { dragStart_ = start; }
    void ClearDragStart() { dragStart_.reset(); }
    // A baby in its carrier takes the carrier's transformation; any other monster that is dragged, or
    // whose habitat the edit controller holds, the place where that began; else its node's.
    void SyncTransform() override;
    // The behaviours and the widget, a requested evolution, then the recovery countdown at the game's
    // time scale.
    void Update(float seconds) override;
    // Finishes a monster once the island it lives on has been loaded: its model and props, the
    // behaviours read from the save, an egg's stand; a young one tells it was added.
    void Initialize();
    // The model and props of the evolution level and the place in the habitat, as the island shows
    // them; no behaviour is restored and nobody is told.
    void RefreshAppearance();
    // Turns the node about the vertical axis by a random angle between the two facing constants.
    void FaceRandomDirection();

    // The character record, experience, level, recovery, origin, custom name and cuddles.
    SaveArchive& Save(SaveArchive& archive);
    // The same fields; the stats of the loaded level come from the template, at full health. A visit
    // starts the friend's monster with no cuddles.
    SaveArchive& Load(SaveArchive& archive);

    // Told when the player confirms an action-shop item for the monster, when its behaviours are to
    // abort, and when it is touched.
    MonsterListeners& GetItemChosenListeners() { return itemChosenListeners_; }
    MonsterListeners& GetAbortListeners() { return abortListeners_; }
    TouchListeners& GetTouchListeners() { return touchListeners_; }

    // Its id, flags, experience, level, template id, projectile flag, the template's shop name, element,
    // position and effective stats, for the battle scripts.
    void ExportToScript(lua_State* state) const override;

    // The time the cuddles are counted by; the system clock unless a test sets one.
    static void SetClock(Clock clock);
    // The facing draws; the C library's generator unless a test sets one.
    static void SetRandom(Random random);

private:
    // The template's stats of the level into the bases, healed to full.
    void TakeStatsOfLevel();
    uint32_t CuddleLimit() const;
    // Into the habitat under it; an egg gets its stand.
    void PlaceWithProps();

    std::shared_ptr<MonsterTemplate> template_;
    bool pickable_ = false;
    FloatStat maxHitpoints_;
    FloatStat hitpoints_;
    FloatStat damageMinimum_;
    FloatStat damageMaximum_;
    IntStat attackRate_;
    FloatStat criticalPowerup_;
    FloatStat attackPowerup_;
    FloatStat resistance_;
    bool isDead_ = false;
    bool isDying_ = false;
    bool isInteractive_ = true;
    bool inCombatTeam_ = false;
    int32_t combatRole_ = kNoCombatRole;
    std::string customName_;
    int32_t origin_ = 0;
    uint32_t evolutionLevel_ = 0;
    uint32_t xp_ = 0;
    float recoveryTime_ = 0.0f;
    boost::intrusive_ptr<ItemInstance> habitat_;
    std::optional<lumora::core::vector3df> dragStart_;
    std::time_t cuddleStart_ = 0;
    uint32_t cuddleCount_ = 0;
    int32_t evolutionState_ = kGrowing;
    MonsterListeners itemChosenListeners_;
    MonsterListeners abortListeners_;
    TouchListeners touchListeners_;
    bool evolutionPending_ = false;
    bool inCreation_ = false;
};

using MonsterInstancePtr = boost::intrusive_ptr<MonsterInstance>;
