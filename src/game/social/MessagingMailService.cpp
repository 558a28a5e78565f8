/*
 * Carries the inbox's mail over the platform's messaging client. Send hands a body to an
 * asynchronous send whose callback frees it. Fetch reads both transports and notes the account,
 * transport and id of what it got; Kept then deletes those messages from the server. Kept must
 * therefore follow Fetch, and only once the inbox has stored what Fetch returned.
 */
#include "game/social/MessagingMailService.h"

#include "core/services/GameServices.h"
#include "engine/ui/FriendProviders.h"
#include "game/social/PlatformAccounts.h"
#include "game/uilink/UiQueries.h"
#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/PellorClient.h"
#include "twf/log/Log.h"

#include <json/json.h>

#include <memory>

namespace {

// The messaging service's transports the inbox uses.
constexpr int32_t kInboxTransport = 2;
constexpr int32_t kSecuredTransport = 3;
constexpr int32_t kMailTransports[] = {kInboxTransport, kSecuredTransport};
// Turns the provider part of a key such as "facebook:12345" into the platform's account number.
int32_t accountOfKey(const std::string& key) {
    return PlatformAccountOf(ProviderIdFromName(FriendKeyProvider(key)));
}

// The account the messages go from, as the screens tell it.
int32_t ownAccount() {
    return UiQueries::Of(GameServices::Get()).SocialConnectionState();
}

nexa::PellorClient& messaging() {
    return nexa::Nexa::GetInstance()->GetPellorClient();
}

// Logs failures only; a result of RESULT_OK passes silently.
void report(const char* what, int32_t result) {
    if (result != nexa::RESULT_OK)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Inbox: %s failed (%d)\n", what,
                  int(result));
}

// The payload lives until the send has ended.
void onSent(int32_t, std::string*, int32_t result, void* payload) {
    // Takes over the string that Send released, so it must be freed here and nowhere else.
    delete static_cast<std::string*>(payload);
    report("sending a message", result);
}

void onDeleted(int32_t, std::string*, int32_t result, void*) {
    report("deleting a message", result);
}

} // namespace

void MessagingMailService::Send(const std::string& recipientKey, int32_t, const std::string& body) {
    if (!nexa::Nexa::IsInitialized()) return;
    // The body is copied to the heap because the text pointer handed to the client must outlive
    // this call.
    auto payload = std::make_unique<std::string>(body);
    const char* text = payload->c_str();
    const int32_t started = messaging().SendMessageToUser(
        ownAccount(), kInboxTransport, FriendKeyUser(recipientKey), accountOfKey(recipientKey), std::string(),
        0, text, int32_t(payload->size()), true, &onSent, payload.get());
    // Ownership passes to the callback only when the send started; otherwise the unique_ptr frees
    // the string on return. release() just gives up the pointer and does not touch the string.
    if (started == nexa::RESULT_OK)
        payload.release(); // the callback frees it
    else
        report("sending a message", started);
}

std::vector<std::string> MessagingMailService::Fetch() {
    std::vector<std::string> arrived;
    if (!nexa::Nexa::IsInitialized()) return arrived;
    // Read once, so both transports and the later deletions use the same account even if the
    // player's connection changes in between.
    const int32_t account = ownAccount();
    Json::StreamWriterBuilder writer;
    // An empty indentation makes JsonCpp write each record on one line.
    writer["indentation"] = "";
    for (int32_t transport : kMailTransports) {
        std::vector<nexa::BaseJSONServiceResponse> messages;
        const int32_t result =
            messaging().RetrieveMessages(account, transport, false, &messages, false, nullptr, nullptr);
        report("reading the mail", result);
        // One transport failing does not lose the mail of the other.
        if (result != nexa::RESULT_OK) continue;
        for (const nexa::BaseJSONServiceResponse& message : messages) {
            const Json::Value& record = message.GetJSONMessage();
            arrived.push_back(Json::writeString(writer, record));
            // Deleting needs the id, so a record without a string id is handed over but not noted
            // for Kept.
            if (record.isObject() && record["id"].isString())
                fetched_.push_back({account, transport, record["id"].asString()});
        }
    }
    return arrived;
}

void MessagingMailService::Kept() {
    // Reports a deletion that could not start; one that fails later is reported by onDeleted.
    for (const Fetched& message : fetched_)
        report("deleting a message", messaging().DeleteMessage(message.account, message.transport, message.id,
                                                               true, &onDeleted, nullptr));
    // Emptied whatever the deletions returned, so the next Kept handles only what is fetched after
    // this.
    fetched_.clear();
}
