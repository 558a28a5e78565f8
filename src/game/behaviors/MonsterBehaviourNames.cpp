/*
 * Turns a behaviour name into a new component and attaches it to the monster found under an
 * instance id. AddMonsterNeed builds on AddMonsterBehaviour: the behaviour is attached first, and
 * the egg's prop and the event follow, so both meet a monster that already had its chance to take
 * the behaviour.
 */
#include "game/behaviors/MonsterBehaviourNames.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "game/behaviors/CareActionBehaviours.h"
#include "game/behaviors/EggBehaviour.h"
#include "game/behaviors/MonsterAIControllers.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/monsters/IslandMonsters.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterProps.h"
#include "game/monsters/MonsterScene.h"

namespace {

constexpr char kEggNeed[] = "egg";
constexpr char kAIController[] = "adultAIController";

// The match is exact, upper and lower case included. An unlisted name gives null, which
// AddMonsterBehaviour turns into false before anything is attached.
CharacterComponentPtr createByName(const std::string& name) {
    if (name == "eat") return GAME_NEW EatActionBehaviour();
    if (name == "clean") return GAME_NEW CleanActionBehaviour();
    if (name == "adultFun") return GAME_NEW AdultFunActionBehaviour();
    if (name == "train") return GAME_NEW TrainingActionBehaviour();
    if (name == "egg")
        return GAME_NEW EggBehaviour(
            ConstantsTable::GetInstance().Get(ConstantId::EggIncubationSeconds).GetFloat());
    if (name == "adultAIController") return AdultAIControllerBehaviour::Create();
    return nullptr;
}

} // namespace

bool AddMonsterBehaviour(const std::string& monsterId, const std::string& name) {
    GameServices* game = GameServices::Get();
    if (!game) return false;
    const auto& instances = game->GetManagers().GetMonsterManager()->instances;
    const auto found = instances.find(monsterId);
    // An instance that is no MonsterInstance fails the cast and counts as unknown. The behaviour
    // is created only once the monster is found.
    auto* monster = found != instances.end() ? dynamic_cast<MonsterInstance*>(found->second.get()) : nullptr;
    const CharacterComponentPtr behaviour = monster ? createByName(name) : nullptr;
    if (!behaviour) return false;
    monster->AddBehaviour(behaviour);
    return true;
}

void AddMonsterNeed(const std::string& monsterId, const std::string& need) {
    // The counted reference keeps the monster alive through the attach, the prop and the event.
    const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(monsterId);
    if (!monster) return;
    MonsterProps* props = MonsterScene::Current().props;
    // The call stands first in the condition so that it runs for every need, not only for the egg.
    if (AddMonsterBehaviour(monsterId, need) && need == kEggNeed && props) props->CreateProp(monster.get());
    if (need != kAIController) MonsterEvent::Send(monster.get(), MonsterEvent::AI_HELD);
}
