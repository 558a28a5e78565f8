// One neighbour's card of the neighbours menu, and its refresh at the card's place.
#include "game/SocialFixture.h"

#include "engine/ui/FriendProviders.h"
#include "engine/ui/MovieRecord.h"
#include "game/ui/social/FriendNatives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gametest::SocialFixture;

// Both sides of this limit are tested: a gift 99 seconds old still greys the button out, one
// exactly 100 seconds old no longer does.
constexpr int32_t kCooldown = 100;
constexpr char kCharacter[] = "zodur";

class NeighbourCardTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // The cases store their stamps under the uid plus this same suffix. If the two differed,
        // bob's stamp would not be found and his button would not be greyed out.
        setString(ConstantId::GiftTimeKeySuffix, "_gift");
        setInt(ConstantId::GiftCooldownSeconds, kCooldown);
        // The last case uses this id as its uid, so that entry is the built-in friend as well as
        // an NPC.
        setString(ConstantId::FirstBuiltInFriendId, kCharacter);
        UseTexts({{50, "Gift"}, {62, "Visit"}});
    }
    static std::string Text(const MovieRecord& card, const char* name) { return card.Get(name).toString(); }
};

TEST_F(NeighbourCardTest, ACardShowsTheNeighboursLevelHeartsButtonsAndNetwork) {
    struct Case {
        const char* uid;
        uint32_t provider;
        int32_t secondsSinceGift; // negative: never gifted
        bool heartsVisible;
        bool networkVisible;
        int32_t network; // -1: no badge
        bool giftGreyedOut;
    } const cases[] = {
        {"ann", kFacebookProviderBit, -1, true, true, 0, false},
        {"bob", kCommunityProviderBit, kCooldown - 1, true, true, 1, true},
        {"cid", kTwitterProviderBit, kCooldown, true, true, 1, false},
        {kCharacter, kNpcProviderBit, -1, false, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        const auto entry = AddFriend(c.uid, true, c.provider);
        entry->SetLevel(4);
        entry->SetHearts(7);
        entry->SetNameOverride(std::string(c.uid) + " the keeper");
        // A negative age writes no stamp at all, so "ann" tests a missing time, not an old one.
        // For "bob" the stamp is now - 99, for "cid" now - 100.
        if (c.secondsSinceGift >= 0)
            TimestampStore::GetInstance().SetTime(std::string(c.uid) + "_gift", now - c.secondsSinceGift);
        MovieRecord card;
        FillNeighbourCard(card, entry);
        EXPECT_EQ(card.Get("type").toNumber(), 1);
        EXPECT_EQ(Text(card, "username"), std::string(c.uid) + " the keeper");
        EXPECT_EQ(Text(card, "uid"), c.uid);
        EXPECT_EQ(card.Get("stars").toNumber(), 5) << "the level value plus one";
        EXPECT_EQ(card.Get("hearts").toNumber(), 7);
        EXPECT_EQ(card.Get("hearts_visible").toBool(), c.heartsVisible);
        EXPECT_TRUE(card.Get("visit_visible").toBool());
        EXPECT_EQ(Text(card, "visit_text"), "Visit");
        EXPECT_TRUE(card.Get("gift_visible").toBool());
        EXPECT_EQ(Text(card, "gift_text"), "Gift");
        EXPECT_EQ(card.Get("gift_greyed_out").toBool(), c.giftGreyedOut);
        EXPECT_EQ(card.Get("network_visible").toBool(), c.networkVisible);
        // Without a badge the member has to stay unset, so its type is compared; a number would
        // already be a wrong answer.
        if (c.network < 0)
            EXPECT_EQ(card.Get("network").getType(), plume::ASValue::UNDEFINED);
        else
            EXPECT_EQ(card.Get("network").toNumber(), c.network);
    }
}

TEST_F(NeighbourCardTest, OnlyACardTheMenuListsIsBuiltAgainAtItsPlace) {
    // The stub movie offers the one method the refresh calls, which is how the call ends up in
    // Calls().
    UseMenuMovie({gametest::contractMethods("menu_neighbours", {"updateSingleNeighbour"})});
    const auto listed = AddFriend("ann", true);
    listed->SetListIndex(3);
    // This entry gets no list index and keeps 0, the value that means it has no place in the menu.
    const auto unlisted = AddFriend("bob", true);
    UpdateNeighbourEntry(unlisted);
    UpdateNeighbourEntry(nullptr);
    EXPECT_TRUE(Calls().empty()) << "index 0: not in the menu";
    UpdateNeighbourEntry(listed);
    // Comparing the whole list proves that one call was made in total. The card prints as a bare
    // object here; its members are covered by the test above.
    EXPECT_EQ(Calls(), std::vector<std::string>{"menu_neighbours.updateSingleNeighbour(3, [object Object])"});
}

} // namespace
