#include "platform/apple/AdsRedirect.h"

#include "core/memory/ExitSafeInstance.h"

AdsRedirect* AdsRedirect::GetInstance() {
    return ExitSafeInstance<AdsRedirect>();
}

void AdsRedirect::CheckFreeCash() {
    ++checks_;
}
