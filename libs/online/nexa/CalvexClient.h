#pragma once

#include "online/nexa/AsyncCallback.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nexa {

class BaseJSONServiceResponse;
class Nexa;

// The social service's front end: connections, friend import, requests and profiles; groups and
// members; events, tournaments and awards; walls, votes and trophies. "accountType" is the acting
// account; another account is named by a target type and user name, and the device account (6) or a
// type outside 0-9 gives -20, as does a table index outside its table: nothing is sent then, and no
// thread or callback follows. Reading operations append their records to `results`; a non-empty
// answer that is not JSON gives -22. Results and fields stay the caller's until the callback.
class CalvexClient {
public:
    using Results = std::vector<BaseJSONServiceResponse>;
    using Fields = std::map<std::string, std::string>;

    explicit CalvexClient(Nexa& owner) : owner_(owner) {}

    // Connections (table 0 "friend", 1 "neighbor"), friend import, requests and profiles.
    int32_t AddConnection(int32_t accountType, int32_t connectionType, int32_t targetAccountType,
                          const std::string& targetUsername, bool async, AsyncCallback callback,
                          void* userData);
    int32_t DeleteConnection(int32_t accountType, int32_t connectionType, int32_t targetAccountType,
                             const std::string& targetUsername, bool async, AsyncCallback callback,
                             void* userData);
    int32_t ConnectionExists(int32_t accountType, int32_t connectionType, int32_t targetAccountType,
                             const std::string& targetUsername, bool async, AsyncCallback callback,
                             void* userData);
    int32_t ImportFriends(int32_t accountType, Results* results, int32_t connectionType,
                          int32_t targetAccountType, const std::string& targetUsername,
                          const std::string& secret, bool async, AsyncCallback callback, void* userData);
    int32_t ListConnections(int32_t accountType, int32_t connectionType, Results* results, int32_t limit,
                            int32_t offset, const std::string& gameName, int32_t secondsSinceLastLogin,
                            bool async, AsyncCallback callback, void* userData);
    // Request type 0 "connection_approval"; 1 lists every type.
    int32_t ListRequests(int32_t accountType, Results* results, int32_t requestType, int32_t limit,
                         int32_t offset, const std::string& status, bool async, AsyncCallback callback,
                         void* userData);
    int32_t AcceptRequest(int32_t accountType, const std::string& requestId, bool async,
                          AsyncCallback callback, void* userData);
    int32_t RejectRequest(int32_t accountType, const std::string& requestId, bool async,
                          AsyncCallback callback, void* userData);
    int32_t IgnoreRequest(int32_t accountType, const std::string& requestId, bool async,
                          AsyncCallback callback, void* userData);
    int32_t UpdateProfile(int32_t accountType, const std::string& username, const std::string& language,
                          const std::string& country, bool async, AsyncCallback callback, void* userData);
    int32_t GetProfile(int32_t accountType, Results* results, int32_t targetAccountType,
                       const std::string& targetUsername, bool async, AsyncCallback callback, void* userData);

