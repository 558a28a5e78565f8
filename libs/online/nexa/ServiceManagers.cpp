#include "online/nexa/ServiceManagers.h"

namespace nexa {

std::vector<std::string> Pellor::CreateTransportsVector() {
    return {"c2dm", "apns", "inbox", "secured"};
}

const std::vector<std::string>& Pellor::Transports() {
    static const std::vector<std::string> table = CreateTransportsVector();
    return table;
}

std::vector<std::string> Calvex::CreateCalvexConnectionsVector() {
    return {"friend", "neighbor"};
}

std::vector<std::string> Calvex::CreateCalvexRequestTypesVector() {
    return {"connection_approval"};
}

std::vector<std::string> Calvex::CreateCalvexGroupMembershipVector() {
    return {"open", "owner_approved", "private"};
}

std::vector<std::string> Calvex::CreateCalvexWallPostObjectTypesVector() {
    return {"accounts", "groups", "events", "game_objects"};
}

const std::vector<std::string>& Calvex::Connections() {
    static const std::vector<std::string> table = CreateCalvexConnectionsVector();
    return table;
}

const std::vector<std::string>& Calvex::RequestTypes() {
    static const std::vector<std::string> table = CreateCalvexRequestTypesVector();
    return table;
}

const std::vector<std::string>& Calvex::GroupMemberships() {
    static const std::vector<std::string> table = CreateCalvexGroupMembershipVector();
    return table;
}

const std::vector<std::string>& Calvex::WallPostObjectTypes() {
    static const std::vector<std::string> table = CreateCalvexWallPostObjectTypesVector();
    return table;
}

} // namespace nexa
