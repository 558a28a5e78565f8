/*
 * Loads small generated models through the game's scene loading and checks what an item makes of
 * them. A model becomes the item's scene node, and Refresh then hangs effects and decors under its
 * nodes, makes its meshes pickable and sets up an animation player if the model is animated.
 * Decors come from the manager registry and effects from the FX instance manager, both handed over
 * as decor services before Refresh. LoadItemModel and LoadItemModels are checked as the route that
 * does loading and dressing in one call.
 */
#include "FxManagerOf.h"
#include "game/TypedNode.h"
#include "support/EncipheredFiles.h"
#include "support/game/ClipLibrary.h"
#include "support/game/ConstantsScope.h"
#include "support/game/SkinStrip.h"

#include "core/xml/XmlDocumentCache.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/FxInstance.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/FxManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/items/WorldItems.h"
#include "game/data/templates/FxTemplate.h"
#include "game/data/templates/StaticDecorTemplate.h"
#include "game/modes/GameMode.h"
#include "lumora/ModelFileFixture.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/SkinnedMesh.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/ICuller.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lumora::core::vector3df;
using lumora::scene::ISceneNode;
using NodePtr = boost::intrusive_ptr<ISceneNode>;

// The model lies in the same folder as the info and bears the template's id, which is how
// LoadItemModel finds it from the template alone.
constexpr char kItemInfo[] = "3D/items/tower/info.xml";
constexpr char kItemModel[] = "3D/items/tower/tower.bdae";
constexpr char kFlagInfo[] = "3D/staticDecors/flag/info.xml";
constexpr char kFxInfo[] = "data/fx/smoke/info.xml";

using gametest::TypedNode;

// One node "Tower" 5 up holding the node "n"; with an animation moving "n" when clips are given.
std::string towerModel(const std::vector<bdae::SClipSource>& clips = {}) {
    bdae::SDatabaseSource source;
    bdae::SNodeSource tower = lumoratest::sceneNode("Tower", {lumoratest::sceneNode("n")});
    tower.name = "Tower";
    tower.children[0].name = "n";
    // This height counts twice where a flag hangs under an item's tower, because both models are
    // made by this function.
    tower.position = {0.0f, 5.0f, 0.0f};
    source.visualScenes = {{"scene", "Scene", {tower}}};
    source.sceneInstances = {
        lumoratest::instanceOf(lumora::collada::instrecord::kVisualSceneInstance, "#scene")};
    if (!clips.empty()) {
        // The end of the last clip is taken as the end of the motion, so the clips must be given
        // in time order. For idle 0 to 400 and action 400 to 1000 that end is 1000.
        gametest::addMoveAlongX(source, "n", clips.back().end, 1.0f);
        source.timedClips = clips;
    }
    return bdae::databaseImage(source);
}

// Item models loaded through the game's scene loading, their decors from the registry and their
// effects through the FX instance manager.
class ItemModelTest : public lumoratest::ModelFileTest {
protected:
    ItemModelTest() {
        loader_.Init(device_->getVideoDriver());
        // The source must be in place before the flag's template is loaded further down, as that
        // load reads its info through it.
        SetXmlFileSource(&files_);
        writeModel("3D/staticDecors/flag/flag.bdae", towerModel());
        writeModel("data/fx/smoke/smoke.bdae", towerModel());
        // The node is written "N" while the model calls it "n", so a flag's spark also depends on
        // names being matched regardless of case.
        files_.Put(kFlagInfo, R"(<decor><effects><fx guid="spark" node="N" y="1"/></effects></decor>)");
        files_.Put(kFxInfo, R"(<fx><attributes duration="0" usesParentTransforms="0" renderPass="0"/></fx>)");
        const auto flag = StaticDecorTemplate::Create("flag");
        flag->Load(kFlagInfo);
        // "flag" is the only decor template registered, which is what makes a decor named "ghost"
        // one without a template.
        managers_.GetStaticDecorManager()->templates["flag"] = flag;
        // "spark" has no info or model of its own in this fixture; it is listed beside "smoke",
        // whose info is the one passed in.
        const auto fxManager = gametest::fxManagerOf("smoke", kFxInfo, {"smoke", "spark"});
        effects_.Init(fxManager, &loader_, nullptr);
    }
    ~ItemModelTest() override {
        // The cache is emptied so that no document from files_ is served to a later test, and the
        // source is reset because files_ is about to be destroyed.
        ClearXmlDocumentCache();
        SetXmlFileSource(nullptr);
    }

