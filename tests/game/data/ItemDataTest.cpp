/*
 * Checks how item data reaches memory from its files and from saves. Template tests publish XML
 * through a replaceable file source and read it back with ItemTemplate::Load, while layout tests
 * write real files into a temporary directory and fill a WorldGrid from them. The registry test
 * counts references to learn who owns the managers. The save tests write items or hand-made
 * records into a SaveArchive, reset it and load into a fresh item, so whatever the fresh item then
 * holds must have come from the archive.
 */
#include "core/xml/XmlDocumentCache.h"
#include "core/xml/XmlFileSource.h"
#include "engine/save/SaveArchive.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/FxManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/PowerupManager.h"
#include "game/data/ProjectileManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemLayoutReader.h"
#include "game/data/items/ItemTemplate.h"
#include "support/EncipheredFiles.h"
#include "support/TempDir.h"

#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Publishes files_ as the XML source for the length of one test. The source is registered by raw
// pointer, so the fixture has to stay alive for as long as it is installed.
class ItemFilesTest : public ::testing::Test {
protected:
    void SetUp() override { SetXmlFileSource(&files_); }
    void TearDown() override {
        // Parsed documents may outlast the test in the cache, and another test that puts different
        // XML under the same path must not be given them. The source pointer is reset as well,
        // because files_ is destroyed with the fixture.
        ClearXmlDocumentCache();
        SetXmlFileSource(nullptr);
    }
    gametest::EncipheredFiles files_;
};

TEST_F(ItemFilesTest, ANeedItemWithoutNeedKeepsItsDefaults) {
    files_.Put("3D/items/bowl/info.xml",
               R"(<item><description guid="g1" name="bowl" type="need_item"/></item>)");
    std::shared_ptr<ItemTemplate> bowl = ItemTemplate::Create("bowl");
    bowl->Load("3D/items/bowl/info.xml");
    EXPECT_EQ(IC_NEED_ITEM, bowl->GetCategory());
    // "none" and 0 are what a template holds when its info has no need element; the category does
    // not depend on that element, as it follows from type="need_item".
    EXPECT_EQ("none", bowl->GetClass());
    EXPECT_EQ(0, bowl->GetLevel());
    // The model path is the info file's folder followed by the item's name twice over in effect:
    // "3D/items/bowl/" and then "bowl.bdae".
    EXPECT_EQ("3D/items/bowl/bowl.bdae", bowl->GetModelPath());
    EXPECT_EQ(0, bowl->GetLayout().GetWidth()) << "no layout file: an empty footprint";
    EXPECT_TRUE(bowl->GetLayout().GetCells().empty());
}

TEST_F(ItemFilesTest, AnItemReadsItsNeedPlacementsAndSounds) {
    // The document is stored under the bare folder path because that is the exact string given to
    // Load below. The elements "other" and "extra" and the sound "unknown" are there to be passed
    // over without ending the read.
    files_.Put("3D/items/house/", R"(<item>
        <description guid="g2" name="house" type="item_habitat"/>
        <need class="food" level="3"/>
        <effects><fx guid="smoke" node="chimney" x="1" y="2.5" z="-3"/><other guid="x"/><fx guid="glow"/></effects>
        <staticDecors><staticDecor guid="fence" x="4"/></staticDecors>
        <sounds itemStart="EVT_HOUSE_LOOP" ko="EVT_KO" unknown="EVT_X"/>
        <extra/>
    </item>)");
    std::shared_ptr<ItemTemplate> house = ItemTemplate::Create("house");
    house->Load("3D/items/house/"); // no "info.xml" in the path: used whole as the folder
    EXPECT_EQ("3D/items/house/house.bdae", house->GetModelPath());
    EXPECT_EQ(IC_NONE, house->GetCategory()) << "habitats get their category from the game database";
    EXPECT_EQ("food", house->GetClass());
    EXPECT_EQ(3, house->GetLevel());
    // Three children stand under effects, but only the two fx elements count. They keep their file
    // order, so "glow" gets index 1 although "other" stands between them.
    ASSERT_EQ(2u, house->GetEffects().size());
    EXPECT_EQ("smoke", house->GetEffects()[0].templateName);
    EXPECT_EQ("chimney", house->GetEffects()[0].nodeName);
    EXPECT_EQ(lumora::core::vector3df(1, 2.5f, -3), house->GetEffects()[0].position);
    EXPECT_EQ("glow", house->GetEffects()[1].templateName);
    EXPECT_EQ("", house->GetEffects()[1].nodeName);
    ASSERT_EQ(1u, house->GetStaticDecors().size());
    // Coordinates left out read as 0, so x="4" alone gives (4, 0, 0).
    EXPECT_EQ(lumora::core::vector3df(4, 0, 0), house->GetStaticDecors()[0].position);
    // Sounds are looked up by number, not by attribute name: itemStart is filed under 8 and ko
    // under 20. The size of 2 shows that the unknown attribute was dropped instead of being filed
    // under some default key.
    EXPECT_EQ("EVT_HOUSE_LOOP", house->GetSoundName(8));
    EXPECT_EQ("EVT_KO", house->GetSoundName(20));
    EXPECT_EQ(2u, house->GetSoundNames().size());
}