    // Groups (membership 0 "open", 1 "owner_approved", 2 "private") and members.
    int32_t CreateGroup(int32_t accountType, Results* results, const std::string& name,
                        const std::string& category, const std::string& description, int32_t memberLimit,
                        const std::string& groupId, int32_t membership, Fields* fields, bool async,
                        AsyncCallback callback, void* userData);
    int32_t UpdateGroup(int32_t accountType, Results* results, const std::string& name,
                        const std::string& category, const std::string& description, int32_t memberLimit,
                        const std::string& groupId, int32_t membership, Fields* fields, bool async,
                        AsyncCallback callback, void* userData);
    int32_t DeleteGroup(int32_t accountType, const std::string& groupId, bool async, AsyncCallback callback,
                        void* userData);
    int32_t ShowGroup(int32_t accountType, Results* results, const std::string& groupId, bool async,
                      AsyncCallback callback, void* userData);
    int32_t SearchGroups(int32_t accountType, Results* results, const std::string& category,
                         const std::string& keywords, int32_t limit, int32_t offset, bool async,
                         AsyncCallback callback, void* userData);
    int32_t MembershipCheck(int32_t accountType, Results* results, const std::string& groupId,
                            int32_t targetAccountType, const std::string& targetUsername, bool async,
                            AsyncCallback callback, void* userData);
    int32_t AddMemberToGroup(int32_t accountType, const std::string& groupId, int32_t targetAccountType,
                             const std::string& targetUsername, bool async, AsyncCallback callback,
                             void* userData);
    int32_t JoinGroup(int32_t accountType, const std::string& groupId, bool async, AsyncCallback callback,
                      void* userData);
    int32_t DeleteMemberFromGroup(int32_t accountType, const std::string& groupId, int32_t targetAccountType,
                                  const std::string& targetUsername, bool async, AsyncCallback callback,
                                  void* userData);
    int32_t LeaveGroup(int32_t accountType, const std::string& groupId, bool async, AsyncCallback callback,
                       void* userData);
    int32_t ListGroupMembers(int32_t accountType, Results* results, const std::string& groupId, int32_t limit,
                             int32_t offset, bool async, AsyncCallback callback, void* userData);
    int32_t MemberUpdateCustomFields(const std::string& groupId, Fields* fields, int32_t accountType,
                                     int32_t targetAccountType, const std::string& targetUsername, bool async,
                                     AsyncCallback callback, void* userData);

    // Events, tournaments and awards.
    int32_t CreateEvent(int32_t accountType, Results* results, const std::string& name,
                        const std::string& description, const std::string& category,
                        const std::string& startDate, const std::string& endDate, const std::string& groupId,
                        Fields* fields, bool async, AsyncCallback callback, void* userData);
    int32_t UpdateEvent(int32_t accountType, Results* results, const std::string& eventId,
                        const std::string& name, const std::string& description, const std::string& category,
                        const std::string& startDate, const std::string& endDate, const std::string& groupId,
                        Fields* fields, bool async, AsyncCallback callback, void* userData);
    int32_t DeleteEvent(int32_t accountType, const std::string& eventId, bool async, AsyncCallback callback,
                        void* userData);
    int32_t ShowEvent(int32_t accountType, Results* results, const std::string& eventId, bool async,
                      AsyncCallback callback, void* userData);
    int32_t SearchEvents(int32_t accountType, Results* results, const std::string& category,
                         const std::string& status, const std::string& keywords, int32_t limit,
                         int32_t offset, bool async, AsyncCallback callback, void* userData);
    int32_t SetTournamentInfo(int32_t accountType, Results* results, const std::string& eventId,
                              const std::string& eventType, const std::string& leaderboard, bool async,
                              AsyncCallback callback, void* userData);
    int32_t AddEventAward(int32_t accountType, const std::string& eventId, int32_t startRank, int32_t endRank,
                          const std::string& gift, bool async, AsyncCallback callback, void* userData);
    int32_t DeleteEventAward(int32_t accountType, const std::string& eventId, int32_t startRank, bool async,
                             AsyncCallback callback, void* userData);

    // Walls (object types 0 "accounts", 1 "groups", 2 "events", 3 "game_objects"), votes, trophies.
    int32_t PostOnWall(int32_t accountType, int32_t objectType, const std::string& objectId,
                       const std::string& text, const std::string& language, bool async,
                       AsyncCallback callback, void* userData);
    int32_t ViewWall(int32_t accountType, Results* results, int32_t objectType, const std::string& objectId,
                     bool async, AsyncCallback callback, void* userData);
    int32_t AwardTrophy(int32_t accountType, int32_t targetAccountType, const std::string& targetUsername,
                        const std::string& trophyId, bool async, AsyncCallback callback, void* userData);
    int32_t ListAchievements(int32_t accountType, Results* results, int32_t targetAccountType,
                             const std::string& targetUsername, const std::string& game, bool async,
                             AsyncCallback callback, void* userData);
    int32_t UpvoteWallPost(int32_t accountType, int32_t objectType, const std::string& objectId,
                           const std::string& activityId, bool async, AsyncCallback callback, void* userData);

private:
    Nexa& owner_;
};

} // namespace nexa
