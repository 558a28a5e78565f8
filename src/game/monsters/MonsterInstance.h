#pragma once

#include "game/data/CharacterInstance.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>

class EntityTemplate;

// One monster on an island: a character of the monster kind made from a template of the monster
// manager. It holds its template for its whole life.
class MonsterInstance : public CharacterInstance {
public:
    explicit MonsterInstance(std::shared_ptr<EntityTemplate> monsterTemplate);
    MonsterInstance(std::shared_ptr<EntityTemplate> monsterTemplate, const lumora::core::matrix4& transform);
    ~MonsterInstance() override;

    const std::shared_ptr<EntityTemplate>& GetTemplate() const { return template_; }
    // 0 egg, 1 baby, 2 to 4 the adult forms.
    int32_t GetEvolutionLevel() const { return evolutionLevel_; }
    void SetEvolutionLevel(int32_t level) { evolutionLevel_ = level; }

    // Experience gathered towards the next evolution, from collected rewards.
    void AddXp(uint32_t amount) { xp_ += amount; }
    uint32_t GetXp() const { return xp_; }
    bool IsInCombatTeam() const { return inCombatTeam_; }
    void SetInCombatTeam(bool inTeam) { inCombatTeam_ = inTeam; }

    // Finishes a monster once the island it lives on has been loaded: the behaviours read from the
    // save join it.
    void Initialize();

private:
    std::shared_ptr<EntityTemplate> template_;
    int32_t evolutionLevel_ = 0;
    uint32_t xp_ = 0;
    bool inCombatTeam_ = false;
};

using MonsterInstancePtr = boost::intrusive_ptr<MonsterInstance>;
