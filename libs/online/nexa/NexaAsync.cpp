// Nexa, part: asynchronous operations, their threads and their dispatch.
#include "online/nexa/AsyncRequest.h"
#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/ServiceOperation.h"
#include "online/nexa/ThessilClient.h"

#include "twwebtools/Thread.h"

#include <map>

namespace nexa {
namespace {

constexpr int32_t kAsyncThreadPriority = 1;

int32_t integer(const AsyncRequest& request, const char* key) {
    return request.parameters[key].asInt();
}

std::string text(const AsyncRequest& request, const char* key) {
    return request.parameters[key].asString();
}

int32_t dispatch(Nexa& nexa, const AsyncRequest& request) {
    ThessilClient& storage = nexa.GetThessilClient();
    switch (request.operation) {
    case OP_LOGIN:
        return nexa.Login(integer(request, "accountType"), text(request, "username"),
                          text(request, "password"), false, nullptr, nullptr);
    case OP_PUT_DATA:
        return storage.PutData(text(request, "key"), request.Location<const char>("dataPtr"),
                               integer(request, "dataSize"), integer(request, "accountType"),
                               integer(request, "forCredentials"), text(request, "forUsername"),
                               integer(request, "visibility"), false, nullptr, nullptr);
    case OP_GET_DATA:
        return storage.GetData(text(request, "key"), request.Location<char*>("dataPtr"),
                               request.Location<int32_t>("dataSize"), integer(request, "accountType"),
                               integer(request, "forCredentials"), text(request, "forUsername"), false,
                               nullptr, nullptr);
    case OP_DELETE_DATA:
        return storage.DeleteData(text(request, "key"), integer(request, "accountType"), false, nullptr,
                                  nullptr);
    case OP_AUTHORIZE:
        return nexa.Authorize(text(request, "serviceName"), integer(request, "accountType"), false, nullptr,
                              nullptr);
    case OP_CHECK_IF_ACCOUNT_EXISTS:
        return nexa.CheckIfAccountExists(text(request, "username"), integer(request, "accountType"), false,
                                         nullptr, nullptr);
    case OP_SEND_AUTHENTIFICATE:
        return nexa.SendAuthentificate(text(request, "username"), text(request, "password"),
                                       integer(request, "credentialType"), false, nullptr, nullptr);
    case OP_CREATE_ACCOUNT:
        return nexa.CreateAccount(text(request, "username"), integer(request, "credentialType"),
                                  text(request, "password"), text(request, "contact_address"),
                                  text(request, "language"), false, nullptr, nullptr);
    case OP_CHANGE_PASSWORD:
        return nexa.ChangePassword(integer(request, "accountType"), text(request, "new_password"), false,
                                   nullptr, nullptr);
    case OP_CHANGE_CONTACT_ADDRESS:
        return nexa.ChangeContactAddress(
            integer(request, "accountType"), text(request, "new_contact_address"),
            integer(request, "new_contact_address_type"), false, nullptr, nullptr);
    case OP_RETRIEVE_PASSWORD:
        return nexa.RetrievePassword(text(request, "username"), integer(request, "accountType"), false,
                                     nullptr, nullptr);
    case OP_ADD_CREDENTIAL:
        return nexa.AddCredential(text(request, "username"), text(request, "password"),
                                  integer(request, "credential_type"),
                                  integer(request, "credentialsToLinkTo"), false, nullptr, nullptr);
    case OP_ADD_PERMISSION:
        return nexa.AddPermission(text(request, "username"), integer(request, "accountType"),
                                  integer(request, "credentialsToLinkTo"), text(request, "scopes"), false,
                                  nullptr, nullptr);
    case OP_ENCRYPT_TOKEN:
        return nexa.EncryptToken(text(request, "token"), text(request, "nonce"),
                                 request.Location<char*>("dataPtr"), request.Location<int32_t>("dataSize"),
                                 false, nullptr, nullptr);
    case OP_REFRESH_ACCESS_TOKEN:
        return nexa.RefreshAccessToken(request.Location<std::string>("refreshed_token"),
                                       text(request, "grant_type"), text(request, "refresh_token"),
                                       text(request, "scope"), false, nullptr, nullptr);
    case OP_VERIFY_TOKEN:
        return nexa.VerifyToken(text(request, "token"), text(request, "nonce"), request.resultList, false,
                                nullptr, nullptr);
    case OP_INITIALIZE:
        return nexa.Initialize(text(request, "clientID"), false, nullptr, nullptr);
    default:
        // The service front ends' operations; -1 for a code no front end makes.
        return RunOperationRecord(nexa, request);
    }
}

} // namespace

const char* OperationThreadName(int32_t operation) {
    static const std::map<int32_t, const char*> names = {
        {OP_LOGIN, "Login Thread"},
        {OP_PUT_DATA, "PutData Thread"},
        {OP_GET_DATA, "GetData Thread"},
        {OP_DELETE_DATA, "DeleteData Thread"},
        {OP_AUTHORIZE, "Authorize Thread"},
        {OP_CHECK_IF_ACCOUNT_EXISTS, "CheckIfAccountExists Thread"},
        {OP_SEND_AUTHENTIFICATE, "SendAuthentificate Thread"},
        {OP_CREATE_ACCOUNT, "CreateAccount Thread"},
        {OP_CHANGE_PASSWORD, "Change Credential Thread"},
        {OP_CHANGE_CONTACT_ADDRESS, "Change Credential Thread"},
        {OP_RETRIEVE_PASSWORD, "RetrievePassword Thread"},
        {OP_ADD_CREDENTIAL, "AddCredential Thread"},
        {OP_ADD_PERMISSION, "AddPermission Thread"},
        {OP_ENCRYPT_TOKEN, "EncryptToken Thread"},
        {OP_REFRESH_ACCESS_TOKEN, "RefreshAccessToken Thread"},
        {OP_VERIFY_TOKEN, "AddPermission Thread"},
        {OP_INITIALIZE, "Nexa Initialize Thread"},
    };
    const auto found = names.find(operation);
    if (found != names.end()) return found->second;
    const OperationSpec* spec = FindOperation(operation, Json::Value(Json::objectValue));
    return spec ? spec->threadName : "";
}

int32_t Nexa::StartAsync(AsyncRequest* request) {
    return StartOperationThread(this, request, OperationThreadName(request->operation));
}

int32_t Nexa::StartOperationThread(void* caller, AsyncRequest* request, const char* threadName) {
    auto* thread = new twwt::Thread(&Nexa::RunAsyncOperation, caller, request, threadName);
    std::lock_guard<std::mutex> hold(threadsMutex_);
    threads_.push_back(thread);
    thread->Start(kAsyncThreadPriority);
    if (thread->GetState() != twwt::Thread::STATE_FAILED) return RESULT_OK;
    threads_.pop_back();
    delete thread;
    delete request;
    return RESULT_NO_THREAD;
}

void Nexa::RunAsyncOperation(void*, void* record) {
    auto* request = static_cast<AsyncRequest*>(record);
    std::string response;
    const int32_t result = dispatch(*GetInstance(), *request);
    if (request->callback) request->callback(request->operation, &response, result, request->userData);
    delete request;
}

} // namespace nexa
