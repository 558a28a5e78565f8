#include "online/tw_social_lib/src/EmailPhonebook/EmailPhonebookiOSTWSocialLib.h"

#include "online/tw_social_lib/src/SNSAvailability.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/messageui/Composers.h"

#include <memory>

namespace {

constexpr int kFullScreenPresentation = 0;
constexpr char kCannotSendMail[] = "EmailPhonebook iOS SNS Error: This device is not set up to send mail!\n";
constexpr char kSendingFailed[] = "EmailPhonebook iOS SNS Error: Sending message Failed!\n";
constexpr char kUserCancelled[] = "EmailPhonebook iOS SNS Error: User cancelled sending!\n";
constexpr char kUnhandledResult[] =
    "EmailPhonebook iOS SNS Error: UNHANDLED CASE FOR mailComposeController!\n";

std::unique_ptr<EmailPhonebookiOSTWSocialLib>& emailPhonebookInstance() {
    static std::unique_ptr<EmailPhonebookiOSTWSocialLib> current;
    return current;
}

} // namespace

bool isEmailPhonebookAvailable() {
    return platform::MailComposeViewController::classPresent() &&
           platform::MailComposeViewController::canSendMail();
}

EmailPhonebookiOSTWSocialLib::EmailPhonebookiOSTWSocialLib()
    : PhonebookTWSocialLib(CLIENT_SNS_EMAIL_PHONEBOOK,
                           {"Email Phonebook iOS SNS Error: Phonebook didn't load!",
                            "Email Phonebook iOS SNS Error: Phonebook seems empty!"}) {}

EmailPhonebookiOSTWSocialLib* EmailPhonebookiOSTWSocialLib::instance() {
    return emailPhonebookInstance().get();
}

EmailPhonebookiOSTWSocialLib* EmailPhonebookiOSTWSocialLib::create() {
    emailPhonebookInstance().reset(new EmailPhonebookiOSTWSocialLib);
    return emailPhonebookInstance().get();
}

std::vector<std::string>
EmailPhonebookiOSTWSocialLib::contactValues(const platform::AddressBookPerson& person) const {
    std::vector<std::string> addresses;
    for (const std::optional<std::string>& value : person.emails)
        if (value && value->find('@') != std::string::npos) addresses.push_back(*value);
    return addresses;
}

void EmailPhonebookiOSTWSocialLib::sendMessageTo() {
    show();
    auto composer = std::make_shared<platform::MailComposeViewController>();
    if (!platform::MailComposeViewController::canSendMail()) {
        if (SNSRequestState* request = sendRequest()) request->fail(kCannotSendMail);
        hide();
        return;
    }
    composer->setMessageBody(m_message, m_isHtml);
    composer->setSubject(m_subject);
    composer->setToRecipients(m_toUids);
    composer->setMailComposeDelegate([](platform::MailComposeViewController& done, int result) {
        if (EmailPhonebookiOSTWSocialLib* current = instance()) current->mailComposeController(done, result);
    });
    composer->setModalPresentationStyle(kFullScreenPresentation);
    presentModalViewController(composer, true);
}

void EmailPhonebookiOSTWSocialLib::mailComposeController(platform::MailComposeViewController& composer,
                                                         int result) {
    if (SNSRequestState* request = sendRequest()) {
        switch (result) {
        case platform::MailComposeViewController::Sent:
            request->succeed();
            break;
        case platform::MailComposeViewController::Failed:
            request->fail(kSendingFailed);
            break;
        case platform::MailComposeViewController::Cancelled:
            request->fail(kUserCancelled);
            break;
        default:
            request->fail(kUnhandledResult);
            break;
        }
    }
    composer.dismissModalViewControllerAnimated(false);
    hide();
}
