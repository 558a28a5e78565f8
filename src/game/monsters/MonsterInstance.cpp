/*
 * Runs a monster's life: experience, hitpoints, cuddles, prices, evolution, model and saving.
 * AddExperience marks it ready at the level's threshold; a pending evolution is carried out by
 * Update, where ApplyEvolution swaps the behaviours and Evolve raises the level, rebuilds the
 * model and takes the new stats. Most model work passes through the template, so many methods
 * accept a monster without one, or without a scene node. Tuning values come from the constants
 * table at each use, and changes are announced through MonsterEvent.
 */
#include "game/monsters/MonsterInstance.h"

#include "core/audio/GameSounds.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/save/SaveArchive.h"
#include "game/behaviors/AIControllerBehaviour.h"
#include "game/behaviors/MonsterAIControllers.h"
#include "game/data/GameplayState.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/ShopItemName.h"
#include "game/data/items/ItemInstance.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterProps.h"
#include "game/monsters/MonsterScene.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Inclusive: levels 0 to 3 take experience, and from 4 on AddExperience ignores it.
constexpr uint32_t kHighestLevelTakingExperience = 3;
// The key of the sound a template's "sounds" element names "hurt".
constexpr int32_t kHurtSoundKey = 19;
constexpr float kSecondsPerMinute = 60.0f;
constexpr float kPercent = 100.0f;
constexpr uint32_t kVisitFewMonsters = 2;
constexpr char kEggPickNode[] = "bbox";
constexpr int32_t kPickableId = 1;
constexpr float kHundredths = 100.0f;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr char kEvolveMusic[] = "EVT_MONSTER_EVOLVE";
constexpr char kSkinningTechnique[] = "skinning_sk";

std::time_t systemClock() {
    return std::time(nullptr);
}

// Shared by all monsters, so replacing the clock or the random source affects every instance;
// passing null to the setter brings the standard one back.
MonsterInstance::Clock clock_ = systemClock;
MonsterInstance::Random random_ = std::rand;

// The node's first material draws with the renderer's skinning technique when it has one.
void UseSkinningTechnique(lumora::scene::ISceneNode& node) {
    const boost::intrusive_ptr<lumora::video::CMaterial> material = node.getMaterial(0);
    lumora::video::CMaterialRenderer* renderer = material ? material->getRenderer() : nullptr;
    if (!renderer) return;
    const uint8_t technique = renderer->getTechniqueID(kSkinningTechnique);
    // A renderer without the technique leaves the material as it was.
    if (technique != lumora::video::CMaterialRenderer::kNoTechnique) material->setTechnique(technique);
}

const Constant& constant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id);
}

// The integer part, plus 1 from a fraction of one half.
int32_t roundHalfUp(float value) {
    const float whole = std::floor(value);
    const float rounded = value - whole >= 0.5f ? whole + 1.0f : whole;
    // As a float, INT32_MAX becomes 2147483648, so this comparison catches each value too large
    // for the conversion, which would otherwise be undefined.
    return rounded >= float(INT32_MAX) ? INT32_MAX : int32_t(rounded);
}

bool inVisitState() {
    const GameServices* game = GameServices::Get();
    // Any state but the home island counts as a visit; without game services it does not.
    return game && game->GetGameStateKind() != kHomeIslandState;
}

// The monsters among the characters of the island shown.
uint32_t monstersShown() {
    GameServices* game = GameServices::Get();
    if (!game) return 0;
    uint32_t count = 0;
    for (const auto& entry : game->GetManagers().GetMonsterManager()->instances)
        count += dynamic_cast<const MonsterInstance*>(entry.second.get()) != nullptr;
    return count;
}

} // namespace

MonsterInstance::MonsterInstance(std::shared_ptr<MonsterTemplate> monsterTemplate)
    : MonsterInstance(std::move(monsterTemplate), lumora::core::matrix4()) {}

