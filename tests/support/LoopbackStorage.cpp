/*
 * Keeps key-value data in memory and serves it under /data/me/ through a handler on the loopback
 * server. Tests reach the same blobs directly with Put and Get, while Answer runs on connection
 * threads, so mutex_ guards both maps. Entries are keyed by account and key, where the account of
 * a request is its access token as sent. The server must outlive this object, whose destructor
 * takes the handler out.
 */
#include "support/LoopbackStorage.h"

#include <cstdlib>

namespace testsupport {
namespace {

constexpr char kDataPattern[] = "/data/*";
constexpr char kOwnData[] = "/data/me/";
constexpr int kNotFound = 404;
constexpr int kBadRequest = 400;

} // namespace

LoopbackStorage::LoopbackStorage(LoopbackHttpServer& server) : server_(server) {
    server.Handle(kDataPattern, [this](const HttpRequestRecord& request) { return Answer(request); });
}

LoopbackStorage::~LoopbackStorage() {
    server_.RemoveHandler(kDataPattern);
}

void LoopbackStorage::Put(const std::string& account, const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> hold(mutex_);
    blobs_[{account, key}] = value;
}

bool LoopbackStorage::Get(const std::string& account, const std::string& key, std::string& value) const {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto found = blobs_.find({account, key});
    if (found == blobs_.end()) return false;
    value = found->second;
    return true;
}

size_t LoopbackStorage::Count() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return blobs_.size();
}

void LoopbackStorage::Clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    blobs_.clear();
    scripted_.clear();
}

void LoopbackStorage::Script(const std::string& key, int status) {
    std::lock_guard<std::mutex> hold(mutex_);
    scripted_[key] = status;
}

// Reads "a=1&b=x%20y" as a: "1" and b: "x y". Values are decoded, names are not; a field without
// "=" is dropped, and a repeated name keeps its last value.
std::map<std::string, std::string> LoopbackStorage::FieldsOf(const std::string& form) {
    std::map<std::string, std::string> fields;
    size_t at = 0;
    while (at < form.size()) {
        size_t end = form.find('&', at);
        if (end == std::string::npos) end = form.size();
        const std::string field = form.substr(at, end - at);
        const size_t equals = field.find('=');
        if (equals != std::string::npos) fields[field.substr(0, equals)] = Decoded(field.substr(equals + 1));
        at = end + 1;
    }
    return fields;
}

std::string LoopbackStorage::Decoded(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A "%" with fewer than two characters after it is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            plain += char(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            plain += text[i] == '+' ? ' ' : text[i];
        }
    }
    return plain;
}

HttpReply LoopbackStorage::Answer(const HttpRequestRecord& request) {
    const size_t query = request.path.find('?');
    const std::string path = request.path.substr(0, query);
    // The size less 1 leaves out the terminating null, so just the prefix is compared;
    // "/data/other/x" answers 400.
    if (path.compare(0, sizeof(kOwnData) - 1, kOwnData) != 0) return HttpReply::With(kBadRequest, "owner");
    const std::string key = Decoded(path.substr(sizeof(kOwnData) - 1));
    const auto fields = FieldsOf(request.method == "POST"     ? request.body
                                 : query == std::string::npos ? std::string()
                                                              : request.path.substr(query + 1));
    const auto token = fields.find("access_token");
    // For "/data/me/a%2Fb?access_token=token-bob" the key is "a/b" and the account "token-bob", so
    // a test calling Put must pass the token, not the user name. Without a token the account is
    // empty.
    const std::string account = token == fields.end() ? std::string() : token->second;
    std::lock_guard<std::mutex> hold(mutex_);
    // Comes before any access to the blobs, so a scripted POST stores nothing. The script applies
    // to the key under every account until Clear.
    const auto scripted = scripted_.find(key);
    if (scripted != scripted_.end()) return HttpReply::With(scripted->second, "scripted");
    if (request.method == "POST") {
        const auto data = fields.find("data");
        if (data == fields.end()) return HttpReply::With(kBadRequest, "no data");
        blobs_[{account, key}] = data->second;
        return HttpReply::With(200, "");
    }
    const auto found = blobs_.find({account, key});
    return found == blobs_.end() ? HttpReply::With(kNotFound, "no such key")
                                 : HttpReply::With(200, found->second);
}

} // namespace testsupport
