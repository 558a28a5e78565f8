/*
 * Translates between provider bits, provider names and friend keys through one small table, so
 * both lookup directions agree.
 */
#include "engine/ui/FriendProviders.h"

#include <cctype>

namespace {

struct Provider {
    uint32_t id;
    const char* name;
};

constexpr Provider kProviders[] = {{kCommunityProviderBit, "twlive"},
                                   {kFacebookProviderBit, "facebook"},
                                   {kTwitterProviderBit, "twitter"},
                                   {kNpcProviderBit, "npc"}};
constexpr char kKeySeparator = ':';

} // namespace

std::string ProviderNameFromId(uint32_t providerId) {
    // Ids are compared whole, not as a mask: 6, the community and Facebook bits together, matches
    // no row.
    for (const Provider& provider : kProviders)
        if (provider.id == providerId) return provider.name;
    return std::string();
}

uint32_t ProviderIdFromName(const std::string& name) {
    for (const Provider& provider : kProviders)
        if (name == provider.name) return provider.id;
    return kUnknownProvider;
}

std::string FriendKeyProvider(const std::string& key) {
    // Only the first colon splits, so "facebook:12:3" gives "facebook" here and "12:3" in
    // FriendKeyUser.
    const size_t colon = key.find(kKeySeparator);
    return colon == std::string::npos ? key : key.substr(0, colon);
}

std::string FriendKeyUser(const std::string& key) {
    const size_t colon = key.find(kKeySeparator);
    return colon == std::string::npos ? key : key.substr(colon + 1);
}

std::string MakeUserKey(uint32_t providerId, const std::string& userId) {
    std::string user = userId;
    // Lower-casing makes "AbC" and "abc" the same community key; other providers' ids keep their
    // case. The cast matters because std::tolower is undefined for negative char values.
    if (providerId == kCommunityProviderBit)
        for (char& c : user)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    // An unknown provider has an empty name, so its key begins with the colon.
    return ProviderNameFromId(providerId) + kKeySeparator + user;
}
