/*
 * Describes the leaderboard calls as rows of a table and runs them through the shared operation
 * machinery. Each public method packs its arguments into named values and passes them to
 * RunOperation with the row found by name. The row's functions then read the values back by the
 * same keys to build the path and parameters and, where it depends on the call, choose the scope.
 * Keys and row names are plain strings, so a change on one side must be made on the other.
 */
#include "online/nexa/BrennosClient.h"

#include "online/nexa/Nexa.h"
#include "online/nexa/RequestBuilder.h"
#include "online/nexa/ServiceOperation.h"

namespace nexa {
namespace {

constexpr char kOwnEntry[] = "me";
constexpr char kFriendsAround[] = "me/friends";
constexpr char kLeaderboardScope[] = "leaderboard";
constexpr char kOverrideScope[] = "leaderboard_override";
constexpr char kClearScope[] = "leaderboard_clear";
// Two scope names in one string, parted by a space.
constexpr char kSocialScope[] = "leaderboard social";
// The message type of the single record GetLeaderboard appends.
constexpr int32_t kWholeAnswer = 3;

// The common start of every path here. It has to run first, since the callers add the entry,
// "/clear" or the surroundings after it.
void tablePath(const OperationCall& call, RequestBuilder& request) {
    request.Fixed("/leaderboards/desc");
    request.Piece(call.Text("leaderboard_name"));
}

// The player's own entry and credential are "me"; another entry is posted with the player's
// credential.
void postScore(const OperationCall& call, RequestBuilder& request, const std::string& entry) {
    tablePath(call, request);
    request.Piece(entry);
    request.ForcedNumber("&score=", call.Unsigned("score"));
    // There is no unconditional replace: false does not switch the condition off but sends
    // "lower", which suits tables where a smaller score wins.
    request.Text("&replace_score_if=", call.Flag("replaceIfHigher") ? "higher" : "lower");
    request.Text("&display_name=", call.Text("display_name"));
    // Three cases: entry "me" sends no credential, an empty entry sends the credential "me", and a
    // named one such as "guild7" sends the detail looked up for the given account type.
    if (entry != kOwnEntry) {
        request.Text("&credential=", entry.empty()
                                         ? std::string(kOwnEntry)
                                         : call.nexa.GetCredentialDetails(call.Integer("accountType"), 2));
    }
    // The map is reached through an address stored among the values, so the caller must keep it
    // alive until the request has been built, which for an asynchronous call is after the public
    // method has returned.
    request.Attributes(call.Location<BrennosClient::Attributes>("custom_attributes"));
}

// The first two rows share OP_UPDATE_LEADERBOARD and differ by entry_name: the first row's test
// holds when it is empty. Rows with a null scope supply a function that picks the scope from the
// values. A name here must match the string its method passes to operation().
const OperationSpec kOperations[] = {
    {"UpdateLeaderboardForMyPosition", OP_UPDATE_LEADERBOARD, "UpdateLeaderboardForMyPosition Thread",
     Service::LEADERBOARDS, kLeaderboardScope, false, Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) { postScore(call, request, kOwnEntry); },
     [](const Json::Value& values) { return values["entry_name"].asString().empty(); }},
    {"UpdateLeaderboardGeneric", OP_UPDATE_LEADERBOARD, "UpdateLeaderboardGeneric Thread",
     Service::LEADERBOARDS, nullptr, false, Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         postScore(call, request, call.Text("entry_name"));
     },
     nullptr,
     [](const Json::Value& values) {
         // Posting to "me" needs only the plain scope; any other entry, an empty one included,
         // asks for leaderboard_override.
         return values["entry_name"].asString() == kOwnEntry ? kLeaderboardScope : kOverrideScope;
     }},
    {"ClearLeaderboard", OP_CLEAR_LEADERBOARD, "ClearLeaderboard Thread", Service::LEADERBOARDS, kClearScope,
     false, Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         tablePath(call, request);
         request.Fixed("/clear");
     }},
    {"GetLeaderboard", OP_GET_LEADERBOARD, "GetLeaderboard Thread", Service::LEADERBOARDS, nullptr, true,
     Answer::WHOLE, kWholeAnswer, false,
     [](const OperationCall& call, RequestBuilder& request) {
         tablePath(call, request);
         const std::string around = call.Text("aroundName");
         // The text goes in with its own slashes, so "me/friends" becomes "/me/friends"; an empty
         // one adds nothing and the page is read from the table itself. The temporary string lives
         // until the call ends, which keeps the c_str pointer valid.
         if (!around.empty()) request.Fixed(("/" + around).c_str());
         request.Number("&offset=", call.Unsigned("offset"));
         request.Number("&limit=", call.Unsigned("limit"));
     },
     nullptr,
     [](const Json::Value& values) {
         // Only the exact text "me/friends" asks for the social scope as well; "me" or an empty
         // text stays with the plain one.
         return values["aroundName"].asString() == kFriendsAround ? kSocialScope : kLeaderboardScope;
     },
     "pArray"},
};

