#include "online/nexa/ThessilClient.h"

#include "online/nexa/AsyncRequest.h"
#include "online/nexa/Credentials.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/Thessil.h"

#include <cstring>

namespace nexa {
namespace {

constexpr char kStorageScope[] = "storage";
constexpr char kOwnAccount[] = "me";

// "me", or the credential text, ":" and the user name of another account; empty when the type has
// no name.
std::string ownerOf(int32_t forCredentials, const std::string& forUsername) {
    if (forUsername.empty() || forUsername == kOwnAccount) return kOwnAccount;
    const std::string credential = CredentialTypeText(forCredentials);
    return credential.empty() ? std::string() : credential + ":" + forUsername;
}

void storeTarget(AsyncRequest& request, const std::string& key, int32_t accountType, int32_t forCredentials,
                 const std::string& forUsername) {
    request.parameters["key"] = key;
    request.parameters["accountType"] = accountType;
    request.parameters["forCredentials"] = forCredentials;
    request.parameters["forUsername"] = forUsername;
}

} // namespace

int32_t ThessilClient::Prepare(int32_t accountType, std::string& token) {
    if (CredentialTypeText(accountType).empty()) return RESULT_BAD_TARGET;
    const int32_t prepared = owner_.PrepareThessil(accountType, kStorageScope);
    if (prepared != RESULT_OK) return prepared;
    token = owner_.GetAccessToken(accountType);
    return owner_.GetThessil() ? RESULT_OK : RESULT_NO_MANAGER;
}

int32_t ThessilClient::PutData(const std::string& key, const char* dataPtr, int32_t dataSize,
                               int32_t accountType, int32_t forCredentials, const std::string& forUsername,
                               int32_t visibility, bool async, AsyncCallback callback, void* userData) {
    const int32_t allowed = owner_.CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    const std::string owner = ownerOf(forCredentials, forUsername);
    const std::string visibilityName = Thessil::VisibilityName(visibility);
    if (owner.empty() || visibilityName.empty()) return RESULT_BAD_TARGET;
    if (async) {
        auto* request = new AsyncRequest(OP_PUT_DATA, callback, userData);
        storeTarget(*request, key, accountType, forCredentials, forUsername);
        request->parameters["visibility"] = visibility;
        request->SetLocation("dataPtr", dataPtr);
        request->parameters["dataSize"] = dataSize;
        return owner_.StartOperationThread(this, request, OperationThreadName(OP_PUT_DATA));
    }
    std::string token;
    const int32_t prepared = Prepare(accountType, token);
    if (prepared != RESULT_OK) return prepared;
    // The blob ends at its first NUL, and never past the size it was given.
    const size_t size = dataPtr && dataSize > 0 ? strnlen(dataPtr, size_t(dataSize)) : 0;
    return owner_.GetThessil()->PutData(owner, key, token, std::string(dataPtr ? dataPtr : "", size),
                                        visibilityName);
}

int32_t ThessilClient::GetData(const std::string& key, char** dataPtr, int32_t* dataSize, int32_t accountType,
                               int32_t forCredentials, const std::string& forUsername, bool async,
                               AsyncCallback callback, void* userData) {
    if (dataSize && !async) *dataSize = 0;
    const int32_t allowed = owner_.CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    const std::string owner = ownerOf(forCredentials, forUsername);
    if (owner.empty()) return RESULT_BAD_TARGET;
    if (async) {
        auto* request = new AsyncRequest(OP_GET_DATA, callback, userData);
        storeTarget(*request, key, accountType, forCredentials, forUsername);
        request->SetLocation("dataPtr", dataPtr);
        request->SetLocation("dataSize", dataSize);
        return owner_.StartOperationThread(this, request, OperationThreadName(OP_GET_DATA));
    }
    std::string token;
    const int32_t prepared = Prepare(accountType, token);
    if (prepared != RESULT_OK) return prepared;
    std::string blob;
    const int32_t result = owner_.GetThessil()->GetData(owner, key, token, blob);
    if (dataSize) *dataSize = int32_t(blob.size());
    if (dataPtr && !blob.empty()) {
        *dataPtr = new char[blob.size()];
        std::memcpy(*dataPtr, blob.data(), blob.size());
    }
    return result;
}

int32_t ThessilClient::DeleteData(const std::string& key, int32_t accountType, bool async,
                                  AsyncCallback callback, void* userData) {
    const int32_t allowed = owner_.CheckOperationAllowed(accountType);
    if (allowed != RESULT_OK) return allowed;
    if (async) {
        auto* request = new AsyncRequest(OP_DELETE_DATA, callback, userData);
        request->parameters["key"] = key;
        request->parameters["accountType"] = accountType;
        return owner_.StartOperationThread(this, request, OperationThreadName(OP_DELETE_DATA));
    }
    std::string token;
    const int32_t prepared = Prepare(accountType, token);
    return prepared != RESULT_OK ? prepared : owner_.GetThessil()->DeleteData(key, token);
}

} // namespace nexa
