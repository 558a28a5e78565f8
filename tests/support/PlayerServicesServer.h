#pragma once

#include "support/LoopbackHttpServer.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The request records' text encoding undone, written from its description: each character's 6-bit
// value (alphabet a-z, A-Z, 0-9, '_', '-'), the values' bits least significant first, whole bytes.
std::string DecodeSextets(const std::string& text);

// A record's "key|value|" fields in their order.
using RecordFields = std::vector<std::pair<std::string, std::string>>;
RecordFields SplitRecord(const std::string& record);
// The first value of the key, or "<none>".
std::string FieldOf(const RecordFields& fields, const std::string& key);

// A stand-in for the player-services scripts on a loopback server: every request's "b=" value (query
// or form body) is decoded into its record, and the reply is the body set for the record's function.
// Functions without a reply answer 404.
class PlayerServicesServer {
public:
    explicit PlayerServicesServer(LoopbackHttpServer& server);

    void Answer(int functionId, const std::string& reply);
    void Answer(int functionId, const HttpReply& reply);
    // Decoded records in the order they came.
    std::vector<std::string> Records() const;
    RecordFields LastFields() const;
    size_t CountOf(int functionId) const;
    // "127.0.0.1:port".
    std::string Address() const { return server_.Address(); }

private:
    HttpReply Serve(const HttpRequestRecord& request);

    LoopbackHttpServer& server_;
    mutable std::mutex mutex_;
    std::map<int, HttpReply> replies_;
    std::vector<std::string> records_;
};

} // namespace testsupport
