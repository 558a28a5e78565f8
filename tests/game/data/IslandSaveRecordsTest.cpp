/*
 * Checks that an island's monsters and items survive a save, and that damaged data is refused as a
 * whole. Instances made by the helpers are filed in the game's own registry, written out, moved as
 * raw streams into a reading archive and loaded into a second registry. Stream 2 carries the
 * monsters and stream 3 the items, each opening with a four-byte count, which the tests compare or
 * overwrite directly. The second registry keeps its contents until cleared, so a test that loads
 * successfully several times has to empty it between loads.
 */
#include "support/game/GameFixture.h"

#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using lumora::core::vector3df;

// Lowest byte first, matching how the streams store a count: le32(2) gives the bytes 02 00 00 00.
std::string le32(uint32_t word) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(char((word >> shift) & 0xFF));
    return bytes;
}

// The home island with two monster templates and four item kinds in the game's registry and in a second
// registry that loads what the first saved.
class IslandSaveRecordsTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        mode_ = new MainWorldGameMode(*game_);
        game_->SetGameMode(mode_);
        // Records name their template by id, so the loading registry needs the same ids as the
        // saving one; without them every load would end as an unknown template.
        for (ManagerRegistry* registry : {&game_->GetManagers(), &loading_}) {
            for (const char* id : {"drake01", "golem01"}) {
                auto made = std::make_shared<MonsterTemplate>(id);
                made->SetName(id);
                made->GetMutableStats(1).hp = 40.0f;
                registry->GetMonsterManager()->templates.emplace(id, made);
            }
            for (const auto& [id, category] : {std::pair<const char*, int32_t>{"hut01", IC_HABITAT},
                                               {"statue01", IC_DECORATION},
                                               {"bowl01", IC_NEED_ITEM},
                                               {"plain01", IC_NONE}}) {
                auto made = ItemTemplate::Create(id);
                made->SetName(id);
                made->SetCategory(category);
                // Each kind carries the bonus, the habitat too, so a total shows which items were
                // filed as decorations.
                made->AddDecorationBonus("happy", 4);
                registry->GetItemManager()->templates.emplace(id, made);
            }
        }
    }
    // The loading registry is a member and would otherwise keep its instances until the fixture is
    // destroyed, after the base class has already taken the game down.
    void TearDown() override {
        loading_.ClearInstances();
        game_->GetManagers().ClearInstances();
        GameFixture::TearDown();
    }

    ManagerRegistry& saving() { return game_->GetManagers(); }
    // Files a monster of a template registered in SetUp; at() throws for another id. Level 2 is
    // set so that the round trip has a value to find again. An origin of 0 is saved, while the 2
    // used for a battle's monster keeps it out of the records.
    MonsterInstancePtr monster(const char* templateId, int32_t origin = 0) {
        auto made = std::dynamic_pointer_cast<MonsterTemplate>(
            saving().GetMonsterManager()->templates.at(templateId));
        MonsterInstancePtr monster(new MonsterInstance(made));
        monster->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        monster->SetOrigin(origin);
        monster->SetEvolutionLevel(2);
        saving().GetMonsterManager()->AddInstance(monster);
        return monster;
    }
    // No separate filing step as for monsters: CreateInstance already enters the item in the
    // manager, so callers may drop the returned pointer.
    ItemManager::ItemPtr item(const char* templateId) {
        ItemManager::ItemPtr made =
            saving().GetItemManager()->CreateInstance(templateId, lumora::core::matrix4());
        made->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        return made;
    }
    // The saved streams 2 and 3 in a reading archive.
    void saveInto(SaveArchive& reading) {
        SaveArchive archive(true);
        saving().Save(archive);
        for (uint32_t stream : {2u, 3u})
            reading.SetStreamData(stream, archive.GetStreamData(stream), archive.GetStreamSize(stream));
        reading.Reset();
    }
    // The size is passed along because the bytes contain zeros, three of them in a count of 2
    // alone; a plain C string would stop at the first.
    std::string stream(const SaveArchive& archive, uint32_t index) const {
        return std::string(reinterpret_cast<const char*>(archive.GetStreamData(index)),
                           archive.GetStreamSize(index));
    }
    // Instances are keyed by ids made during the load, so their order says nothing about the
    // templates; sorting makes the list comparable.
    std::vector<std::string> loadedMonsterTemplates() const {
        std::vector<std::string> ids;
        for (const auto& entry : loading_.GetMonsterManager()->instances)
            ids.push_back(static_cast<MonsterInstance*>(entry.second.get())->GetTemplate()->GetName());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Habitats are also kept in a list of their own, so an empty instance map alone would not
    // prove that nothing was filed.
    bool loadedNothing() const {
        return loading_.GetMonsterManager()->instances.empty() &&
               loading_.GetItemManager()->instances.empty() &&
               loading_.GetItemManager()->GetHabitats().empty();
    }

    MainWorldGameMode* mode_ = nullptr;
    ManagerRegistry loading_;
};

