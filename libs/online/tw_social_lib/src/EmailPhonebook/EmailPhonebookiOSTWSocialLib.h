#pragma once

#include "online/tw_social_lib/src/Phonebook/PhonebookTWSocialLib.h"

namespace platform {
class MailComposeViewController;
} // namespace platform

// The e-mail address book: every address with an at sign on a contact is a friend; messages are
// written in the mail composer.
class EmailPhonebookiOSTWSocialLib : public PhonebookTWSocialLib {
public:
    // The process-wide bridge, null before the first is made. Making one replaces it.
    static EmailPhonebookiOSTWSocialLib* instance();
    static EmailPhonebookiOSTWSocialLib* create();

    // On the main thread: shows the view and presents the composer.
    void sendMessageTo();
    void mailComposeController(platform::MailComposeViewController& composer, int result);

    std::string m_subject;
    bool m_isHtml = false;

protected:
    std::vector<std::string> contactValues(const platform::AddressBookPerson& person) const override;

private:
    EmailPhonebookiOSTWSocialLib();
};
