#pragma once

#include "online/nexa/AsyncCallback.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nexa {

class BaseJSONServiceResponse;
class Nexa;

// The messaging service's front end: a device's delivery endpoints, messages between accounts on
// the named transports (0 "c2dm", 1 "apns", 2 "inbox", 3 "secured") and mailing-list subscriptions
// (op codes 30 to 35). A transport or receiver account type outside its table sends nothing (-20).
// The list operations append their records (messages type 1, subscriptions type 2); a non-empty
// answer that is not JSON gives -22 and appends nothing.
class PellorClient {
public:
    using Records = std::vector<BaseJSONServiceResponse>;

    explicit PellorClient(Nexa& owner) : owner_(owner) {}

    // -20 without an endpoint, a token or a locale.
    int32_t RegisterEndpoint(int32_t accountType, const std::string& endpoint, int32_t transport,
                             const std::string& locale, const std::string& replaceLabel, bool async,
                             AsyncCallback callback, void* userData);
    // The payload is the text of `payload` up to its first NUL and at most `dataSize` bytes; it stays
    // the caller's until the callback. A delay of 0 is not sent.
    int32_t SendMessageToUser(int32_t accountType, int32_t transport, const std::string& receiverUsername,
                              int32_t receiverCredentialType, const std::string& replaceLabel, int32_t delay,
                              const char* payload, int32_t dataSize, bool async, AsyncCallback callback,
                              void* userData);
    int32_t RetrieveMessages(int32_t accountType, int32_t forTransport, bool deleteAfterRetrieval,
                             Records* messages, bool async, AsyncCallback callback, void* userData);
    int32_t DeleteMessage(int32_t accountType, int32_t forTransport, const std::string& messageId, bool async,
                          AsyncCallback callback, void* userData);
    int32_t UpdateListSubscription(int32_t accountType, const std::string& listName, bool unsubscribe,
                                   bool async, AsyncCallback callback, void* userData);
    int32_t Subscribe(int32_t accountType, const std::string& listName, bool async, AsyncCallback callback,
                      void* userData);
    int32_t Unsubscribe(int32_t accountType, const std::string& listName, bool async, AsyncCallback callback,
                        void* userData);
    int32_t ShowSubscriptions(int32_t accountType, Records* subscriptions, bool async, AsyncCallback callback,
                              void* userData);

private:
    Nexa& owner_;
};

} // namespace nexa
