#include "support/AudioEventRecorder.h"
#include "support/LogCapture.h"
#include "support/game/GameFixture.h"
#include "support/game/SavedProfile.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "engine/scene/GameSceneManager.h"
#include "game/behaviors/GeneratorBehavior.h"
#include "game/data/CharacterInstance.h"
#include "game/data/CloudSaveGlue.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/save/CoreRecords.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/Lottery.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Rewards.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/modes/VisitGameModes.h"
#include "game/social/FriendManager.h"
#include "game/social/MailInbox.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "twf/fs/Fs.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace scene = lumora::scene;
using TileSet = std::set<std::pair<int32_t, int32_t>>;
using NodePtr = boost::intrusive_ptr<scene::ISceneNode>;

TileSet unlockedTiles(GameMode& mode) {
    TileSet open;
    for (const LandTile& tile : mode.GetLandTiles().GetTiles())
        if (!tile.locked) open.insert({tile.x, tile.z});
    return open;
}

// The sample island (world.txt) has 4 x 4 land tiles, -2 to 1 both ways; a new game opens the 2 x 2
// block x -1 and 0, z 0 and 1.
const TileSet kStartingTiles = {{-1, 0}, {-1, 1}, {0, 0}, {0, 1}};

// Games over one scene and one documents folder: a game can be ended and a fresh one started on the
// save the first one wrote.
class IslandSaveTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        driver_ = new gametest::RecordingDriver(calls_);
        scene_ = new GameSceneManager(driver_, nullptr, new scene::CSceneGraphCuller());
        sound_.emplace();
        PrepareGame();
    }
    void TearDown() override {
        sound_.reset();
        ClearBatchUpdateRequest();
        game_->UseScene(nullptr);
        GameFixture::TearDown();
    }

    void PrepareGame() {
        game_->UseScene(scene_.get());
        game_->UnlockSave(); // as the last loading step does
        game_->playerProfile = new PlayerProfile();
    }
    void RestartGame() {
        game_->UseScene(nullptr);
        game_->destroy();
        game_ = new gametest::OpenGame();
        twf::Fs::get()->setDocumentsPath(documents_.documents().c_str()); // a new game sets its own
        PrepareGame();
    }

    // Cover and sign models are empty nodes; each load is counted by path.
    void CountModels(GameMode& mode) {
        mode.GetLandTiles().SetSceneLoader([this](const std::string& path) -> NodePtr {
            models_.push_back(path);
            return new scene::CEmptySceneNode(0);
        });
    }
    int ModelLoads(const std::string& path) const {
        return int(std::count(models_.begin(), models_.end(), path));
    }

    // The home island as the game's state, loaded as the game's loading step does.
    MainWorldGameMode& LoadHomeIsland() {
        game_->CheckSaveGame();
        auto* home = new MainWorldGameMode(*game_);
        CountModels(*home);
        game_->SetGameMode(home);
        while (!home->IsLoaded())
            home->LoadStep();
        return *home;
    }

    // A visit's frames load it, one step each; false when it gave up or never finished.
    static bool LoadVisit(GameMode& visit) {
        constexpr int kMostFrames = 64;
        auto* state = dynamic_cast<VisitGameMode*>(&visit);
        for (int frame = 0; state && frame < kMostFrames && !state->IsLoaded() && !state->HasGivenUp();
             ++frame)
            state->Update(0.016f);
        return state && state->IsLoaded();
    }

    static constexpr float kOlderTimers[UsageTimers::kCount] = {2.0f, 3.25f, 0.0f, 7.0f, 1.5f, 40.0f};

    // A save of an older build: stream 1 holds the pack list, the time, the words of the records that
    // build wrote, the usage timers and one message.
    void SaveOlderIsland(const std::vector<int32_t>& words) {
        SaveArchive old(true);
        old.Apply(SaveArchive::Stream1).WriteSize(0).WriteTime(std::time(nullptr));
        for (const int32_t word : words)
            old.WriteInt(word);
        for (const float seconds : kOlderTimers)
            old.WriteFloat(seconds);
        old.WriteSize(1).WriteString("a gift");
        PlayerProfile().Save(old.Apply(SaveArchive::Stream5));
        old.Apply(SaveArchive::Stream4) << game_->GetOptions();
        ASSERT_TRUE(CloudSaveGlue().Save(old, false));
    }
    // The saved counters, the saved counter 4 as counter 5 and counter 4 holding what this run
    // counted on counter 5 before the load: nothing, as no frame ran.
    void ExpectLoadedTimers(const float* saved, const std::string& row) {
        const UsageTimers& loaded = game_->GetUsageTimers();
        for (int timer = 0; timer < 4; ++timer)
            EXPECT_EQ(saved[timer], loaded.Get(timer)) << row << " timer " << timer;
        EXPECT_EQ(0.0f, loaded.Get(4)) << row;
        EXPECT_EQ(saved[4], loaded.Get(5)) << row;
    }
    void ExpectOlderIslandsRecords() {
        ExpectLoadedTimers(kOlderTimers, "");
        EXPECT_EQ(1u, game_->inbox.GetMessageCount());
    }
    // A new game whose campaign holds the database's three missions, not yet loaded from the save.
    CampaignProgress& RestartWithThreeMissions() {
        RestartGame();
        for (const char* id : {"M0", "M1", "M2"}) {
            auto mission = boost::make_shared<MissionRecord>();
            mission->id = id;
            game_->campaign.AddMission(mission);
        }
        return game_->campaign;
    }

    // Back home after the visits: the starting tiles and the one the player bought, (1, 0).
    void ExpectHomeTilesBack() {
        game_->ChangeGameState(0, false);
        GameMode& home = *game_->GetGameMode();
        CountModels(home);
        while (!home.IsLoaded())
            home.LoadStep();
        TileSet expected = kStartingTiles;
        expected.insert({1, 0});
        EXPECT_EQ(expected, unlockedTiles(home));
    }

    std::vector<uint8_t> SavedStream(uint32_t index) {
        SaveArchive archive(false);
        EXPECT_TRUE(CloudSaveGlue().Load(archive, false));
        const uint8_t* data = archive.GetStreamData(index);
        return std::vector<uint8_t>(data, data + archive.GetStreamSize(index));
    }

    gametest::CallLog calls_;
    boost::intrusive_ptr<gametest::RecordingDriver> driver_;
    boost::intrusive_ptr<GameSceneManager> scene_;
    std::optional<testsupport::AudioEventRecorder> sound_; // made once the game's application is
    std::vector<std::string> models_;
};