// Each stat is given as base, minimum and maximum. The damage, rate and resistance here are
// starting values, which TakeStatsOfLevel replaces once a level is loaded or raised.
MonsterInstance::MonsterInstance(std::shared_ptr<MonsterTemplate> monsterTemplate,
                                 const lumora::core::matrix4& transform)
    : CharacterInstance(transform, kMonsterKind), template_(std::move(monsterTemplate)),
      maxHitpoints_(constant(ConstantId::MaxHitpointsBase).GetFloat(),
                    constant(ConstantId::MaxHitpointsBase).GetFloat(),
                    constant(ConstantId::MaxHitpointsMax).GetFloat()),
      hitpoints_(constant(ConstantId::HitpointsBase).GetFloat(),
                 constant(ConstantId::HitpointsBase).GetFloat(),
                 constant(ConstantId::HitpointsMax).GetFloat()),
      damageMinimum_(0.0f, 0.0f, FLT_MAX), damageMaximum_(0.0f, 0.0f, FLT_MAX), attackRate_(1, 1, INT32_MAX),
      criticalPowerup_(0.0f, 0.0f, 2.0f), attackPowerup_(1.0f, 0.0f, 2.0f), resistance_(1.0f, 0.0f, FLT_MAX) {
    if (template_) SetSoundEvents(*template_);
}

MonsterInstance::~MonsterInstance() = default;

void MonsterInstance::SetClock(Clock clock) {
    clock_ = clock ? clock : systemClock;
}

void MonsterInstance::SetRandom(Random random) {
    random_ = random ? random : std::rand;
}

// Collects experience up to the threshold and then refuses more until the evolution is done. With
// a threshold of 100, 80 plus 30 gives 110 and makes the monster ready; the surplus 10 is lost,
// since ApplyEvolution resets the count. Without a template the threshold is 0 and the first call
// makes it ready.
void MonsterInstance::AddExperience(uint32_t amount) {
    if (evolutionState_ == kReadyToEvolve || evolutionLevel_ > kHighestLevelTakingExperience) return;
    xp_ += amount;
    const float threshold = template_ ? float(template_->GetStageExperience(int32_t(evolutionLevel_))) : 0.0f;
    if (float(xp_) >= threshold) evolutionState_ = kReadyToEvolve;
    MonsterEvent::Send(this, MonsterEvent::XP_CHANGED);
}

int32_t MonsterInstance::GetEvolutionProgress() const {
    const float threshold = template_ ? float(template_->GetStageExperience(int32_t(evolutionLevel_))) : 0.0f;
    if (threshold <= 0.0f) return int32_t(kPercent); // ready at once
    const float percent = float(xp_) / threshold * kPercent;
    // Truncated, not rounded, so that 199 of 200 shows 99 and 100 appears only when the threshold
    // is reached.
    return percent >= kPercent ? int32_t(kPercent) : int32_t(percent);
}

void MonsterInstance::TakeDamage(float amount) {
    // The base is brought into range before the subtraction, so an excess does not absorb damage:
    // with a maximum of 100, a base of 130 hit for 40 falls to 60, not 90.
    const float held = std::min(std::max(hitpoints_.base, hitpoints_.minimum), hitpoints_.maximum);
    hitpoints_.base = held - amount;
    if (hitpoints_.Get() <= 0.0f) {
        // A fatal blow starts the dying state, not the dead one, and skips the hurt sound.
        isDead_ = false;
        isDying_ = true;
        return;
    }
    if (!GetSceneNodeRef()) return;
    const lumora::core::vector3df at = GetPosition();
    GetSoundEvent(kHurtSoundKey).PostAt(at.X, at.Y, at.Z);
}

void MonsterInstance::AddHitpoints(float amount) {
    // Heals whole points and at least one: 7.9 gives 7, while 0.4 and 0 give 1. The upper check
    // keeps the conversion within the integer range.
    ChangeHitpoints(std::max(1, amount >= float(INT32_MAX) ? INT32_MAX : int32_t(amount)));
}

void MonsterInstance::ChangeHitpoints(int32_t points) {
    hitpoints_.base = hitpoints_.Get() + float(points);
    // Compared with the effective maximum, modifiers included: 90 plus 30 under a maximum of 100
    // ends at 100. Unlike TakeDamage, this method leaves the dying flags alone.
    if (hitpoints_.Get() > maxHitpoints_.Get()) hitpoints_.base = maxHitpoints_.Get();
}

void MonsterInstance::Revive() {
    isDead_ = false;
    isDying_ = false;
    hitpoints_.base = maxHitpoints_.Get();
}

void MonsterInstance::SetHabitat(const boost::intrusive_ptr<ItemInstance>& habitat) {
    habitat_ = habitat;
}

void MonsterInstance::ClearHabitat() {
    habitat_.reset();
}

