#include "platform/apple/AdsRedirect.h"

AdsRedirect& AdsRedirect::GetInstance() {
    static AdsRedirect instance;
    return instance;
}

void AdsRedirect::CheckFreeCash() {
    ++checks_;
}