// Names that match no category here give 0 instead of an error. The lower-case spelling of a valid
// name also gives 0, so the comparison is case sensitive.
TEST(ItemTemplateTest, BuildingCategoriesByName) {
    EXPECT_EQ(1, ParseBuildingCategory("BDGCAT_HABITAT"));
    EXPECT_EQ(2, ParseBuildingCategory("BDGCAT_COINMAKER"));
    EXPECT_EQ(4, ParseBuildingCategory("BDGCAT_DECORATION"));
    EXPECT_EQ(0, ParseBuildingCategory("BDGCAT_NEED"));
    EXPECT_EQ(0, ParseBuildingCategory("bdgcat_habitat"));
}

// The ground layer creates the cells and the item layer then changes some of them. Cell (1, 0)
// shows the effect: plain in the ground layer it would allow both buildings and monsters, like (0,
// 0), but r="" in the item layer leaves it monster terrain only. The empty value still counts,
// since the attribute's presence is what matters.
TEST(ItemLayoutReaderTest, GroundThenItemLayerWithPresenceOnlyFlags) {
    testsupport::TempDir dir;
    const std::string path = dir.file("hut.layer");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(path) << R"(<layout>
        <description width="3" height="2"/>
        <layers>
          <layer name="ground"><cells>
            <cell x="0" z="0"/><cell x="-1" z="1" b="0"/><cell x="1" z="0"/><cell z="1"/>
          </cells></layer>
          <layer name="water"><cells><cell x="5" z="5"/></cells></layer>
          <layer name="item"><cells><cell x="1" z="0" r=""/><cell x="-1" z="1" g="1"/></cells></layer>
        </layers></layout>)";
    WorldGrid footprint;
    ItemLayoutReader(path, footprint).Load();
    EXPECT_EQ(3, footprint.GetWidth());
    EXPECT_EQ(2, footprint.GetHeight());
    // Four ground cells, and still four afterwards: the item layer's (1, 0) and (-1, 1) already
    // exist, and the water layer's (5, 5) is ignored. Negative coordinates are valid, so the
    // footprint may extend to both sides of its origin.
    EXPECT_EQ(4u, footprint.GetCells().size()) << "the other layer adds nothing";

    const GridCell& open = footprint.GetCell({0, 0});
    EXPECT_TRUE(open.HasTerrainFlag(GTF_BUILDING));
    EXPECT_TRUE(open.HasTerrainFlag(GTF_MONSTER));
    EXPECT_TRUE(open.HasStateFlag(GSF_BUILDING_FREE));
    const GridCell& nest = footprint.GetCell({-1, 1});
    EXPECT_TRUE(nest.HasTerrainFlag(GTF_NEST)) << "b=\"0\" is a nest spot";
    EXPECT_TRUE(nest.HasTerrainFlag(GTF_BUILDING)) << "from the item layer";
    EXPECT_FALSE(nest.HasTerrainFlag(GTF_MONSTER));
    EXPECT_FALSE(nest.HasStateFlag(GSF_BUILDING_FREE)) << "the item layer leaves the state";
    const GridCell& both = footprint.GetCell({1, 0});
    EXPECT_TRUE(both.HasTerrainFlag(GTF_MONSTER));
    EXPECT_FALSE(both.HasTerrainFlag(GTF_BUILDING));
    EXPECT_TRUE(both.HasStateFlag(GSF_MONSTER_FREE));
    EXPECT_TRUE(footprint.GetCell({0, 1}).HasTerrainFlag(GTF_BUILDING)) << "a missing x reads as 0";
}