uint32_t MonsterInstance::CuddleLimit() const {
    // The visitor limit applies on a visit with no monster or one shown; with two or more, and at
    // home, the ordinary limit holds.
    const bool fewToVisit = inVisitState() && monstersShown() < kVisitFewMonsters;
    return uint32_t(
        constant(fewToVisit ? ConstantId::VisitorInteractionLimit : ConstantId::CuddleLimit).GetInt());
}

// Answers whether a cuddle is allowed and, as a side effect, clears the count when the period has
// run out. Call it before Cuddle, which checks the count but not the time and would go on refusing
// after an expired period.
bool MonsterInstance::CandBeCuddled() {
    const double elapsed = std::difftime(clock_(), cuddleStart_);
    uint32_t count = cuddleCount_;
    // Strictly more than the period must have passed. A start of 0 means no period is running; the
    // elapsed time is then huge and the reset harmless.
    if (double(uint32_t(constant(ConstantId::CuddlePeriodSeconds).GetInt())) < elapsed) {
        cuddleStart_ = 0;
        cuddleCount_ = 0;
        count = 0;
    } else {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Trace, "MonsterInstance::CandBeCuddled() : %f \n",
                  elapsed);
    }
    return count < CuddleLimit();
}

bool MonsterInstance::Cuddle() {
    if (cuddleCount_ >= CuddleLimit()) return false;
    // The period runs from the first cuddle; later ones do not extend it.
    if (cuddleCount_ == 0) cuddleStart_ = clock_();
    ++cuddleCount_;
    return true;
}

// Prices the rest of the wait as a share of the level's full price: at a price of 10 with 30 of 60
// seconds left, 10 * 0.5 gives 5. A monster without an AI controller costs 0, otherwise the least
// is 1.
int32_t MonsterInstance::GetSkipCost() const {
    auto* controller = dynamic_cast<AIControllerBehaviour*>(FindBehaviour(BT_AI_CONTROLLER).get());
    if (!controller) return 0;
    const float countdown = controller->GetCountdown();
    // When the controller is not idle nothing remains to be waited for, which leads to the minimum
    // price.
    const float remaining = controller->IsIdle() ? std::trunc(countdown) : 0.0f;
    const float duration = std::trunc(controller->GetNeedInterval(evolutionLevel_));
    // A level without an interval would price 0 / 0.
    if (!(duration > 0.0f)) return 1;
    const ConstantId prices[] = {ConstantId::SkipWaitPriceLevel1, ConstantId::SkipWaitPriceLevel2,
                                 ConstantId::SkipWaitPriceLevel3};
    // Levels 1 to 3 index the array from 0; level 0 and those above 3 take the last price.
    const ConstantId price = evolutionLevel_ >= 1 && evolutionLevel_ <= 3 ? prices[evolutionLevel_ - 1]
                                                                          : ConstantId::SkipWaitPriceHigher;
    const int32_t cost = roundHalfUp(float(constant(price).GetInt()) * (remaining / duration));
    return std::max(1, cost);
}

int32_t MonsterInstance::GetRecoverySkipCost() const {
    // With 90 seconds left and a price of 2 per minute, 1.5 * 2 gives 3. A time at or below zero
    // still costs 1.
    const int32_t cost = roundHalfUp(recoveryTime_ / kSecondsPerMinute *
                                     constant(ConstantId::RecoverySkipPricePerMinute).GetFloat());
    return cost <= 0 ? 1 : cost;
}

int32_t MonsterInstance::GetRevivePrice() const {
    if (evolutionLevel_ <= MonsterTemplate::ADULT_1)
        return constant(ConstantId::RevivePriceUpToLevel2).GetInt();
    if (evolutionLevel_ == MonsterTemplate::ADULT_2) return constant(ConstantId::RevivePriceLevel3).GetInt();
    return constant(ConstantId::RevivePriceHigher).GetInt();
}

void MonsterInstance::Update(float seconds) {
    CharacterInstance::Update(seconds);
    // Done after the base update, so the behaviours are not exchanged in the middle of it.
    if (evolutionPending_) {
        ApplyEvolution();
        evolutionPending_ = false;
    }
    if (recoveryTime_ > 0.0f) {
        const GameServices* game = GameServices::Get();
        // Recovery follows the game's time scale. The last step can take the time below zero, so
        // finished means zero or less, not exactly zero.
        recoveryTime_ -= seconds * (game ? game->GetTimeScale() : 1.0f);
    }
}

