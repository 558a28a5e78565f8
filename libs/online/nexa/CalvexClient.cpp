#include "online/nexa/CalvexClient.h"

#include "online/nexa/ServiceOperation.h"

namespace nexa {
namespace {

int32_t run(Nexa& nexa, const char* name, const Json::Value& values, CalvexClient::Results* results,
            CalvexClient::Fields* fields, bool async, AsyncCallback callback, void* userData) {
    return RunOperation(nexa, OperationNamed(SocialOperations(), name), values, results, fields, async,
                        callback, userData);
}

// The values of the operations that name a connection and another account.
Json::Value connectionValues(int32_t accountType, int32_t connectionType, int32_t targetAccountType,
                             const std::string& targetUsername) {
    return OperationValues({{"accountType", accountType},
                            {"connection_type", connectionType},
                            {"targetAccountType", targetAccountType},
                            {"targetUsername", targetUsername}});
}

Json::Value groupValues(int32_t accountType, const std::string& name, const std::string& category,
                        const std::string& description, int32_t memberLimit, const std::string& groupId,
                        int32_t membership) {
    return OperationValues({{"accountType", accountType},
                            {"group_name", name},
                            {"group_category", category},
                            {"group_description", description},
                            {"member_limit", memberLimit},
                            {"group_id", groupId},
                            {"membership", membership}});
}

Json::Value memberValues(int32_t accountType, const std::string& groupId, int32_t targetAccountType,
                         const std::string& targetUsername) {
    return OperationValues({{"accountType", accountType},
                            {"group_id", groupId},
                            {"targetAccountType", targetAccountType},
                            {"targetUsername", targetUsername}});
}

Json::Value eventValues(int32_t accountType, const std::string& name, const std::string& description,
                        const std::string& category, const std::string& startDate, const std::string& endDate,
                        const std::string& groupId) {
    return OperationValues({{"accountType", accountType},
                            {"event_name", name},
                            {"event_description", description},
                            {"event_category", category},
                            {"startDate", startDate},
                            {"endDate", endDate},
                            {"group_id", groupId}});
}

Json::Value wallValues(int32_t accountType, int32_t objectType, const std::string& objectId) {
    return OperationValues(
        {{"accountType", accountType}, {"object_type", objectType}, {"object_id", objectId}});
}

Json::Value targetValues(int32_t accountType, int32_t targetAccountType, const std::string& targetUsername) {
    return OperationValues({{"accountType", accountType},
                            {"targetAccountType", targetAccountType},
                            {"targetUsername", targetUsername}});
}

} // namespace

int32_t CalvexClient::AddConnection(int32_t accountType, int32_t connectionType, int32_t targetAccountType,
                                    const std::string& targetUsername, bool async, AsyncCallback callback,
                                    void* userData) {
    return run(owner_, "AddConnection",
               connectionValues(accountType, connectionType, targetAccountType, targetUsername), nullptr,
               nullptr, async, callback, userData);
}

int32_t CalvexClient::DeleteConnection(int32_t accountType, int32_t connectionType, int32_t targetAccountType,
                                       const std::string& targetUsername, bool async, AsyncCallback callback,
                                       void* userData) {
    return run(owner_, "DeleteConnection",
               connectionValues(accountType, connectionType, targetAccountType, targetUsername), nullptr,
               nullptr, async, callback, userData);
}

int32_t CalvexClient::ConnectionExists(int32_t accountType, int32_t connectionType, int32_t targetAccountType,
                                       const std::string& targetUsername, bool async, AsyncCallback callback,
                                       void* userData) {
    return run(owner_, "ConnectionExists",
               connectionValues(accountType, connectionType, targetAccountType, targetUsername), nullptr,
               nullptr, async, callback, userData);
}

int32_t CalvexClient::ImportFriends(int32_t accountType, Results* results, int32_t connectionType,
                                    int32_t targetAccountType, const std::string& targetUsername,
                                    const std::string& secret, bool async, AsyncCallback callback,
                                    void* userData) {
    Json::Value values = connectionValues(accountType, connectionType, targetAccountType, targetUsername);
    values["secret"] = secret;
    return run(owner_, "ImportFriends", values, results, nullptr, async, callback, userData);
}

int32_t CalvexClient::ListConnections(int32_t accountType, int32_t connectionType, Results* results,
                                      int32_t limit, int32_t offset, const std::string& gameName,
                                      int32_t secondsSinceLastLogin, bool async, AsyncCallback callback,
                                      void* userData) {
    return run(owner_, "ListConnections",
               OperationValues({{"accountType", accountType},
                                {"connection_type", connectionType},
                                {"limit", limit},
                                {"offset", offset},
                                {"game_name", gameName},
                                {"seconds_since_last_login", secondsSinceLastLogin}}),
               results, nullptr, async, callback, userData);
}

int32_t CalvexClient::ListRequests(int32_t accountType, Results* results, int32_t requestType, int32_t limit,
                                   int32_t offset, const std::string& status, bool async,
                                   AsyncCallback callback, void* userData) {
    return run(owner_, "ListRequests",
               OperationValues({{"accountType", accountType},
                                {"request_type", requestType},
                                {"limit", limit},
                                {"offset", offset},
                                {"status", status}}),
               results, nullptr, async, callback, userData);
}

int32_t CalvexClient::AcceptRequest(int32_t accountType, const std::string& requestId, bool async,
                                    AsyncCallback callback, void* userData) {
    return run(owner_, "AcceptRequest",
               OperationValues({{"accountType", accountType}, {"request_id", requestId}}), nullptr, nullptr,
               async, callback, userData);
}

int32_t CalvexClient::RejectRequest(int32_t accountType, const std::string& requestId, bool async,
                                    AsyncCallback callback, void* userData) {
    return run(owner_, "RejectRequest",
               OperationValues({{"accountType", accountType}, {"request_id", requestId}}), nullptr, nullptr,
               async, callback, userData);
}

int32_t CalvexClient::IgnoreRequest(int32_t accountType, const std::string& requestId, bool async,
                                    AsyncCallback callback, void* userData) {
    return run(owner_, "IgnoreRequest",
               OperationValues({{"accountType", accountType}, {"request_id", requestId}}), nullptr, nullptr,
               async, callback, userData);
}

int32_t CalvexClient::UpdateProfile(int32_t accountType, const std::string& username,
                                    const std::string& language, const std::string& country, bool async,
                                    AsyncCallback callback, void* userData) {
    return run(
        owner_, "UpdateProfile",
        OperationValues(
            {{"accountType", accountType}, {"username", username}, {"lang", language}, {"country", country}}),
        nullptr, nullptr, async, callback, userData);
}

int32_t CalvexClient::GetProfile(int32_t accountType, Results* results, int32_t targetAccountType,
                                 const std::string& targetUsername, bool async, AsyncCallback callback,
                                 void* userData) {
    return run(owner_, "GetProfile", targetValues(accountType, targetAccountType, targetUsername), results,
               nullptr, async, callback, userData);
}

int32_t CalvexClient::CreateGroup(int32_t accountType, Results* results, const std::string& name,
                                  const std::string& category, const std::string& description,
                                  int32_t memberLimit, const std::string& groupId, int32_t membership,
                                  Fields* fields, bool async, AsyncCallback callback, void* userData) {
    return run(owner_, "CreateGroup",
               groupValues(accountType, name, category, description, memberLimit, groupId, membership),
               results, fields, async, callback, userData);
}

int32_t CalvexClient::UpdateGroup(int32_t accountType, Results* results, const std::string& name,
                                  const std::string& category, const std::string& description,
                                  int32_t memberLimit, const std::string& groupId, int32_t membership,
                                  Fields* fields, bool async, AsyncCallback callback, void* userData) {
    return run(owner_, "UpdateGroup",
               groupValues(accountType, name, category, description, memberLimit, groupId, membership),
               results, fields, async, callback, userData);
}

int32_t CalvexClient::DeleteGroup(int32_t accountType, const std::string& groupId, bool async,
                                  AsyncCallback callback, void* userData) {
    return run(owner_, "DeleteGroup", OperationValues({{"accountType", accountType}, {"group_id", groupId}}),
               nullptr, nullptr, async, callback, userData);
}

int32_t CalvexClient::ShowGroup(int32_t accountType, Results* results, const std::string& groupId, bool async,
                                AsyncCallback callback, void* userData) {
    return run(owner_, "ShowGroup", OperationValues({{"accountType", accountType}, {"group_id", groupId}}),
               results, nullptr, async, callback, userData);
}

int32_t CalvexClient::SearchGroups(int32_t accountType, Results* results, const std::string& category,
                                   const std::string& keywords, int32_t limit, int32_t offset, bool async,
                                   AsyncCallback callback, void* userData) {
    return run(owner_, "SearchGroups",
               OperationValues({{"accountType", accountType},
                                {"group_category", category},
                                {"keywords", keywords},
                                {"limit", limit},
                                {"offset", offset}}),
               results, nullptr, async, callback, userData);
}

int32_t CalvexClient::MembershipCheck(int32_t accountType, Results* results, const std::string& groupId,
                                      int32_t targetAccountType, const std::string& targetUsername,
                                      bool async, AsyncCallback callback, void* userData) {
    return run(owner_, "MembershipCheck",
               memberValues(accountType, groupId, targetAccountType, targetUsername), results, nullptr, async,
               callback, userData);
}

int32_t CalvexClient::AddMemberToGroup(int32_t accountType, const std::string& groupId,
                                       int32_t targetAccountType, const std::string& targetUsername,
                                       bool async, AsyncCallback callback, void* userData) {
    return run(owner_, "AddMemberToGroup",
               memberValues(accountType, groupId, targetAccountType, targetUsername), nullptr, nullptr, async,
               callback, userData);
}

int32_t CalvexClient::JoinGroup(int32_t accountType, const std::string& groupId, bool async,
                                AsyncCallback callback, void* userData) {
    return run(owner_, "JoinGroup", OperationValues({{"accountType", accountType}, {"group_id", groupId}}),
               nullptr, nullptr, async, callback, userData);
}

int32_t CalvexClient::DeleteMemberFromGroup(int32_t accountType, const std::string& groupId,
                                            int32_t targetAccountType, const std::string& targetUsername,
                                            bool async, AsyncCallback callback, void* userData) {
    return run(owner_, "DeleteMemberFromGroup",
               memberValues(accountType, groupId, targetAccountType, targetUsername), nullptr, nullptr, async,
               callback, userData);
}

int32_t CalvexClient::LeaveGroup(int32_t accountType, const std::string& groupId, bool async,
                                 AsyncCallback callback, void* userData) {
    return run(owner_, "LeaveGroup", OperationValues({{"accountType", accountType}, {"group_id", groupId}}),
               nullptr, nullptr, async, callback, userData);
}

int32_t CalvexClient::ListGroupMembers(int32_t accountType, Results* results, const std::string& groupId,
                                       int32_t limit, int32_t offset, bool async, AsyncCallback callback,
                                       void* userData) {
    return run(
        owner_, "ListGroupMembers",
        OperationValues(
            {{"accountType", accountType}, {"group_id", groupId}, {"limit", limit}, {"offset", offset}}),
        results, nullptr, async, callback, userData);
}

int32_t CalvexClient::MemberUpdateCustomFields(const std::string& groupId, Fields* fields,
                                               int32_t accountType, int32_t targetAccountType,
                                               const std::string& targetUsername, bool async,
                                               AsyncCallback callback, void* userData) {
    return run(owner_, "MemberUpdateCustomFields",
               memberValues(accountType, groupId, targetAccountType, targetUsername), nullptr, fields, async,
               callback, userData);
}

int32_t CalvexClient::CreateEvent(int32_t accountType, Results* results, const std::string& name,
                                  const std::string& description, const std::string& category,
                                  const std::string& startDate, const std::string& endDate,
                                  const std::string& groupId, Fields* fields, bool async,
                                  AsyncCallback callback, void* userData) {
    return run(owner_, "CreateEvent",
               eventValues(accountType, name, description, category, startDate, endDate, groupId), results,
               fields, async, callback, userData);
}

int32_t CalvexClient::UpdateEvent(int32_t accountType, Results* results, const std::string& eventId,
                                  const std::string& name, const std::string& description,
                                  const std::string& category, const std::string& startDate,
                                  const std::string& endDate, const std::string& groupId, Fields* fields,
                                  bool async, AsyncCallback callback, void* userData) {
    Json::Value values = eventValues(accountType, name, description, category, startDate, endDate, groupId);
    values["eventId"] = eventId;
    return run(owner_, "UpdateEvent", values, results, fields, async, callback, userData);
}

int32_t CalvexClient::DeleteEvent(int32_t accountType, const std::string& eventId, bool async,
                                  AsyncCallback callback, void* userData) {
    return run(owner_, "DeleteEvent", OperationValues({{"accountType", accountType}, {"eventId", eventId}}),
               nullptr, nullptr, async, callback, userData);
}

int32_t CalvexClient::ShowEvent(int32_t accountType, Results* results, const std::string& eventId, bool async,
                                AsyncCallback callback, void* userData) {
    return run(owner_, "ShowEvent", OperationValues({{"accountType", accountType}, {"eventId", eventId}}),
               results, nullptr, async, callback, userData);
}

int32_t CalvexClient::SearchEvents(int32_t accountType, Results* results, const std::string& category,
                                   const std::string& status, const std::string& keywords, int32_t limit,
                                   int32_t offset, bool async, AsyncCallback callback, void* userData) {
    return run(owner_, "SearchEvents",
               OperationValues({{"accountType", accountType},
                                {"event_category", category},
                                {"status", status},
                                {"keywords", keywords},
                                {"limit", limit},
                                {"offset", offset}}),
               results, nullptr, async, callback, userData);
}

int32_t CalvexClient::SetTournamentInfo(int32_t accountType, Results* results, const std::string& eventId,
                                        const std::string& eventType, const std::string& leaderboard,
                                        bool async, AsyncCallback callback, void* userData) {
    return run(owner_, "SetTournamentInfo",
               OperationValues({{"accountType", accountType},
                                {"eventId", eventId},
                                {"event_type", eventType},
                                {"leaderboard", leaderboard}}),
               results, nullptr, async, callback, userData);
}

int32_t CalvexClient::AddEventAward(int32_t accountType, const std::string& eventId, int32_t startRank,
                                    int32_t endRank, const std::string& gift, bool async,
                                    AsyncCallback callback, void* userData) {
    return run(owner_, "AddEventAward",
               OperationValues({{"accountType", accountType},
                                {"eventId", eventId},
                                {"start_rank", startRank},
                                {"end_rank", endRank},
                                {"gift", gift}}),
               nullptr, nullptr, async, callback, userData);
}

int32_t CalvexClient::DeleteEventAward(int32_t accountType, const std::string& eventId, int32_t startRank,
                                       bool async, AsyncCallback callback, void* userData) {
    return run(
        owner_, "DeleteEventAward",
        OperationValues({{"accountType", accountType}, {"eventId", eventId}, {"start_rank", startRank}}),
        nullptr, nullptr, async, callback, userData);
}

int32_t CalvexClient::PostOnWall(int32_t accountType, int32_t objectType, const std::string& objectId,
                                 const std::string& text, const std::string& language, bool async,
                                 AsyncCallback callback, void* userData) {
    Json::Value values = wallValues(accountType, objectType, objectId);
    values["text"] = text;
    values["language"] = language;
    return run(owner_, "PostOnWall", values, nullptr, nullptr, async, callback, userData);
}

int32_t CalvexClient::ViewWall(int32_t accountType, Results* results, int32_t objectType,
                               const std::string& objectId, bool async, AsyncCallback callback,
                               void* userData) {
    return run(owner_, "ViewWall", wallValues(accountType, objectType, objectId), results, nullptr, async,
               callback, userData);
}

int32_t CalvexClient::AwardTrophy(int32_t accountType, int32_t targetAccountType,
                                  const std::string& targetUsername, const std::string& trophyId, bool async,
                                  AsyncCallback callback, void* userData) {
    Json::Value values = targetValues(accountType, targetAccountType, targetUsername);
    values["trophy_id"] = trophyId;
    return run(owner_, "AwardTrophy", values, nullptr, nullptr, async, callback, userData);
}

int32_t CalvexClient::ListAchievements(int32_t accountType, Results* results, int32_t targetAccountType,
                                       const std::string& targetUsername, const std::string& game, bool async,
                                       AsyncCallback callback, void* userData) {
    Json::Value values = targetValues(accountType, targetAccountType, targetUsername);
    values["game"] = game;
    return run(owner_, "ListAchievements", values, results, nullptr, async, callback, userData);
}

int32_t CalvexClient::UpvoteWallPost(int32_t accountType, int32_t objectType, const std::string& objectId,
                                     const std::string& activityId, bool async, AsyncCallback callback,
                                     void* userData) {
    Json::Value values = wallValues(accountType, objectType, objectId);
    values["activity_id"] = activityId;
    return run(owner_, "UpvoteWallPost", values, nullptr, nullptr, async, callback, userData);
}

} // namespace nexa