// Looks up by name, since the operation code would not tell the two score updates apart.
const OperationSpec& operation(const char* name) {
    return OperationNamed(LeaderboardOperations(), name);
}

} // namespace

OperationTable LeaderboardOperations() {
    // The row count comes from the array's size, so a new row needs no change here.
    return {kOperations, sizeof(kOperations) / sizeof(kOperations[0])};
}

int32_t BrennosClient::PostScore(const char* operationName, const std::string& tableName,
                                 const std::string& entryName, int32_t accountType, uint32_t score,
                                 bool replaceIfHigher, const std::string& displayName,
                                 Attributes* extraAttributes, bool async, AsyncCallback callback,
                                 void* userData) {
    // Both score updates pack the same set of values, which lets postScore serve either row. The
    // attributes travel as an address, not as a copy of the map.
    return RunOperation(owner_, operation(operationName),
                        OperationValues({{"leaderboard_name", tableName},
                                         {"entry_name", entryName},
                                         {"accountType", accountType},
                                         {"score", score},
                                         {"replaceIfHigher", replaceIfHigher},
                                         {"display_name", displayName},
                                         {"custom_attributes", LocationValue(extraAttributes)}}),
                        nullptr, nullptr, async, callback, userData);
}

int32_t BrennosClient::UpdateLeaderboardGeneric(const std::string& tableName, const std::string& entryName,
                                                int32_t accountType, uint32_t score, bool replaceIfHigher,
                                                const std::string& displayName, Attributes* extraAttributes,
                                                bool async, AsyncCallback callback, void* userData) {
    // An entryName of "me" gives the same path and scope as UpdateLeaderboardForMyPosition, though
    // under this row's name and thread.
    return PostScore("UpdateLeaderboardGeneric", tableName, entryName, accountType, score, replaceIfHigher,
                     displayName, extraAttributes, async, callback, userData);
}

int32_t BrennosClient::UpdateLeaderboardForMyPosition(const std::string& tableName, int32_t accountType,
                                                      uint32_t score, bool replaceIfHigher,
                                                      const std::string& displayName,
                                                      Attributes* extraAttributes, bool async,
                                                      AsyncCallback callback, void* userData) {
    // The entry name is left empty rather than "me" because the row's test looks for an empty
    // entry_name; its build function puts "me" into the path itself.
    return PostScore("UpdateLeaderboardForMyPosition", tableName, "", accountType, score, replaceIfHigher,
                     displayName, extraAttributes, async, callback, userData);
}

int32_t BrennosClient::ClearLeaderboard(const std::string& tableName, int32_t accountType, bool async,
                                        AsyncCallback callback, void* userData) {
    // The row's build function reads only the table name; accountType is there for RunOperation.
    return RunOperation(owner_, operation("ClearLeaderboard"),
                        OperationValues({{"leaderboard_name", tableName}, {"accountType", accountType}}),
                        nullptr, nullptr, async, callback, userData);
}

int32_t BrennosClient::GetLeaderboard(const std::string& tableName, int32_t accountType,
                                      std::vector<BaseJSONServiceResponse>* list,
                                      const std::string& aroundName, uint32_t offset, uint32_t limit,
                                      bool async, AsyncCallback callback, void* userData) {
    // The list travels as an address under "pArray", the key the row also names at its end, so the
    // two must agree. For an asynchronous call the caller has to keep the list alive until the
    // callback has run.
    return RunOperation(owner_, operation("GetLeaderboard"),
                        OperationValues({{"aroundName", aroundName},
                                         {"leaderboard_name", tableName},
                                         {"accountType", accountType},
                                         {"pArray", LocationValue(list)},
                                         {"limit", limit},
                                         {"offset", offset}}),
                        nullptr, nullptr, async, callback, userData);
}

} // namespace nexa
