#pragma once

#include <cstdint>
#include <string>

// Social providers of a friend are single bits; a friend key is a provider name, a colon and the
// user id on that provider ("facebook:12345").
constexpr uint32_t kUnknownProvider = 0x80000000u;
constexpr uint32_t kCommunityProviderBit = 2;
constexpr uint32_t kFacebookProviderBit = 4;
constexpr uint32_t kTwitterProviderBit = 8;
constexpr uint32_t kNpcProviderBit = 16;

// The provider's name; empty for an id that is not exactly one known provider.
std::string ProviderNameFromId(uint32_t providerId);
// The id of the name (case-sensitive); kUnknownProvider for any other name.
uint32_t ProviderIdFromName(const std::string& name);
// The part before the first colon, or the whole key without one.
std::string FriendKeyProvider(const std::string& key);
// The part after the first colon, or the whole key without one.
std::string FriendKeyUser(const std::string& key);
// The provider's name, a colon and the user id; the community provider's ids are lower-cased first.
std::string MakeUserKey(uint32_t providerId, const std::string& userId);
