/*
 * Checks the mapping between friend provider ids and names, and the splitting of a friend key into
 * provider and user.
 */
#include "engine/ui/FriendProviders.h"

#include <gtest/gtest.h>

namespace {

TEST(FriendProvidersTest, ProviderIdsAndNamesMapBothWays) {
    struct Case {
        uint32_t id;
        const char* name;
    };
    const Case known[] = {{2, "twlive"}, {4, "facebook"}, {8, "twitter"}, {16, "npc"}};
    for (const Case& c : known) {
        EXPECT_EQ(c.name, ProviderNameFromId(c.id)) << c.id;
        EXPECT_EQ(c.id, ProviderIdFromName(c.name)) << c.name;
    }
    // The known ids are single bits; 6 combines two of them and has no name. 0x80000000 is what an
    // unknown name maps to, and it has no name either.
    for (uint32_t other : {0u, 1u, 6u, 32u, 0x80000000u})
        EXPECT_EQ("", ProviderNameFromId(other)) << other;
    for (const char* other : {"Facebook", "", "npc:", "twitter "})
        EXPECT_EQ(0x80000000u, ProviderIdFromName(other)) << other;
}

TEST(FriendProvidersTest, AKeySplitsAtItsFirstColon) {
    struct Case {
        const char* key;
        const char* provider;
        const char* user;
    };
    // A key without a colon is returned whole for both parts. Later colons stay in the user part,
    // so "twlive:a:b" gives "a:b".
    const Case cases[] = {
        {"facebook:12345", "facebook", "12345"}, {"npc:", "npc", ""}, {"lonely", "lonely", "lonely"},
        {"twlive:a:b", "twlive", "a:b"},         {":x", "", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.provider, FriendKeyProvider(c.key)) << c.key;
        EXPECT_EQ(c.user, FriendKeyUser(c.key)) << c.key;
    }
}

} // namespace