// Exchanges what belongs to the old stage, then raises the level. The branches must run before
// Evolve, because they test the level being left: an egg gives up touch and hatching for the baby
// controller and its prop, a baby gives up its controller and needs for the adult controller.
void MonsterInstance::ApplyEvolution() {
    if (evolutionLevel_ == MonsterTemplate::EGG) {
        for (uint32_t kind : {uint32_t(BT_TOUCH_DRIVEN), uint32_t(BT_HATCHING)})
            if (const CharacterComponentPtr found = FindBehaviour(kind)) RemoveBehaviour(found);
        AddBehaviour(BabyAIControllerBehaviour::Create());
        if (MonsterProps* props = MonsterScene::Current().props) props->RemoveProp(this);
    } else if (evolutionLevel_ == MonsterTemplate::BABY) {
        if (const CharacterComponentPtr controller = FindBehaviour(BT_AI_CONTROLLER))
            RemoveBehaviour(controller);
        // The needs are gathered into a list of their own first, so removing them does not disturb
        // the walk; the level-up need stays.
        BehaviourList needs;
        FindBehaviours(needs, BT_NEED);
        for (const CharacterComponentPtr& need : needs)
            if (!need->IsOfType(BT_LEVEL_UP)) RemoveBehaviour(need);
        AddBehaviour(AdultAIControllerBehaviour::Create());
    }
    // Cleared before Evolve, so listeners to its level event already see the new stage's empty
    // count.
    xp_ = 0;
    evolutionState_ = kGrowing;
    Evolve();
    // This tests the new level, so it covers a baby that has just become an adult as well as later
    // adult stages.
    if (evolutionLevel_ > MonsterTemplate::BABY)
        if (auto* controller = dynamic_cast<AIControllerBehaviour*>(FindBehaviour(BT_AI_CONTROLLER).get()))
            controller->ResetCountdown();
    MonsterEvent::Send(this, MonsterEvent::XP_CHANGED);
    MonsterEvent::Send(this, MonsterEvent::EVOLVED);
}

void MonsterInstance::Evolve() {
    const int32_t highest = constant(ConstantId::MaxEvolutionLevel).GetInt();
    // Widened so that the unsigned level is compared as a signed number. At the limit nothing
    // happens, not even an event.
    if (int64_t(evolutionLevel_) >= highest) return;
    ++evolutionLevel_;
    if (origin_ == 0) {
        const std::string templateId = template_ ? template_->GetName() : std::string();
        // The requirement counts levels from 1: an egg that becomes level 1 is reported as 2.
        RequirementEvent(kEvolvedRequirement, templateId, int32_t(evolutionLevel_ + 1)).Send();
        // The jingle plays over the music, which goes on after it; a monster raised to its level as it
        // is made has not evolved in the player's sight.
        if (evolutionLevel_ >= MonsterTemplate::ADULT_1 && !inCreation_) CrossFadeMusic(kEvolveMusic);
    }
    // Holding the old node keeps its memory from being reused, so the comparison below reliably
    // tells a new model from the same one.
    const boost::intrusive_ptr<lumora::scene::ISceneNode> previous = GetSceneNode();
    if (template_) template_->BuildModel(*this, int32_t(evolutionLevel_));
    const boost::intrusive_ptr<lumora::scene::ISceneNode>& rebuilt = GetSceneNode();
    if (rebuilt && rebuilt != previous) {
        if (const auto box = rebuilt->getSceneNodeFromName(kEggPickNode)) box->setVisible(false);
        // The new form draws as a loaded one does.
        UseSkinningTechnique(*rebuilt);
        rebuilt->setVisible(true);
        // The pick mark sits on a node of the old model, so it has to be set again on the new one.
        SetPickable(pickable_);
    }
    TakeStatsOfLevel();
    MonsterEvent::Send(this, MonsterEvent::LEVEL_RAISED);
}

