#include "support/PlayerServicesServer.h"

#include <cstdlib>
#include <cstring>

namespace testsupport {
namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
constexpr int kBitsPerCharacter = 6;
constexpr int kBitsPerByte = 8;

// The "b" value of a query or form text.
std::string blobOf(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('&', at);
        const std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (part.rfind("b=", 0) == 0) return part.substr(2);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return "";
}

} // namespace

std::string DecodeSextets(const std::string& text) {
    std::vector<int> bits;
    for (char c : text) {
        const char* found = std::strchr(kAlphabet, c);
        const int value = found && c ? int(found - kAlphabet) : 0;
        for (int bit = 0; bit < kBitsPerCharacter; ++bit)
            bits.push_back((value >> bit) & 1);
    }
    std::string bytes;
    for (size_t start = 0; start + kBitsPerByte <= bits.size(); start += kBitsPerByte) {
        int byte = 0;
        for (int bit = 0; bit < kBitsPerByte; ++bit)
            byte |= bits[start + size_t(bit)] << bit;
        bytes.push_back(char(byte));
    }
    return bytes;
}

RecordFields SplitRecord(const std::string& record) {
    RecordFields fields;
    std::vector<std::string> parts;
    size_t at = 0;
    while (at < record.size()) {
        const size_t end = record.find('|', at);
        parts.push_back(record.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        fields.emplace_back(parts[i], parts[i + 1]);
    if (parts.size() % 2) fields.emplace_back(parts.back(), "");
    return fields;
}

std::string FieldOf(const RecordFields& fields, const std::string& key) {
    for (const auto& field : fields)
        if (field.first == key) return field.second;
    return "<none>";
}

PlayerServicesServer::PlayerServicesServer(LoopbackHttpServer& server) : server_(server) {
    server_.Handle("*", [this](const HttpRequestRecord& request) { return Serve(request); });
}

void PlayerServicesServer::Answer(int functionId, const std::string& reply) {
    Answer(functionId, HttpReply::With(200, reply));
}

void PlayerServicesServer::Answer(int functionId, const HttpReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[functionId] = reply;
}

HttpReply PlayerServicesServer::Serve(const HttpRequestRecord& request) {
    const size_t query = request.path.find('?');
    const std::string form = request.method == "POST"     ? request.body
                             : query == std::string::npos ? ""
                                                          : request.path.substr(query + 1);
    const std::string record = DecodeSextets(blobOf(form));
    const int functionId = std::atoi(FieldOf(SplitRecord(record), "f").c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(record);
    const auto reply = replies_.find(functionId);
    return reply == replies_.end() ? HttpReply::With(404, "") : reply->second;
}

std::vector<std::string> PlayerServicesServer::Records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

RecordFields PlayerServicesServer::LastFields() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_.empty() ? RecordFields() : SplitRecord(records_.back());
}

size_t PlayerServicesServer::CountOf(int functionId) const {
    size_t count = 0;
    for (const std::string& record : Records())
        if (std::atoi(FieldOf(SplitRecord(record), "f").c_str()) == functionId) ++count;
    return count;
}

} // namespace testsupport