TEST_F(IslandSaveRecordsTest, ARoundTripKeepsTheTemplatesAndRecordsWithNewIds) {
    const MonsterInstancePtr drake = monster("drake01");
    drake->SetCustomName("Spike");
    const MonsterInstancePtr golem = monster("golem01");
    monster("drake01", 2); // a battle's temporary monster
    const ItemManager::ItemPtr hut = item("hut01");
    item("statue01");
    item("bowl01");
    item("plain01");

    SaveArchive reading(false);
    saveInto(reading);
    EXPECT_EQ(le32(2), stream(reading, 2).substr(0, 4)) << "the temporary monster is not counted";
    EXPECT_EQ(le32(2), stream(reading, 3).substr(0, 4)) << "need items and items without category stay out";
    loading_.Load(reading);
    EXPECT_FALSE(reading.HasReadError());
    EXPECT_EQ((std::vector<std::string>{"drake01", "golem01"}), loadedMonsterTemplates());
    EXPECT_EQ(0u, loading_.GetMonsterManager()->instances.count(drake->GetName())) << "fresh ids";
    EXPECT_EQ(0u, loading_.GetItemManager()->instances.count(hut->GetName()));
    // Either of the two loaded monsters may come first, so the custom name is searched for across
    // both.
    bool named = false;
    for (const auto& entry : loading_.GetMonsterManager()->instances) {
        const auto* loaded = static_cast<MonsterInstance*>(entry.second.get());
        EXPECT_EQ(2u, loaded->GetEvolutionLevel());
        named = named || loaded->GetCustomName() == "Spike";
    }
    EXPECT_TRUE(named);
    ASSERT_EQ(1u, loading_.GetItemManager()->GetHabitats().size());
    EXPECT_EQ("hut01", loading_.GetItemManager()->GetHabitats().front()->GetTemplate()->GetName());
    EXPECT_EQ(1u, loading_.GetItemManager()->GetDecorations().size());
    // The hut has a bonus of 4 as well; a result of 8 would mean that it was counted as a
    // decoration.
    EXPECT_EQ(4, loading_.GetItemManager()->GetDecorationBonus("happy")) << "filed with its bonus";
}

TEST_F(IslandSaveRecordsTest, AnItemBeingPlacedIsLeftOutAndTheCountMatches) {
    const ItemManager::ItemPtr moved = item("statue01");
    item("hut01");
    // The statue and the first hut are always saved, which makes 2. A hut being bought or taken
    // from the bag is not placed yet and adds nothing; one being moved already belongs to the
    // island and makes 3.
    for (auto [action, saved] :
         {std::pair<EditModeController::EditAction, uint32_t>{EditModeController::EA_BUY, 2},
          {EditModeController::EA_FROM_BAG, 2},
          {EditModeController::EA_MOVE, 3}}) {
        // Ending an edit of an item not yet placed discards it, so each edit gets a new one.
        mode_->GetEditController().EndEdit();
        mode_->GetEditController().BeginEdit(item("hut01"), action);
        SaveArchive reading(false);
        saveInto(reading);
        EXPECT_EQ(le32(saved), stream(reading, 3).substr(0, 4)) << action;
        loading_.Load(reading);
        EXPECT_FALSE(reading.HasReadError()) << action;
        // A count below the number of records written would load without an error but leave bytes
        // unread.
        EXPECT_TRUE(reading.IsCurrentStreamReadToEnd()) << "as many records as counted";
        EXPECT_EQ(saved, loading_.GetItemManager()->instances.size()) << action;
        // Without this the next pass would add its items to these and the size check would fail.
        loading_.ClearInstances();
    }
    mode_->GetEditController().EndEdit();
}