void MonsterInstance::SyncTransform() {
    MonsterProps* props = MonsterScene::Current().props;
    // A baby on a prop is saved where its carrier stands.
    if (evolutionLevel_ == MonsterTemplate::BABY && props)
        if (const auto carrier = props->FindProp(this)) {
            GetTransform() = carrier->getAbsoluteTransformation();
            return;
        }
    // While the player drags this monster or its habitat, the save keeps it where the drag began.
    if (evolutionLevel_ != MonsterTemplate::BABY) {
        if (dragStart_) {
            // Only the position is put back; the rest of the stored transform stays. The monster's
            // own drag is checked before that of its habitat.
            GetTransform().setTranslation(*dragStart_);
            return;
        }
        if (const lumora::core::matrix4* habitatStart = habitat_ ? habitat_->GetEditStart() : nullptr) {
            GetTransform().setTranslation(habitatStart->getTranslation());
            return;
        }
    }
    GameObject3D::SyncTransform();
}

void MonsterInstance::LoadModel() {
    if (template_) template_->BuildModel(*this, int32_t(evolutionLevel_));
    if (const boost::intrusive_ptr<lumora::scene::ISceneNode>& node = GetSceneNode()) {
        UseSkinningTechnique(*node);
        node->setVisible(true);
        node->setName(GetName().c_str());
    }
    // Loading makes the monster pickable whatever was set before, whereas Evolve restores the
    // earlier choice.
    SetPickable(true);
    if (const std::shared_ptr<AnimationPlayer> player = GetAnimationPlayer())
        player->SetLoop(ANIM_IDLE, false, true);
}

// Brings a monster into the scene. The model comes first because behaviours and placement work on
// its node, and the event goes out last, when the monster is in place.
void MonsterInstance::Initialize() {
    LoadModel();
    if (MonsterProps* props = MonsterScene::Current().props) props->Update();
    AttachLoadedBehaviours();
    PlaceWithProps();
    // Monsters at or above the limit enter without an "added" event.
    if (int64_t(evolutionLevel_) < constant(ConstantId::AddedEventLevelLimit).GetInt())
        MonsterEvent::Send(this, MonsterEvent::ADDED);
}

// The repeatable part of Initialize: it neither attaches behaviours again nor announces the
// monster.
void MonsterInstance::RefreshAppearance() {
    LoadModel();
    if (MonsterProps* props = MonsterScene::Current().props) props->Update();
    PlaceWithProps();
}

void MonsterInstance::PlaceWithProps() {
    // The habitat under the monster takes it.
    if (GameServices* game = GameServices::Get())
        if (GameplayState* mode = game->GetGameplayState()) mode->PlaceMonsterInHabitat(this);
    MonsterProps* props = MonsterScene::Current().props;
    if (props && int64_t(evolutionLevel_) == constant(ConstantId::EggEvolutionLevel).GetInt())
        props->CreateProp(this);
}

// The node that carries the pick id depends on the stage: a named box for an egg, the skinned mesh
// for a baby, the modular mesh for an adult. Null when there is no model or no such node.
boost::intrusive_ptr<lumora::scene::ISceneNode> MonsterInstance::FindPickNode() const {
    const boost::intrusive_ptr<lumora::scene::ISceneNode>& root = GetSceneNode();
    if (!root) return nullptr;
    if (evolutionLevel_ == MonsterTemplate::EGG) return root->getSceneNodeFromName(kEggPickNode);
    if (evolutionLevel_ == MonsterTemplate::BABY)
        return root->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH);
    return root->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_MODULAR_MESH);
}

void MonsterInstance::SetPickable(bool pickable) {
    // Remembered even without a model, so that Evolve can apply it to the one it builds.
    pickable_ = pickable;
    if (const boost::intrusive_ptr<lumora::scene::ISceneNode> node = FindPickNode())
        node->setID(pickable ? kPickableId : 0);
}