const char kCoverModel[] = "data/3D/land_tile_cover.bdae";

TEST_F(IslandSaveTest, BoughtTilesComeBackInAFreshGame) {
    MainWorldGameMode& home = LoadHomeIsland();
    ASSERT_FALSE(game_->HasSaveGame());
    ASSERT_EQ(kStartingTiles, unlockedTiles(home));
    home.GetLandTiles().UnlockAt(1, 0);
    game_->SaveGame(true, false);

    // Stream 1 after the pack list and the time: the count, then the pairs in x, then z order.
    SaveArchive saved(false);
    ASSERT_TRUE(CloudSaveGlue().Load(saved, false));
    saved.Reset();
    uint32_t packs = 1;
    time_t savedAt = 0;
    saved.Apply(SaveArchive::Stream1).ReadSize(packs).ReadTime(savedAt);
    ASSERT_EQ(0u, packs);
    std::vector<int32_t> record(11, -9);
    for (int32_t& value : record)
        saved.ReadInt(value);
    EXPECT_EQ((std::vector<int32_t>{5, -1, 0, -1, 1, 0, 0, 0, 1, 1, 0}), record);

    RestartGame();
    models_.clear();
    ClearBatchUpdateRequest();
    MainWorldGameMode& again = LoadHomeIsland();
    EXPECT_TRUE(IsBatchUpdateRequested()) << "the covers are batched though no tile was bought";
    ASSERT_TRUE(game_->HasSaveGame());
    TileSet expected = kStartingTiles;
    expected.insert({1, 0});
    EXPECT_EQ(expected, unlockedTiles(again));
    // The save was read before the models were built: bought tiles never got a cover.
    EXPECT_EQ(16 - 5, ModelLoads(kCoverModel));
    EXPECT_EQ(nullptr, again.GetLandTiles().Find(1, 0)->cover);
}

