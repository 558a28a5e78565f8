#pragma once

#include "online/tw_social_lib/src/Phonebook/PhonebookSNSWrapper.h"

// The e-mail address-book network.
class EmailPhonebookSNSWrapper : public PhonebookSNSWrapper {
public:
    void init() override;
    void sendMessageTo(SNSRequestState& request) override;

protected:
    PhonebookTWSocialLib* bridge() const override;
};
