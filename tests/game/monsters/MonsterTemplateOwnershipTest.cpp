/*
 * Checks that a monster manager finds a template by its whole name among the monsters it holds, so
 * that "drak" does not match "drake", and that an object which is no monster is passed over.
 */
#include "support/game/GameFixture.h"

#include "game/data/MonsterManager.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using MonsterTemplateOwnershipTest = gametest::GameFixture;

std::shared_ptr<MonsterTemplate> templateOf(const std::string& id) {
    auto kind = std::make_shared<MonsterTemplate>("monster");
    kind->SetName(id);
    return kind;
}

TEST_F(MonsterTemplateOwnershipTest, AnyMonsterOfTheTemplateCountsAndOtherObjectsDoNot) {
    MonsterManager monsters("monsters");
    EXPECT_FALSE(monsters.HasMonsterOfTemplate("drake"));
    monsters.AddInstance(new MonsterInstance(templateOf("wyrm")));
    monsters.AddInstance(new MonsterInstance(templateOf("drake")));
    EXPECT_TRUE(monsters.HasMonsterOfTemplate("drake"));
    EXPECT_TRUE(monsters.HasMonsterOfTemplate("wyrm"));
    EXPECT_FALSE(monsters.HasMonsterOfTemplate("drak"));

    MonsterManager others("monsters");
    boost::intrusive_ptr<NamedObject> named(new NamedObject());
    named->SetName("drake");
    // Goes straight into the map, with both key and object name equal to the name asked for, so a
    // lookup by either would answer true.
    others.instances.emplace("drake", named);
    EXPECT_FALSE(others.HasMonsterOfTemplate("drake")) << "only monsters have a template";
}

} // namespace