// The developer's layout file holds the pack list and the bought tiles; a load asked to reload it
// opens its tiles on top of the save's.
TEST_F(IslandSaveTest, ThePreparedLayoutFileCarriesTheTiles) {
    MainWorldGameMode& home = LoadHomeIsland();
    game_->SaveGame(true, false);
    home.GetLandTiles().UnlockAt(-2, 1);
    game_->SaveItemsBuildings();
    const std::string written =
        ConstantsTable::GetInstance().Get(ConstantId::ItemsBuildingsFileName).GetString();
    ASSERT_EQ(0, std::rename(written.c_str(), "data/itemsBuildings.sav"));

    RestartGame();
    EXPECT_EQ(kStartingTiles, unlockedTiles(LoadHomeIsland())) << "only when asked for";
    RestartGame();
    game_->RequestReloadItemsBuildings();
    TileSet expected = kStartingTiles;
    expected.insert({-2, 1});
    EXPECT_EQ(expected, unlockedTiles(LoadHomeIsland()));
}

float floatWithBits(int32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Builds before the land tiles were saved wrote stream 1 as the pack list, the time, the usage
// timers and the mail inbox. Such a save loads with the new game's tiles and loses nothing, whether
// its timers read as no tiles, as a huge tile count, or as two tiles that exist.
TEST_F(IslandSaveTest, ASaveFromBeforeTheTileRecordKeepsItsRecordsAndTheStartingTiles) {
    const std::vector<std::vector<float>> timerRows = {
        {0.0f, 3.25f, 0.0f, 7.0f, 1.5f, 40.0f},
        {12.5f, 3.25f, 0.0f, 7.0f, 1.5f, 40.0f},
        {floatWithBits(2), floatWithBits(1), 0.0f, floatWithBits(1), floatWithBits(1), 40.0f}};
    for (const std::vector<float>& timers : timerRows) {
        ASSERT_EQ(size_t(UsageTimers::kCount), timers.size());
        const float firstTimer = timers[0];
        SaveArchive old(true);
        old.Apply(SaveArchive::Stream1).WriteSize(0).WriteTime(std::time(nullptr));
        for (const float seconds : timers)
            old.WriteFloat(seconds);
        old.WriteSize(2).WriteString("a gift").WriteString("a visit");
        PlayerProfile profile;
        profile.softAccount.SetBalance(23);
        profile.Save(old.Apply(SaveArchive::Stream5));
        game_->GetOptions().languageIndex = 3;
        old.Apply(SaveArchive::Stream4) << game_->GetOptions();
        ASSERT_TRUE(CloudSaveGlue().Save(old, false));

        RestartGame();
        MainWorldGameMode& home = LoadHomeIsland();
        ASSERT_TRUE(game_->HasSaveGame());
        EXPECT_EQ(kStartingTiles, unlockedTiles(home)) << firstTimer;
        ExpectLoadedTimers(timers.data(), std::to_string(firstTimer));
        EXPECT_EQ(2u, game_->inbox.GetMessageCount()) << firstTimer;
        EXPECT_EQ(23, game_->GetPlayerProfile()->softAccount.GetBalance()) << firstTimer;
        EXPECT_EQ(3, game_->GetOptions().languageIndex) << firstTimer;

        // The next save has the record; it reads back as written.
        home.GetLandTiles().UnlockAt(-2, 0);
        game_->SaveGame(true, false);
        RestartGame();
        TileSet expected = kStartingTiles;
        expected.insert({-2, 0});
        EXPECT_EQ(expected, unlockedTiles(LoadHomeIsland())) << firstTimer;
        EXPECT_EQ(timers[1], game_->GetUsageTimers().Get(1)) << firstTimer;
        EXPECT_EQ(2u, game_->inbox.GetMessageCount()) << firstTimer;
    }
}

// Builds before the campaign's index was saved wrote the land tiles, then the usage timers. Such a
// save keeps its timers and mail, and the campaign stays where it was.
TEST_F(IslandSaveTest, ASaveFromBeforeTheCampaignIndexKeepsItsRecords) {
    SaveOlderIsland({0}); // no bought tiles
    CampaignProgress* campaign = &RestartWithThreeMissions();
    campaign->SetUnlockedIndex(1);
    LoadHomeIsland();
    ExpectOlderIslandsRecords();
    EXPECT_EQ(1, campaign->GetUnlockedIndex());

    // The next save holds the index; a later load reads it back.
    campaign->UnlockNextMission();
    game_->SaveGame(true, false);
    campaign = &RestartWithThreeMissions();
    ASSERT_EQ(0, campaign->GetUnlockedIndex());
    LoadHomeIsland();
    EXPECT_EQ(2, campaign->GetUnlockedIndex());
    EXPECT_EQ(kOlderTimers[1], game_->GetUsageTimers().Get(1));
}

// Builds before the lottery's block was saved wrote the campaign's index, then the usage timers. Such
// a save keeps its records and the lottery keeps its free pick; the next save holds the block.
TEST_F(IslandSaveTest, ASaveFromBeforeTheLotteryBlockKeepsItsRecords) {
    SaveOlderIsland({0, 2}); // no bought tiles, then the campaign's index
    RestartWithThreeMissions();
    LoadHomeIsland();
    ExpectOlderIslandsRecords();
    EXPECT_EQ(2, game_->campaign.GetUnlockedIndex());
    EXPECT_TRUE(game_->lottery.HasFreePick());

    // The next save holds the block; a later load reads it back.
    game_->lottery.SetClock([] { return time_t(1234567); });
    game_->lottery.AddGift(LotteryGift{"card", "SAMPLE_GIFT", {1.0f, 0.0f, 0.0f}});
    game_->lottery.PickGift(0); // the free pick taken: its countdown starts now
    game_->SaveGame(true, false);
    RestartWithThreeMissions();
    LoadHomeIsland();
    EXPECT_FALSE(game_->lottery.HasFreePick());
    EXPECT_EQ(kOlderTimers[1], game_->GetUsageTimers().Get(1));
    EXPECT_EQ(2, game_->campaign.GetUnlockedIndex());
}

// The friend of the id, with the island, becomes the one visited.
void visitFriend(FriendManager& friends, const std::string& id, std::vector<uint8_t> island) {
    auto visited = std::make_shared<Friend>(id, FriendManager::kCommunityProvider);
    visited->island = std::move(island);
    friends.AddFriend(visited);
    friends.SetVisitedFriend(visited);
}

// A friend's island as the island upload lays it out: stream 1 holds the pack list, then the bought
// tiles; the archive in its memory form.
std::vector<uint8_t> friendIsland(const TileSet& bought) {
    SaveArchive island(true);
    island.Apply(SaveArchive::Stream1).WriteSize(1).WriteString("PACK_FRIEND");
    island.WriteInt(int32_t(bought.size()));
    for (const auto& tile : bought)
        island.WriteInt(tile.first).WriteInt(tile.second);
    return island.SaveToMemory();
}

// A visited island shows the tiles its owner bought open and the others under their covers, as the
// friend's archive says, with no purchase effect or sound. The player's saved island stays as it was.
TEST_F(IslandSaveTest, AVisitShowsTheFriendsLockedLandAndLeavesThePlayersTilesAlone) {
    LoadHomeIsland().GetLandTiles().UnlockAt(1, 0);
    game_->SaveGame(true, false);
    const std::vector<uint8_t> homeStream = SavedStream(1);

    struct Visit {
        const char* friendId;
        int32_t kind;
        std::vector<uint8_t> island;
        size_t open; // of the 16 tiles
    };
    const Visit visits[] = {{"two bought tiles", 1, friendIsland({{-2, -2}, {1, 1}}), 2},
                            {"a random player", 2, friendIsland({{0, 0}}), 1},
                            {"no island", 1, {}, 0},
                            {"a damaged island", 2, {1, 2, 3, 4, 5, 6, 7, 8}, 0}};
    game_->friendManager = new FriendManager(game_->socialConnection);
    for (const Visit& visit : visits) {
        visitFriend(*game_->friendManager, visit.friendId, visit.island);
        game_->effects.Clear();
        sound_->events.clear();
        models_.clear();
        game_->ChangeGameState(visit.kind, false);
        GameMode& mode = *game_->GetGameMode();
        ASSERT_EQ(visit.kind, mode.GetKind());
        CountModels(mode);
        EXPECT_LT(game_->GetSaveLock(), 0) << visit.friendId;
        ASSERT_TRUE(LoadVisit(mode)) << visit.friendId;
        EXPECT_EQ(0, game_->GetSaveLock()) << visit.friendId;

        EXPECT_EQ(visit.open, unlockedTiles(mode).size()) << visit.friendId;
        EXPECT_EQ(int(16 - visit.open), ModelLoads(kCoverModel)) << visit.friendId;
        size_t covered = 0;
        for (const LandTile& tile : mode.GetLandTiles().GetTiles()) {
            const bool shown = tile.cover && tile.cover->getParent();
            EXPECT_EQ(tile.locked, shown) << visit.friendId << " " << tile.x << "," << tile.z;
            covered += shown ? 1 : 0;
        }
        EXPECT_EQ(16 - visit.open, covered) << visit.friendId;
        EXPECT_TRUE(game_->effects.GetSpawnedEffects().empty()) << visit.friendId;
        for (const ::core::audio::AudioEvent& sound : sound_->events)
            EXPECT_NE("EVT_BUY_TILE", sound.GetName()) << visit.friendId;

        game_->SaveGame(true, false);
        EXPECT_EQ(homeStream, SavedStream(1)) << visit.friendId;
    }

    ExpectHomeTilesBack();
}

// A friend's island without tiles whose monster stream holds the count and one record's template id.
std::vector<uint8_t> islandWithMonsters(int32_t count, const std::string& templateId) {
    SaveArchive island(true);
    island.Apply(SaveArchive::Stream1).WriteSize(0).WriteInt(0);
    island.Apply(SaveArchive::Stream2).WriteInt(count).WritePooledString(templateId);
    return island.SaveToMemory();
}

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A visited island whose records cannot be read is not shown half loaded: the visit stops, says why,
// holds none of its instances and asks for the home island, whose save nothing rewrites meanwhile.
TEST_F(IslandSaveTest, AVisitGivesUpOnADamagedIslandAndTheHomeSaveStaysAsItWas) {
    LoadHomeIsland().GetLandTiles().UnlockAt(1, 0);
    game_->SaveGame(true, false);
    const std::string saveFile =
        DocumentsFile(ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString());
    const std::vector<char> homeSave = fileBytes(saveFile);
    ASSERT_FALSE(homeSave.empty());

    struct Damage {
        const char* friendId;
        std::vector<uint8_t> island;
    };
    const Damage damages[] = {{"an unknown monster", islandWithMonsters(1, "no_such_monster")},
                              {"a huge count", islandWithMonsters(0x7fffffff, "drake")},
                              {"a negative count", islandWithMonsters(-1, "drake")}};
    game_->friendManager = new FriendManager(game_->socialConnection);
    for (const Damage& damage : damages) {
        visitFriend(*game_->friendManager, damage.friendId, damage.island);
        game_->ChangeGameState(2, false);
        auto& visit = dynamic_cast<VisitGameMode&>(*game_->GetGameMode());
        CountModels(visit);
        testsupport::LogCapture log;
        EXPECT_FALSE(LoadVisit(visit));
        EXPECT_TRUE(visit.HasGivenUp()) << damage.friendId;
        EXPECT_FALSE(visit.IsLoaded()) << damage.friendId;
        EXPECT_TRUE(game_->GetManagers().GetMonsterManager()->instances.empty()) << damage.friendId;
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const testsupport::LogCapture::Line& line) {
            return line.severity == twf::LogSeverity::Error &&
                   line.text.find("Visit given up: the visited island is damaged") != std::string::npos;
        })) << damage.friendId;
        EXPECT_TRUE(game_->stateChangePending) << damage.friendId;
        EXPECT_EQ(0, game_->stateChangeKind) << "the home island";
        game_->SaveGame(true, false);
        EXPECT_EQ(homeSave, fileBytes(saveFile)) << damage.friendId;
    }

    ExpectHomeTilesBack();
}