    std::shared_ptr<ItemTemplate> itemTemplate(const std::string& info) {
        files_.Put(kItemInfo, info);
        const auto made = ItemTemplate::Create("tower");
        made->Load(kItemInfo);
        return made;
    }
    // The item with the model as its scene node, dressed.
    boost::intrusive_ptr<ItemInstance> dressed(const std::shared_ptr<ItemTemplate>& made,
                                               const NodePtr& model) {
        boost::intrusive_ptr<ItemInstance> item = new ItemInstance(made);
        // Refresh uses both the services and the scene node, so these must be set before it is
        // called.
        item->SetDecorServices(DecorServices::FromRegistry(managers_, loader_, effects_));
        item->SetSceneNode(model);
        item->Refresh();
        return item;
    }

    gametest::EncipheredFiles files_;
    ColladaSceneLoader loader_;
    ManagerRegistry managers_;
    FxInstanceManager effects_;
};

TEST_F(ItemModelTest, RefreshHangsEffectsAndDecorsUnderNamedNodesInAnyCaseAndMakesMeshesPickable) {
    writeModel(kItemModel, towerModel());
    const auto made = itemTemplate(R"(<item><description guid="t1" name="tower" type="item"/>
        <effects><fx guid="smoke" node="TOWER" y="2"/></effects>
        <staticDecors>
          <staticDecor guid="flag" node="tOwEr" x="3"/>
          <staticDecor guid="ghost" node="Tower"/>
          <staticDecor guid="flag" node="nowhere" x="7"/>
          <staticDecor guid="flag" z="4"/>
        </staticDecors></item>)");
    const NodePtr model = LoadColladaScene(loader_, kItemModel);
    ASSERT_NE(model, nullptr);
    // Bare nodes that only report a mesh type are enough here, since picking goes by node type.
    // The skinned one is nested inside the other to show that the whole tree is walked, and all
    // are added before dressing so that Refresh meets them.
    const NodePtr mesh(new TypedNode(lumora::scene::ESNT_DATABASE_MESH));
    const NodePtr skinned(new TypedNode(lumora::scene::ESNT_DATABASE_SKINNED_MESH));
    const NodePtr other(new lumora::scene::CEmptySceneNode(3));
    model->addChild(mesh);
    mesh->addChild(skinned);
    model->addChild(other);
    const boost::intrusive_ptr<ItemInstance> item = dressed(made, model);

    const NodePtr tower = model->getSceneNodeFromName("Tower");
    ASSERT_NE(tower, nullptr);
    // The tower holds "n", the smoke's anchor and one flag: the decor without template and the one
    // whose node does not exist are skipped; the one without node name hangs under the model.
    ASSERT_EQ(tower->getChildren().size(), 3u);
    const auto& effects = effects_.GetInstances();
    // One smoke for the item and one spark for each of the two flags that could be placed make 3.
    // The item's own effect comes first, so index 0 is the smoke and index 1 the spark of the flag
    // under the tower.
    ASSERT_EQ(effects.size(), 3u) << "the item's smoke and each flag's spark";
    EXPECT_EQ(effects[0]->GetAnchor()->getParent(), tower.get());
    EXPECT_EQ(effects[0]->GetAnchor()->getPosition(), vector3df(0.0f, 2.0f, 0.0f));
    std::vector<const ISceneNode*> flags;
    // The flag is found by elimination: of the tower's three children it is the one that is
    // neither the smoke's anchor nor "n".
    for (const ISceneNode& child : tower->getChildren())
        if (&child != effects[0]->GetAnchor().get() && child.getName() != std::string("n"))
            flags.push_back(&child);
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0]->getPosition(), vector3df(3.0f, 0.0f, 0.0f));
    size_t flagsUnderModel = 0;
    for (const ISceneNode& child : model->getChildren())
        if (child.getPosition() == vector3df(0.0f, 0.0f, 4.0f)) ++flagsUnderModel;
    EXPECT_EQ(flagsUnderModel, 1u);
    // Each flag's spark hangs under the flag's own "n" (named "N" in its info), 1 up.
    EXPECT_EQ(effects[1]->GetAnchor()->getParent()->getParent()->getParent(), flags[0]);
    // Absolute positions are brought up to date here before one is read. The height is 5 for the
    // item's tower, 5 for the flag's tower and 1 for the spark, 11 in all; the x of 3 is the
    // flag's own offset.
    model->refreshAbsolutePosition(true);
    EXPECT_EQ(effects[1]->GetAnchor()->getAbsolutePosition(), vector3df(3.0f, 11.0f, 0.0f));

    EXPECT_TRUE(item->IsPickable());
    EXPECT_EQ(mesh->getID(), ItemInstance::kPickableId);
    EXPECT_EQ(skinned->getID(), ItemInstance::kPickableId);
    EXPECT_EQ(other->getID(), 3);
    // Switching picking off sets the ids of the meshes to 0, whereas the plain node keeps its 3
    // throughout because it is never marked.
    item->SetPickable(false);
    EXPECT_EQ(mesh->getID(), 0);
    EXPECT_EQ(skinned->getID(), 0);
    item->SetPickable(true);
    EXPECT_EQ(mesh->getID(), ItemInstance::kPickableId);
    EXPECT_EQ(skinned->getID(), ItemInstance::kPickableId);
}

