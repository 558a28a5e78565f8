/*
 * Turns friend operations on the game's social providers into requests to the platform's social
 * client, translating each provider with PlatformAccountOf. List and Import return once the
 * request is started, and their outcome arrives in onListed and onImported; Add and Remove pass no
 * callback and return the result directly. None of them asks IsAvailable, which is left to the
 * caller.
 */
#include "game/social/PlatformFriends.h"

#include "game/social/Friend.h"
#include "game/social/PlatformAccounts.h"
#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/CalvexClient.h"
#include "online/nexa/Nexa.h"
#include "twf/log/Log.h"

#include <json/json.h>

#include <memory>

namespace PlatformFriends {
namespace {

// The header states the number itself, so its users need no platform header; the build stops if
// the two values ever differ.
static_assert(kNoFriend == nexa::RESULT_BAD_TARGET, "an unknown friend is the platform's bad target");

constexpr int32_t kFriendConnection = 0;
constexpr int32_t kListLimit = 50;
constexpr int32_t kListOffset = 0;
constexpr char kGameName[] = "mygame";
constexpr int32_t kAnyLastLogin = 0;

nexa::CalvexClient& social() {
    return nexa::Nexa::GetInstance()->GetCalvexClient();
}

// A listing's answer and its caller, until the listing ends.
struct Listing {
    // Filled by the client while the request runs, so the listing lives on the heap and its
    // address stays valid after List has returned.
    nexa::CalvexClient::Results results;
    ListCallback done;
};

void onListed(int32_t, std::string*, int32_t result, void* userData) {
    // Takes back the ownership that List gave up, so the listing is freed on success and failure
    // alike, after the caller's callback has run.
    std::unique_ptr<Listing> listing(static_cast<Listing*>(userData));
    std::vector<std::string> credentials;
    if (result == nexa::RESULT_OK)
        for (const nexa::BaseJSONServiceResponse& connection : listing->results) {
            const Json::Value& record = connection.GetJSONMessage();
            // The object test must come first, because looking up a name in a JSON array or string
            // is an error in the library. A record without a text credential is skipped and the
            // others still count.
            if (record.isObject() && record["credential"].isString())
                credentials.push_back(record["credential"].asString());
        }
    if (listing->done) listing->done(result, credentials);
}

void onImported(int32_t, std::string*, int32_t result, void*) {
    if (result != nexa::RESULT_OK)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Friends: the import failed (%d)\n",
                  int(result));
}

} // namespace

bool IsAvailable() {
    return nexa::Nexa::IsInitialized();
}

int32_t List(uint32_t provider, ListCallback done) {
    auto listing = std::make_unique<Listing>();
    listing->done = std::move(done);
    const int32_t started = social().ListConnections(PlatformAccountOf(provider), kFriendConnection,
                                                     &listing->results, kListLimit, kListOffset, kGameName,
                                                     kAnyLastLogin, true, &onListed, listing.get());
    // A request that did not start leaves the listing with the unique_ptr, which frees it without
    // calling done. The release does not touch the listing itself, so it does no harm when
    // onListed has already run on the other thread.
    if (started == nexa::RESULT_OK) listing.release(); // the callback frees it
    return started;
}

int32_t Add(uint32_t provider, const Friend& entry) {
    // Two accounts are named: the one whose list changes and the friend's own, which may belong to
    // a different provider.
    return social().AddConnection(PlatformAccountOf(provider), kFriendConnection,
                                  PlatformAccountOf(entry.GetProvider()), entry.GetUid(), false, nullptr,
                                  nullptr);
}

int32_t Remove(uint32_t provider, const Friend& entry) {
    return social().DeleteConnection(PlatformAccountOf(provider), kFriendConnection,
                                     PlatformAccountOf(entry.GetProvider()), entry.GetUid(), false, nullptr,
                                     nullptr);
}

int32_t Import(uint32_t provider, uint32_t otherProvider, const std::string& otherUser,
               const std::string& secret) {
    // The return value only tells whether the import started; a later failure shows up in the log
    // through onImported.
    return social().ImportFriends(PlatformAccountOf(provider), nullptr, kFriendConnection,
                                  PlatformAccountOf(otherProvider), otherUser, secret, true, &onImported,
                                  nullptr);
}

} // namespace PlatformFriends
