// The friend manager's neighbours and its two built-in friends (constants 463 and 466 of the sample
// constants: "keeper_amara" and "keeper_tobin").
#include "core/constants/ConstantsTable.h"
#include "game/social/Friend.h"
#include "game/social/FriendManager.h"
#include "game/social/SocialConnection.h"
#include "support/AppFixture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test a manager with four friends added in a fixed order, three of them neighbours, so
// that the tests can state exact lists. The constants table is one object for the whole process,
// so it is loaded before each test and cleared after it.
class FriendNeighboursTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConstantsTable::GetInstance().Load();
        for (const auto& [id, neighbour] : {std::pair{"keeper_amara", true},
                                            {"someone", false},
                                            {"keeper_tobin", true},
                                            {"another", true}}) {
            auto entry = std::make_shared<Friend>(id, FriendManager::kCommunityProvider);
            entry->SetNeighbour(neighbour);
            friends_.AddFriend(entry);
        }
    }
    void TearDown() override { ConstantsTable::GetInstance().Clear(); }

    // Reduces a list to its uids in list order, so one comparison checks both membership and
    // order, and a failure prints names, not pointers.
    static std::vector<std::string> Uids(const std::vector<FriendManager::FriendPtr>& list) {
        std::vector<std::string> uids;
        for (const FriendManager::FriendPtr& entry : list)
            uids.push_back(entry->GetUid());
        return uids;
    }

    // Declared before the manager, so these two are built first and are still there when it is
    // destroyed.
    testsupport::AppEnvironment environment_;
    testsupport::TestApp app_;
    FriendManager friends_{std::make_shared<SocialConnection>()};
};

TEST_F(FriendNeighboursTest, NeighboursComeInTheirOrderWithoutTheOneLeftOut) {
    EXPECT_EQ((std::vector<std::string>{"keeper_amara", "keeper_tobin", "another"}),
              Uids(friends_.GetNeighbours()));
    // The friend handed in is left out and the others keep their places.
    EXPECT_EQ((std::vector<std::string>{"keeper_amara", "another"}),
              Uids(friends_.GetNeighbours(friends_.GetFriend("keeper_tobin"))));
    // "someone" is no neighbour, so leaving it out takes nothing away and the three stay.
    EXPECT_EQ(3u, friends_.GetNeighbours(friends_.GetFriend("someone")).size());
}

TEST_F(FriendNeighboursTest, OnlyTheTwoBuiltInFriendsAreNpcs) {
    EXPECT_TRUE(friends_.GetFriend("keeper_amara")->IsNpc());
    EXPECT_TRUE(friends_.GetFriend("keeper_tobin")->IsNpc());
    // "another" is a neighbour as well, so being a neighbour does not make a friend an NPC.
    EXPECT_FALSE(friends_.GetFriend("another")->IsNpc());
    EXPECT_FALSE(friends_.GetFriend("someone")->IsNeighbour());
}

} // namespace