TEST_F(ItemModelTest, AModelWithoutAnimatorsGetsNoPlayer) {
    writeModel(kItemModel, towerModel());
    const NodePtr model = LoadColladaScene(loader_, kItemModel);
    ASSERT_NE(model, nullptr);
    // Makes sure that the model starts without animators, so the same check after dressing shows
    // that none were added.
    ASSERT_TRUE(model->getAnimators().empty());
    const boost::intrusive_ptr<ItemInstance> item = dressed(itemTemplate("<item/>"), model);
    EXPECT_TRUE(model->getAnimators().empty());
    EXPECT_EQ(item->GetAnimationPlayer(), nullptr);
}

TEST_F(ItemModelTest, AnAnimatedModelPlaysOnlyThroughThePlayersController) {
    writeModel(kItemModel, towerModel({{"idle", 0, 400}, {"action", 400, 1000}}));
    const NodePtr model = LoadColladaScene(loader_, kItemModel);
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(model->getAnimators().empty());
    const boost::intrusive_ptr<ItemInstance> item = dressed(itemTemplate("<item/>"), model);
    const std::shared_ptr<AnimationPlayer> player = item->GetAnimationPlayer();
    ASSERT_NE(player, nullptr);
    // The model arrives with animators of its own; after dressing the player's controller is the
    // only one left, so nothing else can move the nodes behind the player's back.
    ASSERT_EQ(model->getAnimators().size(), 1u);
    EXPECT_EQ(model->getAnimators().front().get(), player->GetController().get());
    // The clips of the model's own animation play by the item keys.
    const auto& timeline = player->GetController()->getTimelineController();
    // The item keys stand for clips by name: the action key must select the clip called "action"
    // and the idle key the one called "idle".
    player->Play(ItemTemplate::kActionClipKey, false, 1.0f);
    EXPECT_STREQ(timeline->getClipName(timeline->getCurrentClip()), "action");
    player->SetLoop(ItemTemplate::kIdleClipKey, false, true);
    player->Play(ItemTemplate::kIdleClipKey, false, 1.0f);
    EXPECT_STREQ(timeline->getClipName(timeline->getCurrentClip()), "idle");
}

