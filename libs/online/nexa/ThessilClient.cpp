#include "online/nexa/ThessilClient.h"

#include "twwebtools/EncodeUrl.h"
#include "twwebtools/Thread.h"
#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlRequest.h"

#include <cstring>
#include <utility>
#include <vector>

namespace nexa {
namespace {

constexpr char kScheme[] = "https://";
constexpr char kOwnAccount[] = "me";
constexpr int32_t kHttpOk = 200;
constexpr int32_t kWebToolsTimeOut = 7;
constexpr uint32_t kPollMs = 5;

const char* const kCredentialTexts[] = {"facebook", "google", "twlive",  "korin", "gree",
                                        "ldap",     "iphone", "android", "korin", "dev"};
const char* const kVisibilityNames[] = {"private", "public", "public_write"};

template <size_t N> const char* nameAt(const char* const (&names)[N], int32_t index) {
    return index >= 0 && size_t(index) < N ? names[index] : "";
}

std::string encoded(const std::string& text) {
    std::string output;
    twwt::EncodeUrl(text, output);
    return output;
}

// "me", or the credential text, ":" and the user name of another account.
std::string ownerOf(int32_t forCredentials, const std::string& forUsername) {
    if (forUsername.empty() || forUsername == kOwnAccount) return kOwnAccount;
    const std::string credential = nameAt(kCredentialTexts, forCredentials);
    return credential.empty() ? forUsername : credential + ":" + forUsername;
}

// A part or parameter with an empty value is left out with its separator.
std::string dataPath(const std::string& owner, const std::string& key) {
    std::string path = "/data/" + encoded(owner);
    if (!key.empty()) path += "/" + encoded(key);
    return path;
}

std::string form(const std::vector<std::pair<const char*, std::string>>& fields) {
    std::string text;
    for (const auto& field : fields) {
        if (field.second.empty()) continue;
        if (!text.empty()) text += "&";
        text += std::string(field.first) + "=" + encoded(field.second);
    }
    return text;
}

int32_t resultOf(const twwt::UrlConnection& connection) {
    if (connection.GetState() == twwt::UrlConnection::STATE_ERROR) {
        const int32_t error = connection.GetLastError();
        return error == kWebToolsTimeOut ? RESULT_TIMED_OUT : error;
    }
    const twwt::UrlResponse* response = connection.GetUrlResponse();
    if (!response) return twwt::UrlConnection::ERROR_NOT_STARTED;
    return response->GetResponseCode() == kHttpOk ? RESULT_OK : response->GetResponseCode();
}

bool running(const twwt::UrlConnection& connection) {
    const int32_t state = connection.GetState();
    return state == twwt::UrlConnection::STATE_READY || state == twwt::UrlConnection::STATE_RUNNING;
}

} // namespace

int32_t ThessilClient::PutData(const std::string& key, const char* dataPtr, int32_t dataSize,
                               int32_t accountType, int32_t forCredentials, const std::string& forUsername,
                               int32_t visibility, bool async, AsyncCallback, void*) {
    if (async) return RESULT_NO_THREAD;
    const int32_t allowed = owner_.CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    const size_t size = dataPtr && dataSize > 0 ? strnlen(dataPtr, size_t(dataSize)) : 0;
    const std::string body = form({{"access_token", owner_.GetAccessToken(accountType)},
                                   {"data", std::string(dataPtr ? dataPtr : "", size)},
                                   {"visibility", nameAt(kVisibilityNames, visibility)}});
    std::string answer;
    return Send(twwt::UrlRequest::METHOD_POST, dataPath(ownerOf(forCredentials, forUsername), key), body,
                answer);
}

int32_t ThessilClient::GetData(const std::string& key, char** dataPtr, int32_t* dataSize, int32_t accountType,
                               int32_t forCredentials, const std::string& forUsername, bool async,
                               AsyncCallback, void*) {
    if (dataSize) *dataSize = 0;
    if (async) return RESULT_NO_THREAD;
    const int32_t allowed = owner_.CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    std::string body;
    const int32_t result =
        Send(twwt::UrlRequest::METHOD_GET, dataPath(ownerOf(forCredentials, forUsername), key),
             form({{"access_token", owner_.GetAccessToken(accountType)}}), body);
    if (dataSize) *dataSize = int32_t(body.size());
    if (dataPtr && !body.empty()) {
        *dataPtr = new char[body.size()];
        std::memcpy(*dataPtr, body.data(), body.size());
    }
    return result;
}

int32_t ThessilClient::Send(int32_t method, const std::string& path, const std::string& data,
                            std::string& body) {
    twwt::TwWebTools* tools = twwt::TwWebTools::GetInstance();
    twwt::UrlConnection::CreationSettings settings;
    twwt::UrlConnection* connection = tools->CreateUrlConnection(settings);
    twwt::UrlRequest* request = tools->CreateUrlRequest();
    int32_t result = twwt::UrlConnection::ERROR_NOT_STARTED;
    if (connection && request) {
        const std::string url = kScheme + owner_.GetStorageAddress() + path;
        request->SetUrl(url.c_str());
        request->SetMethod(method);
        if (!data.empty()) request->SetData(data);
        if (connection->AttachRequest(request) && connection->StartRequest()) {
            // The transfer runs on the connection's own thread, which ends it at its stall limit.
            while (running(*connection))
                twwt::Thread::Sleep(kPollMs);
            result = resultOf(*connection);
            const twwt::UrlResponse* response = connection->GetUrlResponse();
            const void* bytes = nullptr;
            size_t size = 0;
            if (response && response->GetData(bytes, size) && bytes)
                body.assign(static_cast<const char*>(bytes), size);
        }
    }
    tools->ReleaseUrlRequest(request);
    tools->ReleaseUrlConnection(connection);
    return result;
}

} // namespace nexa
