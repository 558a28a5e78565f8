#pragma once

#include "online/tw_social_lib/src/Phonebook/PhonebookTWSocialLib.h"

namespace platform {
class MessageComposeViewController;
} // namespace platform

// The phone address book: every phone number on a contact is a friend, as stored; messages are
// written in the text-message composer, with the status bar shown while it is up.
class NumberPhonebookiOSTWSocialLib : public PhonebookTWSocialLib {
public:
    static NumberPhonebookiOSTWSocialLib* instance();
    static NumberPhonebookiOSTWSocialLib* create();

    // On the main thread: shows the view and presents the composer.
    void sendMessageTo();
    void messageComposeViewController(platform::MessageComposeViewController& composer, int result);

protected:
    std::vector<std::string> contactValues(const platform::AddressBookPerson& person) const override;
    void willShow() override;
    void didHide() override;

private:
    NumberPhonebookiOSTWSocialLib();

    bool m_wasStatusBarVisible = false;
};