TEST_F(ItemModelTest, ItemModelsJoinTheStaticBatchOnlyWithBatchingSwitchedOn) {
    writeModel(kItemModel, towerModel({{"idle", 0, 400}}));
    const auto made = itemTemplate(R"(<item><description guid="t1" name="tower" type="item"/>
        <effects><fx guid="smoke" node="tower"/></effects></item>)");
    for (const int32_t batching : {0, 1}) {
        SCOPED_TRACE(batching);
        gametest::ConstantsScope constants(ConstantId::StaticBatching);
        constants.setInt(ConstantId::StaticBatching, batching);
        // The request is kept outside the scene and would survive from one pass to the next, so it
        // is cleared before every check.
        ClearBatchUpdateRequest();
        boost::intrusive_ptr<GameSceneManager> scene =
            new GameSceneManager(device_->getVideoDriver(), nullptr, new lumora::scene::CSceneGraphCuller());
        ASSERT_TRUE(scene->InitStaticBatching());
        boost::intrusive_ptr<ItemInstance> item = new ItemInstance(made);
        item->SetDecorServices(DecorServices::FromRegistry(managers_, loader_, effects_));
        ASSERT_TRUE(LoadItemModel(*item, loader_, scene.get()));
        const NodePtr model = item->GetSceneNodeRef();
        ASSERT_NE(model, nullptr);
        EXPECT_NE(item->GetAnimationPlayer(), nullptr) << "dressed";
        EXPECT_TRUE(item->IsPickable());
        ASSERT_NE(model->getSceneNodeFromName("tower"), nullptr);
        EXPECT_EQ(model->getSceneNodeFromName("tower")->getChildren().size(), 2u) << "\"n\" and the smoke";
        // The model is a child of the batch root exactly when batching is on, and only then is a
        // batch update asked for.
        EXPECT_EQ(model->getParent() == scene->GetStaticBatchRoot(), batching != 0);
        EXPECT_EQ(IsBatchUpdateRequested(), batching != 0);
        scene->ReleaseStaticBatch();
        // effects_ belongs to the fixture and is used by both passes, so the first pass must not
        // leave its smoke for the second.
        effects_.Clear();
    }
    // A manager's items: each model that loads is dressed; a missing one leaves its item without.
    ClearBatchUpdateRequest();
    ItemManager items("ItemManager");
    // This item is given no decor services although its template names an effect, and it still
    // gets its player.
    items.instances["tower"] = new ItemInstance(made);
    items.instances["missing"] = new ItemInstance(ItemTemplate::Create("none"));
    // The result counts the models that loaded, 1 of the 2 items here; the failed one does not
    // stop the other. With a null scene the models are not put into any scene.
    EXPECT_EQ(LoadItemModels(items, loader_, nullptr), 1u);
    EXPECT_NE(items.instances["tower"]->GetAnimationPlayer(), nullptr);
    EXPECT_EQ(items.instances["missing"]->GetSceneNodeRef(), nullptr);
    EXPECT_FALSE(IsBatchUpdateRequested()) << "no scene, no batch";
}

TEST_F(ItemModelTest, AStaticPoseHoldsTheSkinsOfTheStaticPart) {
    writeModel(kItemModel, gametest::skinStripModel("mystatic"));
    boost::intrusive_ptr<ItemInstance> item = new ItemInstance(itemTemplate("<item/>"));
    item->SetStaticPose(true); // without a model: nothing
    const NodePtr model = LoadColladaScene(loader_, kItemModel);
    ASSERT_NE(model, nullptr);
    // The node is set without Refresh, as the static pose acts on the model's skins and needs no
    // dressing.
    item->SetSceneNode(model);
    const NodePtr skinned = model->getSceneNodeFromType(lumora::scene::ESNT_DATABASE_SKINNED_MESH);
    ASSERT_NE(skinned, nullptr);
    // The unchecked casts rely on the lookup above, which found this node by its skinned mesh
    // type. Binding a reference keeps watching the same mesh, so both switches below are seen on
    // it.
    const auto& skin = static_cast<lumora::collada::CSkinnedMesh&>(
        *static_cast<lumora::scene::IMeshSceneNode&>(*skinned).getMesh());
    item->SetStaticPose(true);
    EXPECT_TRUE(skin.isStaticSkinning());
    item->SetStaticPose(false);
    EXPECT_FALSE(skin.isStaticSkinning());
}

} // namespace
