/*
 * Presents the system text-message composer for the message stored in the bridge and turns the
 * composer's result into the end of the send request. The single bridge sits in a function-local
 * static and is replaced on each create(). Sending shows the host window, presents the composer on
 * it and returns; the delegate later ends the request, dismisses the composer and hides the
 * window. A status bar that was hidden beforehand is shown for the composer and hidden again
 * afterwards.
 */
#include "online/tw_social_lib/src/NumberPhonebook/NumberPhonebookiOSTWSocialLib.h"

#include "online/tw_social_lib/src/SNSAvailability.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/messageui/Composers.h"
#include "platform/ui/StatusBar.h"

#include <memory>

namespace {

constexpr char kCannotSendText[] = "NumberPhonebook iOS SNS Error: Device doesn't support SMS messages!\n";
constexpr char kSendingFailed[] = "NumberPhonebook iOS SNS Error: Sending message Failed!\n";
constexpr char kUserCancelled[] = "NumberPhonebook iOS SNS Error: User cancelled sending!\n";
constexpr char kUnhandledResult[] =
    "NumberPhonebook iOS SNS Error: UNHANDLED CASE FOR messageComposeViewController!\n";

// Holds null until create() has run, so users of instance() test its result.
std::unique_ptr<NumberPhonebookiOSTWSocialLib>& numberPhonebookInstance() {
    static std::unique_ptr<NumberPhonebookiOSTWSocialLib> current;
    return current;
}

} // namespace

bool isNumberPhonebookAvailable() {
    // The class check comes first, so canSendText() is asked only where the composer class is
    // present.
    return platform::MessageComposeViewController::classPresent() &&
           platform::MessageComposeViewController::canSendText();
}

NumberPhonebookiOSTWSocialLib::NumberPhonebookiOSTWSocialLib()
    : PhonebookTWSocialLib(CLIENT_SNS_NUMBER_PHONEBOOK,
                           {"Number Phonebook iOS SNS Error: Phonebook didn't load!",
                            "Number Phonebook iOS SNS Error: Phonebook seems empty!"}) {
    setWantsFullScreenLayout(true);
}

NumberPhonebookiOSTWSocialLib* NumberPhonebookiOSTWSocialLib::instance() {
    return numberPhonebookInstance().get();
}

NumberPhonebookiOSTWSocialLib* NumberPhonebookiOSTWSocialLib::create() {
    // Uses new because the constructor is private and out of reach for std::make_unique. The
    // previous bridge is destroyed with its index and send id, so a pointer from instance() must
    // not be kept across this call.
    numberPhonebookInstance().reset(new NumberPhonebookiOSTWSocialLib);
    return numberPhonebookInstance().get();
}

std::vector<std::string>
NumberPhonebookiOSTWSocialLib::contactValues(const platform::AddressBookPerson& person) const {
    std::vector<std::string> numbers;
    // Entries without a value are skipped. If none is left the list is empty, and queryPhonebook()
    // leaves the contact out of the index.
    for (const std::optional<std::string>& value : person.phones)
        if (value) numbers.push_back(*value);
    return numbers;
}

void NumberPhonebookiOSTWSocialLib::willShow() {
    m_wasStatusBarVisible = !platform::isStatusBarHidden();
}

void NumberPhonebookiOSTWSocialLib::didHide() {
    if (!m_wasStatusBarVisible && !platform::isStatusBarHidden()) platform::setStatusBarHidden(true, false);
}

void NumberPhonebookiOSTWSocialLib::sendMessageTo() {
    // Runs willShow(), which records the m_wasStatusBarVisible that is read further down.
    show();
    auto composer = std::make_shared<platform::MessageComposeViewController>();
    if (!platform::MessageComposeViewController::canSendText()) {
        if (SNSRequestState* request = sendRequest()) request->fail(kCannotSendText);
        hide();
        return;
    }
    composer->setBody(m_message);
    composer->setRecipients(m_toUids);
    // Captures no bridge pointer: the composer may end after the bridge was replaced, so the
    // current one is looked up then.
    composer->setMessageComposeDelegate([](platform::MessageComposeViewController& done, int result) {
        if (NumberPhonebookiOSTWSocialLib* current = instance())
            current->messageComposeViewController(done, result);
    });
    if (!m_wasStatusBarVisible) platform::setStatusBarHidden(false, false);
    presentModalViewController(composer, true);
}

void NumberPhonebookiOSTWSocialLib::messageComposeViewController(platform::MessageComposeViewController&,
                                                                 int result) {
    // The request may be gone by the time the composer ends; the view is still taken down below.
    if (SNSRequestState* request = sendRequest()) {
        switch (result) {
        case platform::MessageComposeViewController::Sent:
            request->succeed();
            break;
        case platform::MessageComposeViewController::Failed:
            request->fail(kSendingFailed);
            break;
        case platform::MessageComposeViewController::Cancelled:
            request->fail(kUserCancelled);
            break;
        default:
            request->fail(kUnhandledResult);
            break;
        }
    }
    // Must come before hide(), which destroys the window hosting this controller's view.
    dismissModalViewControllerAnimated(false);
    hide();
}
