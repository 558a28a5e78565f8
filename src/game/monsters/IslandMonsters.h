#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

class MonsterInstance;

// The monsters of the current island by their instance id, for the scripts and the modes; an id that
// names no monster makes each do nothing.

// A new monster of the template at the world position, turned by the angle (degrees) about the
// vertical, with the tag as its combat role and its model, raised by the evolution steps; its "added"
// event follows and the id becomes the monster's. A template the monsters do not know leaves the id
// as it was.
void SpawnMonster(std::string& outId, const std::string& templateId, int32_t evolutionSteps, float x, float y,
                  float z, float angle, int32_t tag);

boost::intrusive_ptr<MonsterInstance> FindMonster(const std::string& monsterId);
int32_t GetMonsterCount();
void ClearMonsterBehaviours(const std::string& monsterId);
void SetMonsterInteractive(const std::string& monsterId, bool interactive);
