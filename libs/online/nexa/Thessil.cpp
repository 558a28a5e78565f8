#include "online/nexa/Thessil.h"

#include "online/nexa/AsyncCallback.h"

namespace nexa {
namespace {

constexpr char kThessilScheme[] = "https://";
const char* const kVisibilityNames[] = {"private", "public", "public_write"};
constexpr int32_t kVisibilities = int32_t(sizeof(kVisibilityNames) / sizeof(kVisibilityNames[0]));

} // namespace

Thessil::Thessil(const std::string& serviceUrl, const std::string& clientId)
    : BaseServiceManager(serviceUrl, clientId) {}

Thessil::~Thessil() = default;

std::string Thessil::VisibilityName(int32_t visibility) {
    return visibility >= 0 && visibility < kVisibilities ? kVisibilityNames[visibility] : "";
}

BaseServiceManager::ServiceRequest* Thessil::NewRequest(int32_t operation, bool get, const std::string& owner,
                                                        const std::string& key, const std::string& token) {
    auto* request = new ServiceRequest();
    request->get = get;
    request->requestType = operation;
    request->url = kThessilScheme + GetServiceUrl() + "/data";
    AppendParam(request->url, "/", owner);
    AppendParam(request->url, "/", key);
    AppendParam(request->payload, "access_token=", token);
    return request;
}

int32_t Thessil::PutData(const std::string& owner, const std::string& key, const std::string& token,
                         const std::string& blob, const std::string& visibility) {
    ServiceRequest* request = NewRequest(OP_PUT_DATA, false, owner, key, token);
    AppendParam(request->payload, "&data=", blob);
    AppendParam(request->payload, "&visibility=", visibility);
    return SendRequestAndWait(request);
}

int32_t Thessil::GetData(const std::string& owner, const std::string& key, const std::string& token,
                         std::string& blob) {
    return SendRequestForAnswer(NewRequest(OP_GET_DATA, true, owner, key, token), blob);
}

int32_t Thessil::DeleteData(const std::string& key, const std::string& token) {
    ServiceRequest* request = NewRequest(OP_DELETE_DATA, false, "me", key, token);
    request->url += "/delete";
    return SendRequestAndWait(request);
}

} // namespace nexa
