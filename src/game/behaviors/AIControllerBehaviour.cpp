/*
 * Chooses a monster's next behaviour whenever none is running. Update() waits until current_ has
 * finished or aborted, then tries in a fixed order: a level-up, a need when countdown_ runs out, a
 * bonus action when its own countdown does. Give() records the choice and adds it to the monster,
 * and Notify() sends the monster AI_HELD. After a need is given, DrawBonus() decides by chance
 * whether a bonus falls before the next one. From OnAttach() on, the controller also listens for
 * close-up exits on the home island.
 */
#include "game/behaviors/AIControllerBehaviour.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/save/SaveArchive.h"
#include "game/data/GameplayState.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kPercentDraws = 100;

// Shared by all controllers, so SetRandom() changes the draws of every monster.
AIControllerBehaviour::Random random_ = [] { return std::rand(); };

float constantFloat(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetFloat();
}

// The home island's close-up exit listeners; none elsewhere.
ListenerSet<ZoomMode*>* homeZoomExitListeners() {
    GameServices* game = GameServices::Get();
    GameplayState* state =
        game && game->GetGameStateKind() == kHomeIslandState ? game->GetGameplayState() : nullptr;
    return state ? state->GetZoomExitListeners() : nullptr;
}

// The habitat's template houses the element of the monster's template.
bool livesInOwnElement(MonsterInstance& monster) {
    const boost::intrusive_ptr<ItemInstance>& habitat = monster.GetHabitat();
    if (!habitat || !habitat->GetTemplate() || !monster.GetTemplate()) return false;
    return habitat->GetTemplate()->HousesElement(monster.GetTemplate()->GetElementType());
}

size_t monsterCount() {
    GameServices* game = GameServices::Get();
    return game ? game->GetManagers().GetMonsterManager()->instances.size() : 0;
}

} // namespace

AIControllerBehaviour::AIControllerBehaviour() {
    AddType(BT_AI_CONTROLLER);
}

AIControllerBehaviour::~AIControllerBehaviour() {
    LeaveZoomExitListeners();
}

void AIControllerBehaviour::SetRandom(Random random) {
    random_ = random ? std::move(random) : Random([] { return std::rand(); });
}

void AIControllerBehaviour::Save(SaveArchive& archive) const {
    // Load() reads in this same order, so a change here needs the same change there.
    archive.WriteBool(mayLevelUp_).WriteBool(held_).WriteFloat(countdown_).WriteFloat(bonusCountdown_);
    archive.WriteBehaviour(current_.get());
}

void AIControllerBehaviour::Load(SaveArchive& archive) {
    archive.ReadBool(mayLevelUp_).ReadBool(held_).ReadFloat(savedCountdown_).ReadFloat(bonusCountdown_);
    // The flag is not in the archive; it follows from whether any bonus time is left.
    bonusPending_ = bonusCountdown_ > 0.0f;
    CharacterComponentPtr read;
    archive.ReadBehaviour(read);
    // Becomes null when the component read is not a Behaviour, and the controller is then idle.
    current_ = dynamic_cast<Behaviour*>(read.get());
}

void AIControllerBehaviour::OnAttach() {
    MonsterInstance* owner = GetOwner();
    countdown_ = owner ? GetNeedInterval(owner->GetEvolutionLevel()) : 0.0f;
    mayLevelUp_ = true;
    ListenerSet<ZoomMode*>* listeners = homeZoomExitListeners();
    if (!listeners) return;
    // A repeated attach would otherwise leave the earlier delegate in the set with nothing left to
    // erase it by.
    LeaveZoomExitListeners();
    zoomListener_ = MakeEventDelegate<ZoomMode*>(this, &AIControllerBehaviour::OnZoomExit);
    listeners->Insert(zoomListener_);
}

void AIControllerBehaviour::OnDetach() {
    LeaveZoomExitListeners();
}

void AIControllerBehaviour::LeaveZoomExitListeners() {
    if (!zoomListener_) return;
    // The set can be reached only while the home island is the current state; the delegate is let
    // go in either case.
    if (ListenerSet<ZoomMode*>* listeners = homeZoomExitListeners()) listeners->Erase(zoomListener_);
    zoomListener_.reset();
}