void MonsterInstance::ExportToScript(lua_State* state) const {
    const int table = CreateTable(state);
    SetStringField(state, table, "id", GetName());
    SetBoolField(state, table, "isDead", isDead_);
    SetBoolField(state, table, "isDying", isDying_);
    SetBoolField(state, table, "isInteractive", isInteractive_);
    SetFloatField(state, table, "xp", float(xp_));
    SetFloatField(state, table, "evolutionLevel", float(evolutionLevel_));
    SetStringField(state, table, "modelID", template_ ? template_->GetName() : std::string());
    SetBoolField(state, table, "hasProjectileAttack",
                 template_ && template_->GetStats(int32_t(evolutionLevel_)).hasProjectile);
    // The shop's name for the species, not the custom name the monster may carry.
    SetStringField(state, table, "name", template_ ? GetShopItemName(template_->GetName()) : std::string());
    SetFloatField(state, table, "elementType", template_ ? float(template_->GetElementType()) : 0.0f);
    const lumora::core::vector3df at =
        GetSceneNode() ? GetSceneNode()->getAbsolutePosition() : lumora::core::vector3df();
    SetFloatField(state, table, "x", at.X);
    SetFloatField(state, table, "y", at.Y);
    SetFloatField(state, table, "z", at.Z);
    const int stats = CreateTable(state);
    // These are effective values, with modifiers and limits applied, not the bases.
    SetFloatField(state, stats, "maxHitpoints", maxHitpoints_.Get());
    SetFloatField(state, stats, "hitpoints", hitpoints_.Get());
    SetIntField(state, stats, "attackRate", attackRate_.Get());
    SetFloatField(state, stats, "damageMinimum", damageMinimum_.Get());
    SetFloatField(state, stats, "damageMaximum", damageMaximum_.Get());
    SetFloatField(state, stats, "criticalPowerup", criticalPowerup_.Get());
    SetFloatField(state, stats, "attackPowerup", attackPowerup_.Get());
    SetFloatField(state, stats, "resistance", resistance_.Get());
    SetFloatField(state, stats, "one", 1.0f);
    SetIntField(state, stats, "zero", 0);
    SetTopAsField(state, table, "stats");
}

void MonsterInstance::FaceRandomDirection() {
    if (!GetSceneNodeRef()) return;
    const float from = constant(ConstantId::FacingAngleFrom).GetFloat();
    const float to = constant(ConstantId::FacingAngleTo).GetFloat();
    // Counts hundredths of a degree across the range: from -30 to 45 gives (30 + 45) * 100 = 7500
    // steps, so the result lies between -30 and 44.99.
    const float span = (std::fabs(std::trunc(from)) + std::fabs(std::trunc(to))) * kHundredths;
    // Zero steps stands for a range too small or too large, and avoids a modulo by zero; the angle
    // is then the lower bound.
    const int steps = span >= 1.0f && span < float(INT32_MAX) ? int(span) : 0;
    const float degrees = from + (steps > 0 ? float(random_() % steps) / kHundredths : 0.0f);
    // A quaternion takes half the angle: 90 degrees about the vertical gives y and w of about
    // 0.707 each.
    const double half = double(degrees) * kRadiansPerDegree / 2.0;
    lumora::core::quaternion turn(0.0f, float(std::sin(half)), 0.0f, float(std::cos(half)));
    turn.normalize();
    GetSceneNodeRef()->setRotation(turn);
}

// Replaces the bases and keeps the modifiers. Hitpoints go to the level's full value, so evolving
// also heals; without a template the old figures stay.
void MonsterInstance::TakeStatsOfLevel() {
    if (!template_) return;
    const MonsterStats stats = template_->GetStats(int32_t(evolutionLevel_));
    maxHitpoints_.base = stats.hp;
    hitpoints_.base = stats.hp;
    damageMinimum_.base = stats.damageMin;
    damageMaximum_.base = stats.damageMax;
    attackRate_.base = stats.attackRate;
    resistance_.base = stats.resistance;
}

SaveArchive& MonsterInstance::Save(SaveArchive& archive) {
    CharacterInstance::Save(archive);
    // Load reads these fields in the same order, so a change to one must be made in the other.
    archive.WriteUInt(xp_).WriteUInt(evolutionLevel_).WriteFloat(recoveryTime_).WriteInt(origin_);
    return archive.WriteString(customName_).WriteUInt(cuddleCount_).WriteTime(cuddleStart_);
}

SaveArchive& MonsterInstance::Load(SaveArchive& archive) {
    CharacterInstance::Load(archive);
    archive.ReadUInt(xp_).ReadUInt(evolutionLevel_);
    // Needs the level just read. Hitpoints are not among the fields Save writes here, so the
    // monster comes back with its level's full value.
    TakeStatsOfLevel();
    archive.ReadFloat(recoveryTime_).ReadInt(origin_);
    archive.ReadString(customName_).ReadUInt(cuddleCount_).ReadTime(cuddleStart_);
    // A visitor starts with a fresh cuddle count instead of the one in the save.
    if (inVisitState()) {
        cuddleCount_ = 0;
        cuddleStart_ = 0;
    }
    return archive;
}
