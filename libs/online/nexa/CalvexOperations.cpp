// The social service's operations: how each names its account and builds its request.
#include "online/nexa/RequestBuilder.h"
#include "online/nexa/ServiceManagers.h"
#include "online/nexa/ServiceOperation.h"

namespace nexa {
namespace {

constexpr char kSocialScope[] = "social";
constexpr char kGroupScope[] = "social_group";
constexpr char kEventScope[] = "social_event";
constexpr char kTrophyScope[] = "social_trophies";
constexpr char kSelf[] = "me";
// The request type index that names no type: every request is listed.
constexpr int32_t kAnyRequestType = 1;

enum RecordType : int32_t {
    CONNECTIONS = 4,
    ACCOUNTS = 5,
    REQUESTS = 7,
    EVENTS = 8,
    GROUPS = 9,
    WALL_POSTS = 10,
    TROPHIES = 11,
};

void connectionsPath(const OperationCall& call, RequestBuilder& request) {
    request.Fixed("/accounts/me/connections");
    request.TablePiece(Calvex::Connections(), call.Integer("connection_type"));
}

void requestAction(const OperationCall& call, RequestBuilder& request, const char* action) {
    request.Fixed("/accounts/me/requests");
    request.Piece(call.Text("request_id"));
    request.Fixed(action);
}

void groupPath(const OperationCall& call, RequestBuilder& request) {
    request.Fixed("/groups");
    request.Piece(call.Text("group_id"));
}

void memberPath(const OperationCall& call, RequestBuilder& request, const std::string& member) {
    groupPath(call, request);
    request.PathText("/members/", member);
}

void groupPairs(const OperationCall& call, RequestBuilder& request) {
    request.Text("&name=", call.Text("group_name"));
    request.Text("&category=", call.Text("group_category"));
    request.Text("&description=", call.Text("group_description"));
    request.Number("&member_limit=", call.Unsigned("member_limit"));
}

void membership(const OperationCall& call, RequestBuilder& request) {
    request.TableText("&membership=", Calvex::GroupMemberships(), call.Integer("membership"));
    request.CustomFields(call.fields);
}

void eventPath(const OperationCall& call, RequestBuilder& request) {
    request.Fixed("/events");
    request.Piece(call.Text("eventId"));
}

void eventPairs(const OperationCall& call, RequestBuilder& request) {
    request.Text("&name=", call.Text("event_name"));
    request.Text("&category=", call.Text("event_category"));
    request.Text("&description=", call.Text("event_description"));
    request.Text("&start_date=", call.Text("startDate"));
    request.Text("&end_date=", call.Text("endDate"));
    request.Text("&group_id=", call.Text("group_id"));
    request.CustomFields(call.fields);
}

void wallPath(const OperationCall& call, RequestBuilder& request) {
    request.TablePiece(Calvex::WallPostObjectTypes(), call.Integer("object_type"));
    request.Piece(call.Text("object_id"));
    request.Fixed("/wall");
}

void trophiesPath(const OperationCall& call, RequestBuilder& request) {
    request.Fixed("/accounts");
    request.Piece(call.credential);
    request.Fixed("/trophies");
}

// Codes 52 and 53 serve the acting account itself when the record names no member.
bool namesNoMember(const Json::Value& values) {
    return !values["targetUsername"].isString() || values["targetUsername"].asString().empty();
}

bool namesMember(const Json::Value& values) {
    return !namesNoMember(values);
}

const OperationSpec kOperations[] = {
    {"AddConnection", OP_ADD_CONNECTION, "AddConnection Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0,
     true,
     [](const OperationCall& call, RequestBuilder& request) {
         connectionsPath(call, request);
         request.Text("&target_credential=", call.credential);
     }},
    {"DeleteConnection", OP_DELETE_CONNECTION, "DeleteConnection Thread", Service::SOCIAL, kSocialScope, false,
     Answer::NONE, 0, true,
     [](const OperationCall& call, RequestBuilder& request) {
         connectionsPath(call, request);
         request.Piece(call.credential);
         request.Fixed("/delete");
     }},
    {"ConnectionExists", OP_CONNECTION_EXISTS, "ConnectionExists Thread", Service::SOCIAL, kSocialScope, true,
     Answer::NONE, 0, true,
     [](const OperationCall& call, RequestBuilder& request) {
         connectionsPath(call, request);
         request.Piece(call.credential);
     }},
    {"ImportFriends", OP_IMPORT_FRIENDS, "ImportFriends Thread", Service::FRIEND_IMPORT, kSocialScope, false,
     Answer::WRAPPED_LIST, ACCOUNTS, true,
     [](const OperationCall& call, RequestBuilder& request) {
         connectionsPath(call, request);
         request.Fixed("/import");
         request.Text("&from_credential=", call.credential);
         request.Text("&secret=", call.Text("secret"));
     }},
    {"ListConnections", OP_LIST_CONNECTIONS, "ListConnections Thread", Service::SOCIAL, kSocialScope, true,
     Answer::WRAPPED_LIST, CONNECTIONS, false,
     [](const OperationCall& call, RequestBuilder& request) {
         connectionsPath(call, request);
         request.Number("&offset=", call.Unsigned("offset"));
         request.Number("&limit=", call.Unsigned("limit"));
         request.Text("&game=", call.Text("game_name"));
         request.Number("&seconds_since_last_login=", call.Unsigned("seconds_since_last_login"));
     }},
    {"ListRequests", OP_LIST_REQUESTS, "ListRequests Thread", Service::SOCIAL, kSocialScope, true, Answer::WRAPPED_LIST,
     REQUESTS, false,
     [](const OperationCall& call, RequestBuilder& request) {
         request.Fixed("/accounts/me/requests");
         const int32_t type = call.Integer("request_type");
         if (type != kAnyRequestType) request.TablePiece(Calvex::RequestTypes(), type);
         request.Number("&offset=", call.Unsigned("offset"));
         request.Number("&limit=", call.Unsigned("limit"));
         request.Text("&status=", call.Text("status"));
     }},
    {"AcceptRequest", OP_ACCEPT_REQUEST, "AcceptRequest Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0,
     false, [](const OperationCall& call, RequestBuilder& request) { requestAction(call, request, "/accept"); }},
    {"RejectRequest", OP_REJECT_REQUEST, "RejectRequest Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0,
     false, [](const OperationCall& call, RequestBuilder& request) { requestAction(call, request, "/reject"); }},
    {"IgnoreRequest", OP_IGNORE_REQUEST, "IgnoreRequest Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0,
     false, [](const OperationCall& call, RequestBuilder& request) { requestAction(call, request, "/ignore"); }},
    {"UpdateProfile", OP_UPDATE_PROFILE, "UpdateProfile Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0,
     false,
     [](const OperationCall& call, RequestBuilder& request) {
         request.Fixed("/accounts/me");
         request.Text("&name=", call.Text("username"));
         request.Text("&lang=", call.Text("lang"));
         request.Text("&country=", call.Text("country"));
     }},
    {"GetProfile", OP_GET_PROFILE, "GetProfile Thread", Service::SOCIAL, kSocialScope, true, Answer::LIST, ACCOUNTS,
     true,
     [](const OperationCall& call, RequestBuilder& request) {
         request.Fixed("/accounts");
         request.Piece(call.credential);
     }},
    {"CreateGroup", OP_CREATE_GROUP, "CreateGroup Thread", Service::SOCIAL, kGroupScope, false, Answer::LIST,
     GROUPS, false,
     [](const OperationCall& call, RequestBuilder& request) {
         request.Fixed("/groups");
         groupPairs(call, request);
         request.Text("&group_id=", call.Text("group_id"));
         membership(call, request);
     }},
    {"UpdateGroup", OP_UPDATE_GROUP, "UpdateGroup Thread", Service::SOCIAL, kSocialScope, false, Answer::LIST, GROUPS,
     false,
     [](const OperationCall& call, RequestBuilder& request) {
         // The group is named in the path as "/group_id=" and its id.
         request.Fixed("/groups");
         request.PathText("/group_id=", call.Text("group_id"));
         groupPairs(call, request);
         membership(call, request);
     }},
    {"DeleteGroup", OP_DELETE_GROUP, "DeleteGroup Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         groupPath(call, request);
         request.Fixed("/delete");
     }},
    {"ShowGroup", OP_SHOW_GROUP, "ShowGroup Thread", Service::SOCIAL, kSocialScope, true, Answer::LIST, GROUPS, false,
     groupPath},
    {"SearchGroups", OP_SEARCH_GROUPS, "SearchGroups Thread", Service::SOCIAL, kSocialScope, true, Answer::LIST, GROUPS,
     false,
     [](const OperationCall& call, RequestBuilder& request) {
         request.Fixed("/groups");
         request.Text("&category=", call.Text("group_category"));
         request.Text("&keywords=", call.Text("keywords"));
         request.Number("&offset=", call.Unsigned("offset"));
         request.Number("&limit=", call.Unsigned("limit"));
     }},
    {"MembershipCheck", OP_MEMBERSHIP_CHECK, "MembershipCheck Thread", Service::SOCIAL, kSocialScope, true,
     Answer::LIST, ACCOUNTS, true,
     [](const OperationCall& call, RequestBuilder& request) { memberPath(call, request, call.credential); }},
    {"JoinGroup", OP_ADD_MEMBER_TO_GROUP, "JoinGroup Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0,
     false,
     [](const OperationCall& call, RequestBuilder& request) {
         groupPath(call, request);
         request.Fixed("/members");
         request.Text("&credential=", kSelf);
     },
     namesNoMember},
    {"AddMemberToGroup", OP_ADD_MEMBER_TO_GROUP, "AddMemberToGroup Thread", Service::SOCIAL, kSocialScope, false,
     Answer::NONE, 0, true,
     [](const OperationCall& call, RequestBuilder& request) {
         groupPath(call, request);
         request.Fixed("/members");
         request.Text("&credential=", call.credential);
     },
     namesMember},
    {"LeaveGroup", OP_DELETE_MEMBER_FROM_GROUP, "LeaveGroup Thread", Service::SOCIAL, kSocialScope, false,
     Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         memberPath(call, request, kSelf);
         request.Fixed("/delete");
     },
     namesNoMember},
    {"DeleteMemberFromGroup", OP_DELETE_MEMBER_FROM_GROUP, "DeleteMemberFromGroup Thread", Service::SOCIAL,
     kSocialScope, false, Answer::NONE, 0, true,
     [](const OperationCall& call, RequestBuilder& request) {
         memberPath(call, request, call.credential);
         request.Fixed("/delete");
     },
     namesMember},
    {"ListGroupMembers", OP_LIST_GROUP_MEMBERS, "ListGroupMembers Thread", Service::SOCIAL, kSocialScope, true,
     Answer::LIST, ACCOUNTS, false,
     [](const OperationCall& call, RequestBuilder& request) {
         groupPath(call, request);
         request.Fixed("/members");
         request.Number("&offset=", call.Unsigned("offset"));
         request.Number("&limit=", call.Unsigned("limit"));
     }},
    {"MemberUpdateCustomFields", OP_MEMBER_UPDATE_CUSTOM_FIELDS, "MemberUpdateCustomFields Thread",
     Service::SOCIAL, kSocialScope, false, Answer::NONE, 0, true,
     [](const OperationCall& call, RequestBuilder& request) {
         memberPath(call, request, call.credential);
         request.CustomFields(call.fields);
     }},
    {"CreateEvent", OP_CREATE_EVENT, "CreateEvent Thread", Service::SOCIAL, kEventScope, false, Answer::LIST,
     EVENTS, false,
     [](const OperationCall& call, RequestBuilder& request) {
         request.Fixed("/events");
         eventPairs(call, request);
     }},
    {"UpdateEvent", OP_UPDATE_EVENT, "UpdateEvent Thread", Service::SOCIAL, kSocialScope, false, Answer::LIST, EVENTS,
     false,
     [](const OperationCall& call, RequestBuilder& request) {
         eventPath(call, request);
         eventPairs(call, request);
     }},
    {"DeleteEvent", OP_DELETE_EVENT, "DeleteEvent Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         eventPath(call, request);
         request.Fixed("/delete");
     }},
    {"ShowEvent", OP_SHOW_EVENT, "ShowEvent Thread", Service::SOCIAL, kSocialScope, true, Answer::LIST, EVENTS, false,
     eventPath},
    {"SearchEvents", OP_SEARCH_EVENTS, "SearchEvents Thread", Service::SOCIAL, kSocialScope, true, Answer::LIST, EVENTS,
     false,
     [](const OperationCall& call, RequestBuilder& request) {
         request.Fixed("/events");
         request.Text("&category=", call.Text("event_category"));
         request.Text("&status=", call.Text("status"));
         request.Text("&keywords=", call.Text("keywords"));
         request.Number("&offset=", call.Unsigned("offset"));
         request.Number("&limit=", call.Unsigned("limit"));
     }},
    {"SetTournamentInfo", OP_SET_TOURNAMENT_INFO, "SetTournamentInfo Thread", Service::SOCIAL, kSocialScope, false,
     Answer::LIST, EVENTS, false,
     [](const OperationCall& call, RequestBuilder& request) {
         eventPath(call, request);
         request.Fixed("/tournament");
         request.Text("&type=", call.Text("event_type"));
         request.Text("&leaderboard=", call.Text("leaderboard"));
     }},
    {"AddEventAward", OP_ADD_EVENT_AWARD, "AddEventAward Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0,
     false,
     [](const OperationCall& call, RequestBuilder& request) {
         eventPath(call, request);
         request.Fixed("/awards");
         request.Number("&start_rank=", call.Unsigned("start_rank"));
         request.Number("&end_rank=", call.Unsigned("end_rank"));
         request.Text("&gifts=", call.Text("gift"));
     }},
    {"DeleteEventAward", OP_DELETE_EVENT_AWARD, "DeleteEventAward Thread", Service::SOCIAL, kSocialScope, false,
     Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         // The award is named in the path by "&start_rank=" and its rank.
         eventPath(call, request);
         request.Fixed("/awards");
         request.PathNumber("&start_rank=", call.Unsigned("start_rank"));
         request.Fixed("/delete");
     }},
    {"PostOnWall", OP_POST_ON_WALL, "PostOnWall Thread", Service::SOCIAL, kSocialScope, false, Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         wallPath(call, request);
         request.Text("&text=", call.Text("text"));
         request.Text("&language=", call.Text("language"));
     }},
    {"ViewWall", OP_VIEW_WALL, "ViewWall Thread", Service::SOCIAL, kSocialScope, true, Answer::LIST, WALL_POSTS, false,
     wallPath},
    {"AwardTrophy", OP_AWARD_TROPHY, "ViewWall Thread", Service::SOCIAL, kTrophyScope, false, Answer::NONE, 0,
     true,
     [](const OperationCall& call, RequestBuilder& request) {
         trophiesPath(call, request);
         request.Text("&trophy_id=", call.Text("trophy_id"));
     }},
    {"ListAchievements", OP_LIST_ACHIEVEMENTS, "ListAchievements Thread", Service::SOCIAL, kSocialScope, true,
     Answer::LIST, TROPHIES, true,
     [](const OperationCall& call, RequestBuilder& request) {
         trophiesPath(call, request);
         request.Text("&game=", call.Text("game"));
     }},
    {"UpvoteWallPost", OP_UPVOTE_WALL_POST, "UpvoteWallPost Thread", Service::SOCIAL, kSocialScope, false,
     Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         wallPath(call, request);
         request.Piece(call.Text("activity_id"));
         request.Fixed("/vote");
     }},
};

} // namespace

OperationTable SocialOperations() {
    return {kOperations, sizeof(kOperations) / sizeof(kOperations[0])};
}

} // namespace nexa
