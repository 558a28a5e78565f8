#pragma once

#include "game/data/CharacterInstance.h"

#include <boost/intrusive_ptr.hpp>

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

    // Finishes a monster once the island it lives on has been loaded: the behaviours read from the
    // save join it.
    void Initialize();

private:
    std::shared_ptr<EntityTemplate> template_;
};

using MonsterInstancePtr = boost::intrusive_ptr<MonsterInstance>;
