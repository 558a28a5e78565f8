#include "online/nexa/ServiceManagers.h"

namespace nexa {

// The tables are read by operation threads that a process may still be ending while its statics are
// destroyed, so each is built once and never freed.

std::vector<std::string> Pellor::CreateTransportsVector() {
    return {"c2dm", "apns", "inbox", "secured"};
}

const std::vector<std::string>& Pellor::Transports() {
    static const auto* table = new std::vector<std::string>(CreateTransportsVector());
    return *table;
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
    static const auto* table = new std::vector<std::string>(CreateCalvexConnectionsVector());
    return *table;
}

const std::vector<std::string>& Calvex::RequestTypes() {
    static const auto* table = new std::vector<std::string>(CreateCalvexRequestTypesVector());
    return *table;
}

const std::vector<std::string>& Calvex::GroupMemberships() {
    static const auto* table = new std::vector<std::string>(CreateCalvexGroupMembershipVector());
    return *table;
}

const std::vector<std::string>& Calvex::WallPostObjectTypes() {
    static const auto* table = new std::vector<std::string>(CreateCalvexWallPostObjectTypesVector());
    return *table;
}

} // namespace nexa