TEST(ItemLayoutReaderTest, MissingOrDamagedFilesLeaveTheFootprintEmpty) {
    testsupport::TempDir dir;
    const std::string cut = dir.file("cut.layer");
    // The text stops inside a cell tag, after a complete size and the start of a ground layer. A
    // reader that kept what it had parsed so far could already have taken the size from it, yet
    // the test asserts only that no cells remain.
    std::ofstream(cut) << R"(<layout><description width="2" height="2"/><layers><layer name="ground"><cel)";
    for (const std::string& path : {dir.file("absent.layer"), cut}) {
        // Each path gets a new grid, so nothing read for one can hide a failure of the other.
        WorldGrid footprint;
        ItemLayoutReader(path, footprint).Load();
        EXPECT_TRUE(footprint.GetCells().empty()) << path;
    }
}

TEST(ManagerRegistryTest, EightEmptyManagersEachWithOneOwner) {
    // Weak pointers declared outside the block let the test look at the managers after the
    // registry has gone without keeping them alive.
    std::weak_ptr<ItemManager> items;
    std::weak_ptr<TemplateManager> powerups;
    {
        ManagerRegistry registry;
        EXPECT_EQ("ItemManager", registry.GetItemManager()->name);
        EXPECT_TRUE(registry.GetItemManager()->templates.empty());
        EXPECT_TRUE(registry.GetItemManager()->instances.empty());
        EXPECT_TRUE(registry.GetItemManager()->habitats.empty());
        EXPECT_TRUE(registry.GetItemManager()->decorations.empty());
        EXPECT_TRUE(registry.GetItemManager()->coinMakers.empty());
        EXPECT_TRUE(registry.GetItemManager()->decorationBonus.empty());
        // Copying each pointer into this array adds one reference, hence the expected count of 2
        // below: one for the registry and one for the array. The item manager is left out and is
        // checked by itself.
        const std::pair<std::shared_ptr<TemplateManager>, const char*> managers[] = {
            {registry.GetMonsterManager(), "MonsterManager"},
            {registry.GetFxManager(), "FxManager"},
            {registry.GetNeedManager(), "NeedManager"},
            {registry.GetStaticDecorManager(), "StaticDecorManager"},
            {registry.GetBattlefieldManager(), "BattlefieldManager"},
            {registry.GetProjectileManager(), "ProjectileManager"},
            {registry.GetPowerupManager(), "PowerupManager"},
        };
        for (const auto& manager : managers) {
            // A fatal assertion, because the next lines dereference the pointer.
            ASSERT_TRUE(manager.first);
            EXPECT_EQ(manager.second, manager.first->name);
            EXPECT_TRUE(manager.first->templates.empty());
            EXPECT_TRUE(manager.first->instances.empty());
            EXPECT_EQ(2, manager.first.use_count()) << manager.second << ": the registry and this copy";
        }
        items = registry.GetItemManager();
        powerups = registry.GetPowerupManager();
        // No copy of the item manager is held here, so the registry's reference is the only one.
        // The same check on powerups would give 2, as the array is still in scope.
        EXPECT_EQ(1, items.use_count());
    }
    EXPECT_TRUE(items.expired());
    EXPECT_TRUE(powerups.expired());
}

// A behaviour of another class that a damaged or hostile save may name where a generator belongs.
class OtherBehavior : public SaveableObject {
public:
    const char* GetClassName() const override { return "OtherBehavior"; }
    // Save writes one integer and Load reads one back, so the record is well formed in itself and
    // only its class is out of place.
    void Save(SaveArchive& archive) const override { archive.WriteInt(7); }
    void Load(SaveArchive& archive) override {
        int32_t ignored = 0;
        archive.ReadInt(ignored);
    }
};
// The name is registered with a factory during static initialization, so the archive is able to
// create this class. The refusal tested below is therefore about the wrong type and not about an
// unknown name.
const ClassRegistration otherRegistration("OtherBehavior", [] { return new OtherBehavior; });

// All items of a test share coinMaker_, so changing the template's parameters also affects items
// that were built before the change.
class ItemInstanceTest : public ::testing::Test {
protected:
    ItemInstanceTest() : coinMaker_(ItemTemplate::Create("mint")) {
        coinMaker_->SetCategory(IC_COIN_MAKER);
        auto params = std::make_unique<GeneratorParams>();
        // Kind 0 is the one for which CreateGenerator makes a generator, as the last test of this
        // fixture shows.
        params->kind = 0;
        coinMaker_->SetGeneratorParams(std::move(params));
    }
    boost::intrusive_ptr<ItemInstance> make() { return new ItemInstance(coinMaker_); }
    // An item record: the identity transform, then the references the writer puts.
    template <class WriteReferences>
    SaveArchive& record(SaveArchive& archive, uint32_t count, WriteReferences&& write) {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The count must equal the number of references that write puts next, because the loader
        // relies on it to know how many to read.
        archive.WriteMatrix(identity).WriteSize(count);
        write(archive);
        // Writing ends here; after the reset the archive is read from its start, so the caller can
        // hand it straight to Load.
        archive.Reset();
        return archive;
    }

