#include "online/tw_social_lib/src/EmailPhonebook/EmailPhonebookSNSWrapper.h"

#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/EmailPhonebook/EmailPhonebookiOSTWSocialLib.h"
#include "platform/app/RunLoop.h"

// A failed first read fails no request: at this time the current request is another network's.
void EmailPhonebookSNSWrapper::init() {
    EmailPhonebookiOSTWSocialLib::create()->queryPhonebook(nullptr);
    socialLib::CSingleton<ClientSNSInterface>::getInstance()->setSNSInitialized(CLIENT_SNS_EMAIL_PHONEBOOK);
}

PhonebookTWSocialLib* EmailPhonebookSNSWrapper::bridge() const {
    return EmailPhonebookiOSTWSocialLib::instance();
}

void EmailPhonebookSNSWrapper::sendMessageTo(SNSRequestState& request) {
    MessageArguments message = readMessage(request);
    EmailPhonebookiOSTWSocialLib* mail = EmailPhonebookiOSTWSocialLib::instance();
    if (!mail) return;
    mail->m_subject = message.subject;
    mail->m_isHtml = message.isHtml;
    startSending(request, std::move(message.body), std::move(message.recipients));
    platform::RunLoop::main().performOnMainThread([] {
        if (EmailPhonebookiOSTWSocialLib* current = EmailPhonebookiOSTWSocialLib::instance())
            current->sendMessageTo();
    });
}