size_t cellsCoveredByHabitats(GameMode& mode) {
    size_t covered = 0;
    for (const auto& cell : mode.GetWorldGrid().GetCells())
        if (cell.second.HasStateFlag(GSF_COVERED_BY_HABITAT)) ++covered;
    return covered;
}

TEST_F(IslandSaveTest, LoadedIslandsPutTheirItemsOnTheGridAndVisitsStopProduction) {
    // A habitat of one solid cell standing on the island, with a generator running.
    const auto habitat = ItemTemplate::Create("hut");
    habitat->SetCategory(IC_HABITAT);
    habitat->GetLayout().SetSize(1, 1);
    habitat->GetLayout().GetOrAddCell(0, 0);
    const boost::intrusive_ptr<ItemInstance> item = new ItemInstance(habitat);
    item->SetSceneNode(new scene::CEmptySceneNode(0)); // no model path: the item keeps this node
    item->GetGenerators().push_back(std::make_shared<GeneratorBehavior>());
    game_->GetManagers().GetItemManager()->instances["hut"] = item;

    EXPECT_EQ(1u, cellsCoveredByHabitats(LoadHomeIsland()));
    EXPECT_EQ(1u, item->GetGenerators().size()) << "the home island keeps producing";

    game_->friendManager = new FriendManager(game_->socialConnection);
    visitFriend(*game_->friendManager, "friend", friendIsland({}));
    game_->ChangeGameState(1, false);
    EXPECT_TRUE(game_->GetManagers().GetItemManager()->instances.empty()) << "the home island's went";
    // The friend's island holds the same habitat.
    game_->GetManagers().GetItemManager()->instances["hut"] = item;
    GameMode& visit = *game_->GetGameMode();
    CountModels(visit);
    ASSERT_TRUE(LoadVisit(visit));
    EXPECT_EQ(1u, cellsCoveredByHabitats(visit));
    EXPECT_TRUE(item->GetGenerators().empty());
}

