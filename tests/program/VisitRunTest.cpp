// A visit from a home island with items and monsters, in one run of the game played by taps: the
// neighbours' screen takes the player to a friend of their community account, whose island shows
// none of the player's items or monsters and its own land as it is (locked), and the social bar's
// way home shows the player's island again where it stood.
#include "GameRunFixture.h"
#include "SaveFileWriter.h"
#include "ScreenColours.h"
#include "VisitSteps.h"
#include "support/PngPixels.h"

#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace programtest;

// The diffuse colour of the sample adult's form 1 (tools/bdae/models).
constexpr Colour kAdultColour = {230, 26, 26};
const char* const kItems[] = {"ITEM_HUT", "ITEM_MILL"};
// The new game's layout and the statue the tutorial's end gives, with each item's category
// (tools/sampledata/items.tsv).
const std::pair<const char*, int32_t> kHomeItems[] = {
    {"ITEM_HUT", IC_HABITAT},
    {"ITEM_MILL", IC_COIN_MAKER},
    {"ITEM_FLOWERBED", IC_DECORATION},
    {"e917a40a-244f-4432-b075-0e5798e7821f", IC_DECORATION}};
// The sylph the tutorial's end gives.
constexpr char kStarterMonsterId[] = "8c954382-2498-4cc3-a944-49c3cdd94f32";

// The points the game logged for a kind of object ("Item ID on screen at X Y", "Monster ID LEVEL on
// screen at X Y"), by "ID" (the level is skipped), in the order logged.
std::multimap<std::string, std::pair<int, int>> loggedPoints(const std::string& log,
                                                             const std::string& kind) {
    std::multimap<std::string, std::pair<int, int>> points;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, id, word;
        if (!(words >> first >> id) || first != kind) continue;
        std::vector<std::string> rest;
        while (words >> word)
            rest.push_back(word);
        const size_t n = rest.size();
        if (n < 5 || rest[n - 5] != "on" || rest[n - 4] != "screen" || rest[n - 3] != "at") continue;
        points.emplace(id, std::make_pair(std::stoi(rest[n - 2]), std::stoi(rest[n - 1])));
    }
    return points;
}

class VisitRunTest : public GameRunTest {
protected:
    std::string Texture(const std::string& name) const { return home_.file("bundle/data/3D/" + name); }

    // A new game's island (its hut, mill and flowerbed), saved past the tutorial (with its statue and
    // sylph), with an adult monster added to its save.
    void MakeHomeIsland() {
        std::string first;
        ASSERT_TRUE(SkipTutorial(&first)) << first;
        SaveArchive save(false);
        ASSERT_TRUE(readSaveStreams(readFile(Documents(kSaveFile)), DeviceKey(), save));
        ManagerRegistry island;
        for (const auto& [id, category] : kHomeItems) {
            const auto kind = ItemTemplate::Create(id);
            kind->SetName(id);
            kind->SetCategory(category);
            island.GetItemManager()->templates.emplace(id, kind);
        }
        const auto monster = sampleMonsterTemplate();
        island.GetMonsterManager()->templates.emplace(kSampleMonsterId, monster);
        const auto starter = MonsterTemplate::Create("sylph");
        starter->SetName(kStarterMonsterId);
        island.GetMonsterManager()->templates.emplace(kStarterMonsterId, starter);
        island.Load(save);
        ASSERT_FALSE(save.HasReadError());
        ASSERT_EQ(std::size(kHomeItems), island.GetItemManager()->instances.size());
        addMonster(island, monster, kAdultLevel, kAdultPlace);
        ASSERT_TRUE(replaceIsland(island, home_.file("Documents/"), kSaveFile, DeviceKey()));
    }
    // Where the home island showed its items and its adult, from the first time it logged them.
    static std::map<std::string, std::pair<int, int>> HomePoints(const std::string& output) {
        std::map<std::string, std::pair<int, int>> points;
        for (const auto& [id, point] : loggedPoints(output, "Item"))
            points.emplace(id, point);
        for (const auto& [id, point] : loggedPoints(output, "Monster"))
            points.emplace(id, point);
        return points;
    }
    std::map<std::string, Colour> Colours() const {
        return {{"ITEM_HUT", textureColour(Texture("items/hut/hut.png"))},
                {"ITEM_MILL", textureColour(Texture("items/mill/mill.png"))},
                {kSampleMonsterId, kAdultColour}};
    }
};

TEST_F(VisitRunTest, AVisitShowsOnlyTheFriendsIslandAndTheWayHomeShowsThePlayersAgain) {
    MakeHomeIsland();
    if (HasFatalFailure()) return;
    const CommunityWithAFriend community;
    GameSession game;
    ASSERT_TRUE(StartSession(game, community.Settings()) && game.Await(kIslandStarted) &&
                game.Await(kVisitorFriendsListed) && game.Command(kVisitSettle))
        << game.output();
    const std::map<std::string, std::pair<int, int>> home = HomePoints(game.output());
    ASSERT_TRUE(VisitTheFriend(game)) << game.output();
    testsupport::PngPixels visit;
    ASSERT_TRUE(Screenshot(game, visit));
    const std::map<std::string, Colour> colours = Colours();
    const Colour cover = textureColour(Texture("cover.png"));
    for (const auto& [id, colour] : colours) {
        SCOPED_TRACE(id);
        ASSERT_EQ(1u, home.count(id)) << game.output();
        const auto [x, y] = home.at(id);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, visit.width);
        ASSERT_GE(y, 0);
        ASSERT_LT(y, visit.height);
        EXPECT_FALSE(MostlyLit(visit, x, y, colour)) << "the player's own, on the friend's island";
    }
    // The player's hut stands on bought land; the friend has bought none there.
    const auto [hutX, hutY] = home.at("ITEM_HUT");
    EXPECT_TRUE(MostlyLit(visit, hutX, hutY, cover)) << hutX << " " << hutY;

    game.Step();
    ASSERT_TRUE(ComeHome(game)) << game.output();
    testsupport::PngPixels back;
    ASSERT_TRUE(Screenshot(game, back));
    const std::string returning = game.StepOutput();
    for (const char* id : kItems)
        EXPECT_EQ(1u, loggedPoints(returning, "Item").count(id)) << "home again\n" << returning;
    for (const auto& [id, colour] : colours) {
        SCOPED_TRACE(id);
        const auto [x, y] = home.at(id);
        EXPECT_TRUE(MostlyLit(back, x, y, colour)) << x << " " << y;
    }
    EXPECT_EQ(0, game.Quit());
}

} // namespace
