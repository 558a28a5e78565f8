/*
 * Gives scripts and modes free functions over the monster manager, reached through GameServices on
 * each call. SpawnMonster creates an instance, raises it and announces it, while the other
 * functions look monsters up by id or count them. When there are no game services they return
 * null, zero or do nothing.
 */
#include "game/monsters/IslandMonsters.h"

#include "core/services/GameServices.h"
#include "engine/math/Transforms.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"

#include <cmath>

namespace {

// The rotation below is in radians: an angle of 90 becomes about 1.571.
constexpr float kSpawnRadiansPerDegree = float(M_PI) / 180.0f;

} // namespace

void SpawnMonster(std::string& outId, const std::string& templateId, int32_t evolutionSteps, float x, float y,
                  float z, float angle, int32_t tag) {
    GameServices* game = GameServices::Get();
    const auto monsters = game ? game->GetManagers().GetMonsterManager() : nullptr;
    if (!monsters) return;
    lumora::core::matrix4 transform;
    MakeIdentityTransform(transform);
    transform.setRotationRadians(lumora::core::vector3df(0.0f, angle * kSpawnRadiansPerDegree, 0.0f));
    transform.setTranslation(lumora::core::vector3df(x, y, z));
    const MonsterManager::MonsterPtr monster = monsters->CreateInstance(templateId, transform);
    if (!monster) return;
    monster->SetCombatRole(tag);
    // The model comes before the evolution steps, as Evolve replaces the node that is already
    // there.
    monster->LoadModel();
    // Keeps Evolve from playing its music for levels gained here. The flag must be cleared again
    // afterwards, or later evolutions would stay silent too.
    monster->SetInCreation(true);
    // Evolve stops at the highest level, so surplus steps change nothing, and a zero or negative
    // count skips the loop.
    for (int32_t step = 0; step < evolutionSteps; ++step)
        monster->Evolve();
    monster->SetInCreation(false);
    game->GetCharacterUpdater().Add(monster);
    // Sent once the level is final, so a listener sees the raised monster; the level events of the
    // steps have gone out before it.
    MonsterEvent::Send(monster.get(), MonsterEvent::ADDED);
    outId = monster->GetName();
}

boost::intrusive_ptr<MonsterInstance> FindMonster(const std::string& monsterId) {
    GameServices* game = GameServices::Get();
    return game ? game->GetManagers().GetMonsterManager()->FindInstance(monsterId) : nullptr;
}

int32_t GetMonsterCount() {
    GameServices* game = GameServices::Get();
    return game ? int32_t(game->GetManagers().GetMonsterManager()->instances.size()) : 0;
}

void ClearMonsterBehaviours(const std::string& monsterId) {
    if (const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(monsterId))
        monster->RemoveAllBehaviours();
}

void SetMonsterInteractive(const std::string& monsterId, bool interactive) {
    if (const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(monsterId))
        monster->SetInteractive(interactive);
}
