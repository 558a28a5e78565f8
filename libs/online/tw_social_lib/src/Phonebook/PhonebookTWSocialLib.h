#pragma once

#include "online/tw_social_lib/SNSRequestState.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {
struct AddressBookPerson;
} // namespace platform

// What the e-mail and the phone address-book bridges share: the index of the address book (a contact
// value to a display name unique within the read), the answers to the friends, user-name and user-data
// requests from it, and the window that hosts the bridge's view while a composer is up.
class PhonebookTWSocialLib : public platform::ViewController {
public:
    struct FailureTexts {
        const char* didNotLoad;
        const char* seemsEmpty;
    };

    // Rebuilds the index from the address book. A failure fails `failing` when given; answers success.
    bool queryPhonebook(SNSRequestState* failing);
    // These end the request before they return.
    void getFriends(SNSRequestState& request);
    void getUserNames(SNSRequestState& request, const std::vector<std::string>& ids);
    void getUserData(SNSRequestState& request, const std::vector<std::string>& ids);

    const std::map<std::string, std::string>& index() const { return m_index; }
    void show();
    void hide();
    bool isShown() const { return m_shown; }

    // The message being sent and the request that sends it.
    std::string m_message;
    std::vector<std::string> m_toUids;
    uint64_t m_sendRequestId = 0;

protected:
    PhonebookTWSocialLib(ClientSNSEnum network, FailureTexts texts) : m_network(network), m_texts(texts) {}
    // The values of one contact that count, in the contact's order.
    virtual std::vector<std::string> contactValues(const platform::AddressBookPerson& person) const = 0;
    virtual void willShow() {}
    virtual void didHide() {}
    // The send request when it is still queued and of this network.
    SNSRequestState* sendRequest() const;

private:
    bool ownsRequest(const SNSRequestState& request, SNSRequestTypeEnum kind) const;
    std::string uniqueName(const std::string& name);

    const ClientSNSEnum m_network;
    const FailureTexts m_texts;
    std::set<std::string> m_nameCheckSet;
    std::map<std::string, int> m_nextSuffix; // where the search for a free "name(n)" goes on
    std::map<std::string, std::string> m_index;
    bool m_shown = false;
    platform::Window* m_oldWindow = nullptr;
    std::unique_ptr<platform::Window> m_parentWindow;
};
