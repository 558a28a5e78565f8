#pragma once

#include "support/LoopbackHttpServer.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace testsupport {

// A storage service on a loopback server: blobs by (account, key), where the account is the request's
// access token (none for the device account). Reads of a missing blob answer 404; a scripted status
// answers every request for its key instead.
class LoopbackStorage {
public:
    explicit LoopbackStorage(LoopbackHttpServer& server);
    ~LoopbackStorage();
    LoopbackStorage(const LoopbackStorage&) = delete;
    LoopbackStorage& operator=(const LoopbackStorage&) = delete;

    void Put(const std::string& account, const std::string& key, const std::string& value);
    // False when there is no such blob.
    bool Get(const std::string& account, const std::string& key, std::string& value) const;
    size_t Count() const;
    // Forgets every blob and script.
    void Clear();
    void Script(const std::string& key, int status);

    // Percent-decoding of a URL part or form value.
    static std::string Decoded(const std::string& text);
    // The decoded fields of a form or query.
    static std::map<std::string, std::string> FieldsOf(const std::string& form);

private:
    HttpReply Answer(const HttpRequestRecord& request);

    LoopbackHttpServer& server_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> blobs_;
    std::map<std::string, int> scripted_;
};

} // namespace testsupport