// A pickup's mesh under an empty root, as the pickups find it.
class PickupMesh : public scene::CEmptySceneNode {
public:
    PickupMesh() : CEmptySceneNode(0) {}
    uint32_t getType() const override { return scene::ESNT_DATABASE_MESH; }
};

// Gold collected on a visited island is credited and asks for a save, which writes the profile and
// leaves the home island's streams 1 to 4 as they were.
TEST_F(IslandSaveTest, GoldCollectedOnAVisitIsSavedAndTheHomeStreamsStay) {
    LoadHomeIsland().GetLandTiles().UnlockAt(1, 0);
    game_->SaveGame(true, false);
    std::vector<std::vector<uint8_t>> homeStreams;
    for (uint32_t stream = 1; stream <= 4; ++stream)
        homeStreams.push_back(SavedStream(stream));
    game_->friendManager = new FriendManager(game_->socialConnection);
    visitFriend(*game_->friendManager, "a random player", friendIsland({{0, 0}}));
    game_->ChangeGameState(2, false);
    GameMode& visit = *game_->GetGameMode();
    CountModels(visit);
    ASSERT_TRUE(LoadVisit(visit));

    PickupObjectManager& pickups = visit.GetPickups();
    pickups.SetModelLoader([](const std::string&) -> NodePtr {
        NodePtr root = new scene::CEmptySceneNode(0);
        root->addChild(new PickupMesh());
        return root;
    });
    CurrencyAccount& gold = game_->GetPlayerProfile()->softAccount;
    const int32_t before = gold.GetBalance();
    constexpr uint32_t kGold = 7;
    pickups.SpawnAtPoint(lumora::core::vector3df(0.0f, 0.0f, 0.0f), new SoftCurrencyReward(&pickups, kGold),
                         nullptr);
    while (!pickups.GetQueue().empty())
        pickups.Update(0.0f);
    ASSERT_EQ(1u, pickups.GetLive().size());
    const int32_t pendingBefore = game_->GetPendingSaves();
    pickups.TryCollect(pickups.GetLive().front().node->getSceneNodeFromType(scene::ESNT_DATABASE_MESH));
    EXPECT_EQ(before + int32_t(kGold), gold.GetBalance());
    EXPECT_GT(game_->GetPendingSaves(), pendingBefore) << "the credit asks for a save";

    game_->SaveGame(true, false);
    for (uint32_t stream = 1; stream <= 4; ++stream)
        EXPECT_EQ(homeStreams[stream - 1], SavedStream(stream)) << "stream " << stream;
    SaveArchive saved(false);
    ASSERT_TRUE(CloudSaveGlue().Load(saved, false));
    saved.Reset();
    EXPECT_EQ(before + int32_t(kGold), gametest::SavedSoftBalance(saved));
}

} // namespace
