/*
 * Connects the phone-number network to the request interface: init() creates the bridge and reads
 * the address book, and a send request is unpacked here, stored in the bridge and carried on in a
 * main-thread task.
 */
#include "online/tw_social_lib/src/NumberPhonebook/NumberPhonebookSNSWrapper.h"

#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/NumberPhonebook/NumberPhonebookiOSTWSocialLib.h"
#include "platform/app/RunLoop.h"

#include <algorithm>

namespace {

// Works on its own copy of the text; "(12) 34-5" becomes "1234-5", as only blanks and parentheses
// go.
std::string cleanedNumber(std::string number) {
    for (char dropped : {' ', '(', ')'})
        number.erase(std::remove(number.begin(), number.end(), dropped), number.end());
    return number;
}

} // namespace

// A failed first read fails no request: at this time the current request is another network's.
void NumberPhonebookSNSWrapper::init() {
    NumberPhonebookiOSTWSocialLib::create()->queryPhonebook(nullptr);
    socialLib::CSingleton<ClientSNSInterface>::getInstance()->setSNSInitialized(CLIENT_SNS_NUMBER_PHONEBOOK);
}

PhonebookTWSocialLib* NumberPhonebookSNSWrapper::bridge() const {
    return NumberPhonebookiOSTWSocialLib::instance();
}

void NumberPhonebookSNSWrapper::sendMessageTo(SNSRequestState& request) {
    MessageArguments message = readMessage(request);
    if (message.isHtml) {
        requestIsHtmlNotSupported(request);
        return;
    }
    std::vector<std::string> recipients;
    for (const std::string& recipient : message.recipients)
        recipients.push_back(cleanedNumber(recipient));
    startSending(request, std::move(message.body), std::move(recipients));
    // The task looks the bridge up when it runs, because create() may by then have destroyed the
    // one that was current here.
    platform::RunLoop::main().performOnMainThread([] {
        if (NumberPhonebookiOSTWSocialLib* current = NumberPhonebookiOSTWSocialLib::instance())
            current->sendMessageTo();
    });
}
