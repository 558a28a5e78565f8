#pragma once

#include "online/tw_social_lib/src/Phonebook/PhonebookSNSWrapper.h"

// The phone address-book network.
class NumberPhonebookSNSWrapper : public PhonebookSNSWrapper {
public:
    void init() override;
    // Text messages carry no HTML; recipients lose their blanks and parentheses.
    void sendMessageTo(SNSRequestState& request) override;

protected:
    PhonebookTWSocialLib* bridge() const override;
};
