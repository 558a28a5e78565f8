#include "online/nexa/PellorClient.h"

#include "online/nexa/Credentials.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/RequestBuilder.h"
#include "online/nexa/ServiceManagers.h"
#include "online/nexa/ServiceOperation.h"

#include <cstring>

namespace nexa {
namespace {

constexpr char kMessageScope[] = "message";
constexpr int32_t kMessages = 1;
constexpr int32_t kSubscriptions = 2;

void messagesPath(const OperationCall& call, RequestBuilder& request, const char* transportKey) {
    request.Fixed("/messages");
    request.TablePiece(Pellor::Transports(), call.Integer(transportKey));
}

void sendMessage(const OperationCall& call, RequestBuilder& request) {
    messagesPath(call, request, "transport");
    const std::string receiverType = AccountTableText(call.Integer("receiver_credential_type"));
    if (receiverType.empty()) request.Refuse();
    request.Fixed(AccountSegment(receiverType, call.Text("receiver_username")).c_str());
    request.Text("&replace_label=", call.Text("replaceLabel"));
    const int32_t delay = call.Integer("delay");
    if (delay > 0) request.Number("&delay=", uint32_t(delay));
    // The size bounds the text: a payload without its NUL is never read past.
    const char* payload = call.Location<const char>("payloadPtr");
    const int32_t size = call.Integer("dataSize");
    if (payload && size > 0) request.Text("&payload=", std::string(payload, strnlen(payload, size_t(size))));
}

const OperationSpec kOperations[] = {
    {"RegisterEndpoint", OP_REGISTER_ENDPOINT, "RegisterEndpoint Thread", Service::MESSAGING, kMessageScope,
     false, Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         const std::string endpoint = call.Text("endpoint");
         const std::string locale = call.Text("locale");
         // The parameters are empty without a token.
         if (endpoint.empty() || locale.empty() || request.Parameters().empty()) request.Refuse();
         request.Fixed("/transports");
         request.TablePiece(Pellor::Transports(), call.Integer("transport"));
         request.Fixed("/endpoints");
         request.Piece(endpoint);
         request.Text("&locale=", locale);
         request.Text("&replace_label=", call.Text("replaceLabel"));
     }},
    {"SendMessageToUser", OP_SEND_MESSAGE_TO_USER, "SendMessageToUser Thread", Service::MESSAGING,
     kMessageScope, false, Answer::NONE, 0, false, sendMessage},
    {"RetrieveMessages", OP_RETRIEVE_MESSAGES, "RetrieveMessages Thread", Service::MESSAGING, kMessageScope,
     true, Answer::LIST, kMessages, false,
     [](const OperationCall& call, RequestBuilder& request) {
         messagesPath(call, request, "forTransport");
         request.Fixed("/me");
         if (call.Flag("deleteAfterRetrieval")) request.Text("&delete=", "1");
     }},
    {"DeleteMessage", OP_DELETE_MESSAGE, "DeleteMessage Thread", Service::MESSAGING, kMessageScope, false,
     Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         messagesPath(call, request, "forTransport");
         request.PathText("/me/", call.Text("msgid"));
     }},
    {"UpdateListSubscription", OP_UPDATE_LIST_SUBSCRIPTION, "UpdateListSubscription Thread",
     Service::MESSAGING, kMessageScope, false, Answer::NONE, 0, false,
     [](const OperationCall& call, RequestBuilder& request) {
         request.Fixed("/lists");
         request.Piece(call.Text("listName"));
         request.Fixed("/me");
         if (call.Flag("unsubscribe")) request.Fixed("/unsubscribe");
     }},
    {"ShowSubscriptions", OP_SHOW_SUBSCRIPTIONS, "ShowSubscriptions Thread", Service::MESSAGING,
     kMessageScope, true, Answer::LIST, kSubscriptions, false,
     [](const OperationCall&, RequestBuilder& request) { request.Fixed("/lists/me"); }},
};

const OperationSpec& operation(const char* name) {
    return OperationNamed(MessagingOperations(), name);
}

} // namespace

OperationTable MessagingOperations() {
    return {kOperations, sizeof(kOperations) / sizeof(kOperations[0])};
}

int32_t PellorClient::RegisterEndpoint(int32_t accountType, const std::string& endpoint, int32_t transport,
                                       const std::string& locale, const std::string& replaceLabel, bool async,
                                       AsyncCallback callback, void* userData) {
    return RunOperation(owner_, operation("RegisterEndpoint"),
                        OperationValues({{"accountType", accountType},
                                         {"endpoint", endpoint},
                                         {"transport", transport},
                                         {"locale", locale},
                                         {"replaceLabel", replaceLabel}}),
                        nullptr, nullptr, async, callback, userData);
}

int32_t PellorClient::SendMessageToUser(int32_t accountType, int32_t transport,
                                        const std::string& receiverUsername, int32_t receiverCredentialType,
                                        const std::string& replaceLabel, int32_t delay, const char* payload,
                                        int32_t dataSize, bool async, AsyncCallback callback,
                                        void* userData) {
    return RunOperation(owner_, operation("SendMessageToUser"),
                        OperationValues({{"accountType", accountType},
                                         {"transport", transport},
                                         {"receiver_username", receiverUsername},
                                         {"receiver_credential_type", receiverCredentialType},
                                         {"replaceLabel", replaceLabel},
                                         {"delay", delay},
                                         {"payloadPtr", LocationValue(payload)},
                                         {"dataSize", dataSize}}),
                        nullptr, nullptr, async, callback, userData);
}

int32_t PellorClient::RetrieveMessages(int32_t accountType, int32_t forTransport, bool deleteAfterRetrieval,
                                       Records* messages, bool async, AsyncCallback callback,
                                       void* userData) {
    return RunOperation(owner_, operation("RetrieveMessages"),
                        OperationValues({{"accountType", accountType},
                                         {"forTransport", forTransport},
                                         {"deleteAfterRetrieval", deleteAfterRetrieval}}),
                        messages, nullptr, async, callback, userData);
}

int32_t PellorClient::DeleteMessage(int32_t accountType, int32_t forTransport, const std::string& messageId,
                                    bool async, AsyncCallback callback, void* userData) {
    return RunOperation(
        owner_, operation("DeleteMessage"),
        OperationValues({{"accountType", accountType}, {"forTransport", forTransport}, {"msgid", messageId}}),
        nullptr, nullptr, async, callback, userData);
}

int32_t PellorClient::UpdateListSubscription(int32_t accountType, const std::string& listName,
                                             bool unsubscribe, bool async, AsyncCallback callback,
                                             void* userData) {
    return RunOperation(
        owner_, operation("UpdateListSubscription"),
        OperationValues({{"unsubscribe", unsubscribe}, {"accountType", accountType}, {"listName", listName}}),
        nullptr, nullptr, async, callback, userData);
}

int32_t PellorClient::Subscribe(int32_t accountType, const std::string& listName, bool async,
                                AsyncCallback callback, void* userData) {
    return UpdateListSubscription(accountType, listName, false, async, callback, userData);
}

int32_t PellorClient::Unsubscribe(int32_t accountType, const std::string& listName, bool async,
                                  AsyncCallback callback, void* userData) {
    return UpdateListSubscription(accountType, listName, true, async, callback, userData);
}

int32_t PellorClient::ShowSubscriptions(int32_t accountType, Records* subscriptions, bool async,
                                        AsyncCallback callback, void* userData) {
    return RunOperation(owner_, operation("ShowSubscriptions"),
                        OperationValues({{"accountType", accountType}}), subscriptions, nullptr, async,
                        callback, userData);
}

} // namespace nexa
