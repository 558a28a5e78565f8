#include "online/nexa/RequestBuilder.h"

#include "online/nexa/BaseServiceManager.h"

namespace nexa {
namespace {

constexpr char kRequestScheme[] = "https://";
constexpr char kTokenKey[] = "access_token=";
constexpr char kListStart = '[';

const std::string& noEntry() {
    static const std::string empty;
    return empty;
}

} // namespace

RequestBuilder::RequestBuilder(const std::string& token) {
    BaseServiceManager::AppendParam(parameters_, kTokenKey, token);
}

void RequestBuilder::Piece(const std::string& value) {
    BaseServiceManager::AppendParam(path_, "/", value);
}

const std::string& RequestBuilder::Entry(const std::vector<std::string>& table, int32_t index) {
    if (index >= 0 && size_t(index) < table.size()) return table[size_t(index)];
    Refuse();
    return noEntry();
}

void RequestBuilder::TablePiece(const std::vector<std::string>& table, int32_t index) {
    Piece(Entry(table, index));
}

void RequestBuilder::PathText(const char* key, const std::string& value) {
    BaseServiceManager::AppendParam(path_, key, value);
}

void RequestBuilder::PathNumber(const char* key, uint32_t value) {
    BaseServiceManager::AppendUIntParam(path_, key, value, false);
}

void RequestBuilder::Text(const char* key, const std::string& value) {
    BaseServiceManager::AppendParam(parameters_, key, value);
}

void RequestBuilder::TableText(const char* key, const std::vector<std::string>& table, int32_t index) {
    Text(key, Entry(table, index));
}

void RequestBuilder::Number(const char* key, uint32_t value) {
    BaseServiceManager::AppendUIntParam(parameters_, key, value, false);
}

void RequestBuilder::ForcedNumber(const char* key, uint32_t value) {
    BaseServiceManager::AppendUIntParam(parameters_, key, value, true);
}

void RequestBuilder::CustomFields(const Fields* fields) {
    if (!fields) return;
    for (const auto& field : *fields)
        if (!field.first.empty()) Text(("&" + field.first).c_str(), field.second);
}

void RequestBuilder::Attributes(const Fields* attributes) {
    if (!attributes) return;
    for (const auto& attribute : *attributes) {
        parameters_ += "&";
        Text((attribute.first + "=").c_str(), attribute.second);
    }
}

int32_t RequestBuilder::Send(BaseServiceManager& manager, int32_t operation, bool get,
                             std::string* answer) const {
    auto* request = new BaseServiceManager::ServiceRequest();
    request->requestType = operation;
    request->get = get;
    request->url = kRequestScheme + manager.GetServiceUrl() + path_;
    request->payload = parameters_;
    return answer ? manager.SendRequestForAnswer(request, *answer) : manager.SendRequestAndWait(request);
}

void WrapListAnswer(std::string& answer) {
    if (!answer.empty() && answer.front() != kListStart) answer = kListStart + answer + "]";
}

} // namespace nexa