// Damaged monster or item records fail the load and leave nothing filed.
TEST_F(IslandSaveRecordsTest, DamagedRecordsFailTheLoadAndFileNothing) {
    monster("drake01");
    item("hut01");
    SaveArchive whole(false);
    saveInto(whole);
    const std::string monsters = stream(whole, 2);
    const std::string items = stream(whole, 3);
    // Works on its own copy and overwrites only the first four bytes, so the records behind the
    // count stay intact.
    auto withCount = [](std::string bytes, uint32_t count) { return bytes.replace(0, 4, le32(count)); };
    // The substitute ids are as long as the real ones, so all other bytes keep their place and
    // only the template lookup can fail. Should an id be absent from the stream, find returns npos
    // and replace throws.
    std::string unknown = monsters;
    unknown.replace(unknown.find("drake01"), 7, "dragon7");
    std::string unknownItem = items;
    unknownItem.replace(unknownItem.find("hut01"), 5, "hut99");
    struct Case {
        const char* what;
        std::string monsters;
        std::string items;
        const char* line; // what the log names
    };
    // One monster and one item were saved, so even a count of 2 is too high. In the item cases the
    // monster stream is intact, which shows that a failure in the later stream leaves no monsters
    // behind either.
    const Case cases[] = {
        {"monster count 2^31 - 1", withCount(monsters, 0x7FFFFFFF), items, "monster count"},
        {"monster count -1", withCount(monsters, 0xFFFFFFFF), items, "monster count"},
        {"monster count 2", withCount(monsters, 2), items, "monster count"},
        {"unknown monster template", unknown, items, "unknown monster template dragon7"},
        {"monster record cut", monsters.substr(0, monsters.size() - 3), items, "monster record of drake01"},
        {"item count 2^31 - 1", monsters, withCount(items, 0x7FFFFFFF), "item count"},
        {"item count -1", monsters, withCount(items, 0xFFFFFFFF), "item count"},
        {"unknown item template", monsters, unknownItem, "unknown item template hut99"},
        {"item record cut", monsters, items.substr(0, items.size() - 1), "item record of hut01"},
    };
    // The loading registry is not cleared between cases, so anything a failed load left behind
    // would also fail the cases after it. The log capture is new each time, so a line from an
    // earlier case cannot satisfy a later one.
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        SaveArchive reading(false);
        reading.SetStreamData(2, reinterpret_cast<const uint8_t*>(c.monsters.data()),
                              uint32_t(c.monsters.size()));
        reading.SetStreamData(3, reinterpret_cast<const uint8_t*>(c.items.data()), uint32_t(c.items.size()));
        reading.Reset();
        loading_.Load(reading);
        EXPECT_TRUE(reading.HasReadError()) << c.what;
        EXPECT_TRUE(loadedNothing()) << c.what;
        // A count is refused before any record is read.
        EXPECT_TRUE(
            log.contains(twf::kStandardError, std::string("Island save unreadable: ") + c.line + "\n"))
            << c.what;
    }
    // An archive with no streams set counts as an island without records, not as damage.
    SaveArchive older(false); // from before the island was saved
    loading_.Load(older);
    EXPECT_FALSE(older.HasReadError());
    EXPECT_TRUE(loadedNothing());
    // Loads into the same registry that has just refused all the damaged cases, so a failed load
    // must not spoil it for a good one.
    whole.Reset();
    loading_.Load(whole);
    EXPECT_FALSE(whole.HasReadError());
    EXPECT_EQ(1u, loading_.GetMonsterManager()->instances.size()) << "the undamaged save loads";
}

} // namespace
