// The two built-in neighbours: they join the friends after the neighbours' log-in of the start, with
// or without the community service, and their islands are the prepared saves the level-unlock lists
// name, read through the save archive; a prepared save that is missing or damaged shows no island.
#include "game/SocialFixture.h"
#include "support/LogCapture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/save/SaveArchive.h"
#include "engine/save/SaveCodec.h"
#include "engine/ui/FriendProviders.h"
#include "game/social/FriendManager.h"
#include "game/social/NpcFriends.h"
#include "game/ui/levelup/LevelUpSharing.h"
#include "sampledata/IslandSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::string builtInUid(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetString();
}

// A file that cannot be opened gives an empty string, not an error.
std::string preparedBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writePrepared(const std::string& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before anything reads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A prepared save whose block reads but whose streams end early: the image of an island with a bought
// tile, cut short in its last streams, then compressed and enciphered as the archive does.
std::string saveWithShortStreams() {
    SaveArchive island(true);
    // The order is the one the reading side uses: the number of packs, the number of tiles, then
    // the position of the one tile. The next two streams hold just a count of zero, for monsters
    // and items.
    island.Apply(SaveArchive::Stream1).WriteSize(0).WriteInt(1).WriteInt(-2).WriteInt(1);
    island.Apply(SaveArchive::Stream2).WriteInt(0);
    island.Apply(SaveArchive::Stream3).WriteInt(0);
    uint32_t length = island.GetSerializedSize();
    uint8_t* image = new uint8_t[length];
    island.Serialize(image);
    // The cut comes before compression, so the compressed block is whole in itself and the loss
    // shows up when the streams are read from it.
    length -= 6;
    std::string bytes;
    if (SaveCodec::Compress(image, length) && SaveCodec::Encrypt(image, length)) {
        // The file begins with the block's length, lowest byte first: 300, which is 0x12C, becomes
        // 2C 01 00 00. The block follows directly.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char(length >> (8 * i)));
        bytes.append(reinterpret_cast<const char*>(image), length);
    }
    delete[] image;
    return bytes;
}

// Adds prepared islands to the social fixture. A text source goes through the sample-data writer
// into the bundle's data folder, and LoadFriendIsland finds the save there by the name that the
// unlock lists give for the neighbour.
class BuiltInNeighboursTest : public gametest::SocialFixture {
protected:
    FriendManager& friends() { return *game_->friendManager; }
    void Frame() { friends().Update(); }
    std::string BundleFile(const std::string& relative) const {
        return environment_.bundlePath() + "/" + relative;
    }
    // A prepared island of the source's lines, written by the sample-data writer as data/NAME.sav.
    void WriteIsland(const std::string& name, const std::string& source) {
        const std::string sourcePath = documents_.file(name + ".txt");
        writePrepared(sourcePath, source);
        std::string error;
        // A failed ASSERT in a helper returns from the helper alone; the test that called it goes
        // on and is marked as failed.
        ASSERT_TRUE(sampledata::WriteIslandSave(sourcePath, BundleFile("data/" + name + ".sav"), error))
            << error;
    }
    // The lists name KIND_1 and KIND_2.
    void NameIslandsByKind() {
        // Stands in for the level-unlock lists, so that kind 1 leads to data/KIND_1.sav and kind 2
        // to data/KIND_2.sav.
        friends().SetUnlockedName([](int32_t kind) { return "KIND_" + std::to_string(kind); });
    }
    // The neighbours are the two built-in ones, in the order of their constants.
    void ExpectBothNeighbours() {
        const std::vector<FriendManager::FriendPtr> neighbours = friends().GetNeighboursInMenuOrder();
        // Must hold before the loop, which uses each neighbour's index in a table of two.
        ASSERT_EQ(2u, neighbours.size());
        const std::pair<ConstantId, const char*> expected[] = {{ConstantId::FirstBuiltInFriendId, "Zodur"},
                                                               {ConstantId::SecondBuiltInFriendId, "Doriz"}};
        for (size_t i = 0; i < neighbours.size(); ++i) {
            EXPECT_EQ(builtInUid(expected[i].first), neighbours[i]->GetUid());
            EXPECT_EQ(expected[i].second, neighbours[i]->GetDisplayName());
            EXPECT_EQ(kNpcProviderBit, neighbours[i]->GetProvider());
            EXPECT_TRUE(neighbours[i]->IsNpc());
        }
    }
    FriendManager::FriendPtr BuiltIn(ConstantId id) {
        // A fresh object with the neighbour's uid and provider, not the one in the friends list,
        // so an island can be loaded in a test without any log-in before it.
        return std::make_shared<Friend>(builtInUid(id), kNpcProviderBit);
    }
};

TEST_F(BuiltInNeighboursTest, TheyJoinAfterTheNeighboursLogInWhateverTheCommunityAnswers) {
    const struct {
        const char* name;
        bool withService;
        bool communityLogsIn;
    } cases[] = {
        {"community logged in", true, true}, {"community refused", true, false}, {"offline", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new manager, so friends and log-ins of the case before do not
        // count. The game holds it by plain pointer, hence the delete; friends() looks the pointer
        // up at each call, and a reference kept from before this line would dangle.
        delete game_->friendManager;
        game_->friendManager = new FriendManager(game_->socialConnection);
        game_->GetSocialConnection().SetService(c.withService ? &logins_ : nullptr);
        logins_.started.clear();
        RequestNpcFriends();
        // Without a service no community log-in is started, so there is none to finish and the
        // offline case goes straight on to the frame.
        if (c.withService) {
            EXPECT_EQ(logins_.started, std::vector<std::string>{"2 kind 0"});
            game_->GetSocialConnection().FinishLogin(c.communityLogsIn, c.communityLogsIn ? 2 : 0);
        }
        Frame();
        // One frame after the community's answer, or after the request when offline, the built-in
        // provider counts as logged in. The community does so just where it accepted.
        EXPECT_TRUE(friends().IsLoggedIn(int32_t(kNpcProviderBit), FriendManager::kNeighboursLogin));
        EXPECT_EQ(c.communityLogsIn,
                  friends().IsLoggedIn(int32_t(kCommunityProviderBit), FriendManager::kNeighboursLogin));
        ExpectBothNeighbours();
        RequestNpcFriends();
        Frame();
        ExpectBothNeighbours(); // a second activation adds nobody twice
    }
}

TEST_F(BuiltInNeighboursTest, EachNeighboursIslandIsNamedByItsLevelUnlockList) {
    const struct {
        const char* name;
        std::string uid;
        std::map<int32_t, std::string> lists;
        // The first neighbour takes the name listed under kind 1; the second, and any other uid
        // tried here, takes the one under kind 2. The name A becomes data/A.sav, and an empty name
        // gives an empty path instead of data/.sav.
        std::string path;
    } cases[] = {
        {"first neighbour", builtInUid(ConstantId::FirstBuiltInFriendId), {{1, "A"}, {2, "B"}}, "data/A.sav"},
        {"second neighbour",
         builtInUid(ConstantId::SecondBuiltInFriendId),
         {{1, "A"}, {2, "B"}},
         "data/B.sav"},
        {"anyone else", "stranger", {{1, "A"}, {2, "B"}}, "data/B.sav"},
        {"no entry in the list", builtInUid(ConstantId::FirstBuiltInFriendId), {{2, "B"}}, ""},
    };
    for (const auto& c : cases) {
        const std::map<int32_t, std::string>& lists = c.lists;
        const UnlockedName unlocked = [&lists](int32_t kind) {
            const auto found = lists.find(kind);
            return found == lists.end() ? std::string() : found->second;
        };
        EXPECT_EQ(c.path, PreparedIslandPath(c.uid, unlocked)) << c.name;
    }
    // Without a lookup function there is no name either, and the path is empty again.
    EXPECT_EQ("", PreparedIslandPath(builtInUid(ConstantId::FirstBuiltInFriendId), nullptr));
}

// Each neighbour's island is the save its list names: its tiles, monsters and items as written.
TEST_F(BuiltInNeighboursTest, AVisitedNeighboursIslandIsItsPreparedSave) {
    WriteIsland("KIND_1", "tile -2 1\nmonster MONSTER_DRAKE 2 -1 9\nmonster MONSTER_SELKIE 1 3 3\n"
                          "item ITEM_BAKERY BDGCAT_COINMAKER 4 5 0\n");
    WriteIsland("KIND_2", "tile 0 0\ntile 1 1\nitem ITEM_POND BDGCAT_HABITAT -5 11 90\n");
    NameIslandsByKind();
    const struct {
        ConstantId id;
        int32_t tiles;
        int32_t monsters;
        int32_t items;
    } cases[] = {{ConstantId::FirstBuiltInFriendId, 1, 2, 1}, {ConstantId::SecondBuiltInFriendId, 2, 0, 1}};
    // The counts follow from the sources above: KIND_1 has one tile, two monsters and one item,
    // KIND_2 two tiles, no monster and one item.
    for (const auto& c : cases) {
        SaveArchive archive(false);
        ASSERT_TRUE(friends().LoadFriendIsland(BuiltIn(c.id), archive));
        archive.Reset();
        // Starts at a value other than the expected 0, so a read that leaves it untouched is
        // noticed.
        uint32_t packs = 99;
        int32_t tiles = 0, monsters = 0, items = 0;
        // Each stream starts with its counts, so they can be read without going through the
        // entries behind them.
        archive.Apply(SaveArchive::Stream1).ReadSize(packs).ReadInt(tiles);
        archive.Apply(SaveArchive::Stream2).ReadInt(monsters);
        archive.Apply(SaveArchive::Stream3).ReadInt(items);
        EXPECT_FALSE(archive.HasReadError());
        EXPECT_EQ(0u, packs);
        EXPECT_EQ(c.tiles, tiles);
        EXPECT_EQ(c.monsters, monsters);
        EXPECT_EQ(c.items, items);
    }
}

// Nothing of a damaged save reaches the visit: the archive stays empty (an island without land,
// monsters or items), a line says which file, and the reading ends at once.
TEST_F(BuiltInNeighboursTest, AMissingOrDamagedPreparedSaveGivesAnEmptyIslandAndAnErrorLine) {
    WriteIsland("GOOD", "tile -2 1\nmonster MONSTER_DRAKE 2 -1 9\nitem ITEM_BAKERY BDGCAT_COINMAKER 4 5 0\n");
    const std::string good = preparedBytes(BundleFile("data/GOOD.sav"));
    // Also stops the test when the good save is missing, as it would have been read as an empty
    // string; the damaged versions below need enough bytes to change.
    ASSERT_GT(good.size(), 16u);
    std::string flipped = good;
    // Inverts bytes 8, 11, 14 and so on. The length in the first four bytes stays right, so the
    // damage lies in the block and not in its size.
    for (size_t i = 8; i < flipped.size(); i += 3)
        flipped[i] = char(~flipped[i]);
    std::string huge = good;
    // The length now reads 0xffffffff, about four thousand million bytes, far more than the file
    // holds.
    huge[0] = huge[1] = huge[2] = huge[3] = char(0xff);
    const struct {
        const char* name;
        bool present;
        std::string bytes;
        std::string expectedLine;
    } cases[] = {{"missing", false, "", "Prepared island data/KIND_1.sav missing or unreadable"},
                 {"empty", true, "", "Prepared island data/KIND_1.sav missing or unreadable"},
                 {"truncated", true, good.substr(0, good.size() / 2), "missing or unreadable"},
                 {"flipped bytes", true, flipped, "missing or unreadable"},
                 {"a length past the end", true, huge, "missing or unreadable"},
                 {"streams cut short", true, saveWithShortStreams(), "missing or unreadable"}};
    NameIslandsByKind();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = BundleFile("data/KIND_1.sav");
        // The cases share one path, so a file left there would spoil the missing case, which
        // writes none.
        std::remove(path.c_str());
        if (c.present) writePrepared(path, c.bytes);
        SaveArchive archive(false);
        // A new capture for each case: an error line from the case before cannot satisfy the check
        // below.
        testsupport::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(friends().LoadFriendIsland(BuiltIn(ConstantId::FirstBuiltInFriendId), archive));
        // Five seconds is ample even on a slow machine; the limit is there to catch a reader that
        // runs on after a wrong length or count.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        // The archive must not keep a part of what was read before the error, so the size of each
        // stream is checked and not just the return value.
        for (uint32_t i = 0; i < archive.GetStreamCount(); ++i)
            EXPECT_EQ(0u, archive.GetStreamSize(i)) << "stream " << i;
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&c](const testsupport::LogCapture::Line& line) {
            return line.severity == twf::LogSeverity::Error &&
                   line.text.find(c.expectedLine) != std::string::npos;
        }));
        std::remove(path.c_str());
    }
    // An empty name is a case apart from a missing file: there is no path to try, and the message
    // says that no island is named.
    friends().SetUnlockedName([](int32_t) { return std::string(); });
    SaveArchive archive(false);
    testsupport::LogCapture log;
    EXPECT_FALSE(friends().LoadFriendIsland(BuiltIn(ConstantId::FirstBuiltInFriendId), archive));
    EXPECT_TRUE(
        log.contains(twf::kStandardError, "No prepared island is named for the built-in neighbour\n"));
}

} // namespace