    std::shared_ptr<ItemTemplate> coinMaker_;
};

TEST_F(ItemInstanceTest, ACoinMakersGeneratorRoundTripsWithFreshIdsPerArchive) {
    boost::intrusive_ptr<ItemInstance> item = make();
    item->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    item->CreateGenerator();
    ASSERT_EQ(1u, item->GetGenerators().size());
    // A distinctive value, so that finding it after loading proves that it was stored.
    item->GetGenerators()[0]->SetProduction(42.0f);
    EXPECT_EQ(item.get(), item->GetGenerators()[0]->GetOwner());

    SaveArchive first(true);
    item->Save(first);
    SaveArchive second(true);
    item->Save(second);
    // The bytes are copied out before the archives are reset for reading. Equal sizes with
    // different contents mean that the two records have the same layout and differ only in values
    // such as the object id.
    const std::vector<uint8_t> a(first.GetStreamData(1), first.GetStreamData(1) + first.GetStreamSize(1));
    const std::vector<uint8_t> b(second.GetStreamData(1), second.GetStreamData(1) + second.GetStreamSize(1));
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a, b) << "the object id keeps counting across archives";

    for (SaveArchive* archive : {&first, &second}) {
        archive->Reset();
        boost::intrusive_ptr<ItemInstance> loaded = make();
        loaded->Load(*archive);
        EXPECT_FALSE(archive->HasReadError());
        ASSERT_EQ(1u, loaded->GetGenerators().size());
        EXPECT_FLOAT_EQ(42.0f, loaded->GetGenerators()[0]->GetProduction());
        // The owner must be the newly loaded item; the saved item is still alive, so a link back
        // to it would otherwise go unnoticed.
        EXPECT_EQ(loaded.get(), loaded->GetGenerators()[0]->GetOwner());
    }
}

TEST_F(ItemInstanceTest, OnlyNewGeneratorReferencesAreTaken) {
    GeneratorBehavior generator;
    generator.SetProduction(5.0f);
    OtherBehavior other;
    {
        SaveArchive archive(true);
        // The count covers all three references, including the null one and the repeat. Null adds
        // nothing and the repeat resolves to a generator that already has its owner, so 3
        // references leave 1 generator and no read error.
        record(archive, 3, [&](SaveArchive& out) {
            out.WriteObject(nullptr);
            out.WriteGenerator(generator);
            out.WriteGenerator(generator); // the same object again: one owner only
        });
        boost::intrusive_ptr<ItemInstance> loaded = make();
        loaded->Load(archive);
        EXPECT_FALSE(archive.HasReadError());
        ASSERT_EQ(1u, loaded->GetGenerators().size());
        EXPECT_FLOAT_EQ(5.0f, loaded->GetGenerators()[0]->GetProduction());
    }
    {
        SaveArchive archive(true);
        // The valid generator comes second on purpose: it is not taken either, so loading ends at
        // the first object of the wrong class.
        record(archive, 2, [&](SaveArchive& out) {
            out.WriteObject(&other);
            out.WriteGenerator(generator);
        });
        boost::intrusive_ptr<ItemInstance> loaded = make();
        loaded->Load(archive);
        EXPECT_TRUE(archive.HasReadError()) << "another class cannot be skipped";
        EXPECT_TRUE(loaded->GetGenerators().empty());
    }
}

TEST_F(ItemInstanceTest, GeneratorsOnlyForKindZero) {
    boost::intrusive_ptr<ItemInstance> item = make();
    item->ClearGenerators();
    auto params = std::make_unique<GeneratorParams>();
    params->kind = 1;
    // The item already exists at this point, so CreateGenerator must consult the template when it
    // is called, not when the item is built.
    coinMaker_->SetGeneratorParams(std::move(params));
    item->CreateGenerator();
    EXPECT_TRUE(item->GetGenerators().empty());
    // Without parameters there is also no generator, even though the category is still coin maker.
    coinMaker_->SetGeneratorParams(nullptr);
    item->CreateGenerator();
    EXPECT_TRUE(item->GetGenerators().empty());
}

} // namespace
