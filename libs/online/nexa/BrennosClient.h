#pragma once

#include "online/nexa/AsyncCallback.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nexa {

class BaseJSONServiceResponse;
class Nexa;

// The leaderboards service's front end: descending score tables by name. A score is posted for the
// player's own entry "me" or a named entry (op code 8), a table cleared (9), a page read (7),
// optionally around "me" or among "me/friends".
class BrennosClient {
public:
    using Attributes = std::map<std::string, std::string>;

    explicit BrennosClient(Nexa& owner) : owner_(owner) {}

    int32_t UpdateLeaderboardGeneric(const std::string& tableName, const std::string& entryName,
                                     int32_t accountType, uint32_t score, bool replaceIfHigher,
                                     const std::string& displayName, Attributes* extraAttributes, bool async,
                                     AsyncCallback callback, void* userData);
    int32_t UpdateLeaderboardForMyPosition(const std::string& tableName, int32_t accountType, uint32_t score,
                                           bool replaceIfHigher, const std::string& displayName,
                                           Attributes* extraAttributes, bool async, AsyncCallback callback,
                                           void* userData);
    int32_t ClearLeaderboard(const std::string& tableName, int32_t accountType, bool async,
                             AsyncCallback callback, void* userData);
    // Appends one record (type 3) holding the whole answer; -22 for an answer that is not JSON, the
    // list left as it was.
    int32_t GetLeaderboard(const std::string& tableName, int32_t accountType,
                           std::vector<BaseJSONServiceResponse>* list, const std::string& aroundName,
                           uint32_t offset, uint32_t limit, bool async, AsyncCallback callback,
                           void* userData);

private:
    int32_t PostScore(const char* operation, const std::string& tableName, const std::string& entryName,
                      int32_t accountType, uint32_t score, bool replaceIfHigher,
                      const std::string& displayName, Attributes* extraAttributes, bool async,
                      AsyncCallback callback, void* userData);

    Nexa& owner_;
};

} // namespace nexa
