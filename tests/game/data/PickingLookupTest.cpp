/*
 * Builds small scene trees by hand and checks which monster or item the registry finds for a
 * picked node. Monsters and items are filed in the registry's managers with a root node, and typed
 * child nodes under the root play the meshes. For monsters the node that counts depends on the
 * evolution level, while an item answers for a mesh at either depth tried here.
 */
#include "core/memory/GameNew.h"
#include "game/TypedNode.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "support/EngineScope.h"

#include <gtest/gtest.h>

namespace {

using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

using gametest::TypedNode;

// The new node is held by both its parent and the returned pointer, so the caller may drop the
// result without losing the node from the tree.
NodePtr child(const NodePtr& parent, uint32_t type, const char* name = "") {
    NodePtr node(new TypedNode(type));
    node->setName(name);
    parent->addChild(node);
    return node;
}

// A monster of the level on a fresh model root, filed in the registry.
NodePtr addMonster(ManagerRegistry& registry, int32_t level) {
    // The monster has no template, so the lookup has to work from its level and nodes alone. The
    // root is returned because the test tells monsters apart by it.
    boost::intrusive_ptr<MonsterInstance> monster(GAME_NEW MonsterInstance(nullptr));
    monster->SetEvolutionLevel(level);
    NodePtr root(new lumora::scene::CEmptySceneNode(0));
    monster->SetSceneNode(root);
    registry.GetMonsterManager()->AddInstance(monster);
    return root;
}

// engine_ comes first so that it is set up before the registry and torn down after it.
class PickingLookupTest : public ::testing::Test {
protected:
    testsupport::EngineScope engine_;
    ManagerRegistry registry_;
};

TEST_F(PickingLookupTest, EachLevelIsPickedByItsOwnNode) {
    using namespace lumora::scene;
    const NodePtr egg = addMonster(registry_, 0);
    // The type is unknown, so only the name can make this node match, and its mixed case must not
    // matter.
    const NodePtr eggBox = child(egg, ESNT_UNKNOWN, "BBox");
    const NodePtr eggMesh = child(egg, ESNT_DATABASE_MODULAR_MESH);
    const NodePtr baby = addMonster(registry_, 1);
    const NodePtr babySkin = child(baby, ESNT_DATABASE_SKINNED_MESH);
    const NodePtr babySecond = child(baby, ESNT_DATABASE_SKINNED_MESH);
    const NodePtr adult = addMonster(registry_, 3);
    const NodePtr adultFirst = child(adult, ESNT_DATABASE_MODULAR_MESH);
    const NodePtr adultSecond = child(adult, ESNT_DATABASE_MODULAR_MESH);
    // This skinned mesh hangs below the very node that picks the adult, yet it finds nothing: the
    // lookup does not climb from a picked node to its parent.
    const NodePtr adultSkin = child(adultFirst, ESNT_DATABASE_SKINNED_MESH);

    // Turns the monster found into its root node, or null when there is none, so the results
    // compare directly with the roots above.
    const auto ownerOf = [this](const NodePtr& node) {
        const boost::intrusive_ptr<MonsterInstance> found = registry_.FindMonsterAtNode(node.get());
        return found ? found->GetSceneNodeRef() : NodePtr();
    };
    EXPECT_EQ(egg, ownerOf(eggBox)) << "an egg's bbox, whatever its case";
    EXPECT_EQ(egg, ownerOf(eggMesh));
    EXPECT_EQ(baby, ownerOf(babySkin));
    EXPECT_EQ(nullptr, ownerOf(babySecond));
    EXPECT_EQ(adult, ownerOf(adultFirst));
    EXPECT_EQ(nullptr, ownerOf(adultSecond)) << "only the first modular mesh stands for an adult";
    EXPECT_EQ(nullptr, ownerOf(adultSkin));
    EXPECT_EQ(nullptr, ownerOf(nullptr));

    // The nodes are still held by the test, so a null answer now shows that the lookup depends on
    // the filed monsters and not on the tree.
    registry_.ClearInstances();
    EXPECT_EQ(nullptr, ownerOf(adultFirst));
}

TEST_F(PickingLookupTest, AnItemIsPickedByAnyOfItsMeshes) {
    using namespace lumora::scene;
    std::shared_ptr<ItemTemplate> hut = ItemTemplate::Create("hut");
    boost::intrusive_ptr<ItemInstance> item(GAME_NEW ItemInstance(hut));
    const NodePtr root(new CEmptySceneNode(0));
    const NodePtr mesh = child(root, ESNT_DATABASE_MESH);
    // Nested below another mesh, so the item's search has to go deeper than the root's direct
    // children.
    const NodePtr skin = child(mesh, ESNT_DATABASE_SKINNED_MESH);
    const NodePtr other = child(root, ESNT_DATABASE_NODE);
    item->GetSceneNodeRef() = root;
    registry_.GetItemManager()->instances.emplace(item->GetName(), item);
    // No scene node is assigned to this item; the lookups below must still find the placed one.
    boost::intrusive_ptr<ItemInstance> unplaced(GAME_NEW ItemInstance(hut));
    registry_.GetItemManager()->instances.emplace(unplaced->GetName(), unplaced);

    EXPECT_EQ(item, registry_.FindItemAtNode(mesh.get()));
    EXPECT_EQ(item, registry_.FindItemAtNode(skin.get()));
    // Being part of the item's tree is not enough: a plain node beside the meshes and the root
    // itself pick nothing.
    EXPECT_EQ(nullptr, registry_.FindItemAtNode(other.get()));
    EXPECT_EQ(nullptr, registry_.FindItemAtNode(root.get()));
}

} // namespace
