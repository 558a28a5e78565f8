#pragma once

#include "online/nexa/BaseServiceManager.h"

#include <string>
#include <vector>

namespace nexa {

// The managers of the assets, leaderboards, messaging and social services: the base manager's queue
// and connection on the address the locator gives for "asset", "leaderboard", "message" and
// "social". Their requests are built by the front ends' operations.
class Nimra : public BaseServiceManager {
public:
    using BaseServiceManager::BaseServiceManager;
};

class Brennos : public BaseServiceManager {
public:
    using BaseServiceManager::BaseServiceManager;
};

class Pellor : public BaseServiceManager {
public:
    using BaseServiceManager::BaseServiceManager;

    // The transport names by index, filled once: "c2dm", "apns", "inbox", "secured".
    static std::vector<std::string> CreateTransportsVector();
    static const std::vector<std::string>& Transports();
};

class Calvex : public BaseServiceManager {
public:
    using BaseServiceManager::BaseServiceManager;

    // The social service's name tables, each filled once.
    static std::vector<std::string> CreateCalvexConnectionsVector();
    static std::vector<std::string> CreateCalvexRequestTypesVector();
    static std::vector<std::string> CreateCalvexGroupMembershipVector();
    static std::vector<std::string> CreateCalvexWallPostObjectTypesVector();
    static const std::vector<std::string>& Connections();
    static const std::vector<std::string>& RequestTypes();
    static const std::vector<std::string>& GroupMemberships();
    static const std::vector<std::string>& WallPostObjectTypes();
};

// The friend import's own queue and connection, so an import neither waits behind nor holds up the
// other social requests.
class CalvexImport : public BaseServiceManager {
public:
    using BaseServiceManager::BaseServiceManager;
};

} // namespace nexa