float AIControllerBehaviour::GetNeedInterval(uint32_t level) const {
    MonsterInstance* owner = GetOwner();
    // An interval of 0 makes the need due at the next update that counts down.
    return owner && owner->GetTemplate() ? owner->GetTemplate()->GetNeedInterval(int32_t(level)) : 0.0f;
}

float AIControllerBehaviour::ResetCountdown() {
    MonsterInstance* owner = GetOwner();
    countdown_ = owner ? GetNeedInterval(owner->GetEvolutionLevel()) : 0.0f;
    return countdown_;
}

bool AIControllerBehaviour::IsIdle() {
    if (!current_) return true;
    // Asking has an effect: while a behaviour is set, it makes the next update that gets past the
    // wait send AI_HELD.
    notifyPending_ = true;
    return current_->GetState() == Behaviour::Finished || current_->GetState() == Behaviour::Aborted;
}

void AIControllerBehaviour::Notify() {
    MonsterEvent::Send(GetOwner(), MonsterEvent::AI_HELD);
}

bool AIControllerBehaviour::Give(const BehaviourPtr& behaviour) {
    // Takes the place of the old behaviour even when null, which leaves the controller idle. A
    // behaviour that is not null needs an owner, which Update() has checked.
    current_ = behaviour;
    if (!behaviour) return false;
    GetOwner()->AddBehaviour(behaviour);
    return true;
}

void AIControllerBehaviour::Update(float seconds) {
    MonsterInstance* owner = GetOwner();
    if (!owner) return;
    if (current_) {
        // Set at each update while a behaviour exists, so that the update which sees it end sends
        // the event below. Until then both countdowns stand still.
        notifyPending_ = true;
        const int32_t state = current_->GetState();
        if (state != Behaviour::Finished && state != Behaviour::Aborted) return;
        current_.reset();
    }
    // Comes before needs and ignores held_; neither countdown moves in such an update.
    if (mayLevelUp_ && owner->GetEvolutionState() == MonsterInstance::kReadyToEvolve) {
        Give(CreateLevelUp());
        Notify();
    } else if (!held_) {
        const GameServices* game = GameServices::Get();
        const float elapsed = seconds * (game ? game->GetTimeScale() : 1.0f);
        if (bonusPending_) bonusCountdown_ -= elapsed;
        countdown_ -= elapsed;
        if (countdown_ <= 0.0f) {
            if (Give(CreateNextNeed())) {
                // An unused bonus from the last interval is dropped first, because DrawBonus() may
                // return without drawing a new one. If no need was created, the old bonus stays
                // pending.
                bonusPending_ = false;
                DrawBonus();
            }
            // Starts from the full interval and does not carry the overshoot: with 0.1 left and
            // 0.5 elapsed, the missing 0.4 is forgotten.
            ResetCountdown();
            Notify();
        } else if (bonusPending_ && bonusCountdown_ <= 0.0f) {
            Give(CreateBonusAction());
            bonusPending_ = false;
            Notify();
        }
    }
    if (notifyPending_) {
        Notify();
        notifyPending_ = false;
    }
}

void AIControllerBehaviour::DrawBonus() {
    MonsterInstance* owner = GetOwner();
    const float interval = GetNeedInterval(owner->GetEvolutionLevel());
    if (interval < constantFloat(ConstantId::BonusNeedMinInterval)) return;
    float chance = constantFloat(ConstantId::BonusNeedChancePercent);
    if (livesInOwnElement(*owner)) chance += constantFloat(ConstantId::BonusNeedElementChancePercent);
    // More monsters make a bonus rarer for each: a chance of 30 becomes 15 with four monsters and
    // 10 with nine. A count of 0 is skipped, as it would divide by zero.
    if (const size_t monsters = monsterCount()) chance = float(double(chance) / std::sqrt(double(monsters)));
    // std::rand() gives draws from 0 to 99 here, and a draw equal to the chance still passes.
    if (float(random_() % kPercentDraws) > chance) return;
    // Under a whole second there is no moment to draw: no bonus.
    const int seconds = interval >= 1.0f && interval < float(INT32_MAX) ? int(interval) : 0;
    if (seconds == 0) return;
    bonusPending_ = true;
    // The moment lies inside the interval just starting: 90.5 seconds give a whole number from 0
    // to 89, so the bonus comes due before the next need. The check above keeps this from dividing
    // by zero.
    bonusCountdown_ = float(random_() % seconds);
}
