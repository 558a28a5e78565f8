/*
 * Tracks one free-cash request at a time: a check clears the old answer, and the answer counts
 * only while a request runs.
 */
#include "platform/apple/AdsRedirect.h"

#include "core/memory/ExitSafeInstance.h"

#include <utility>

namespace {

constexpr const char* kNoOffer = "0";

} // namespace

AdsRedirect* AdsRedirect::GetInstance() {
    return ExitSafeInstance<AdsRedirect>();
}

void AdsRedirect::CheckFreeCash() {
    ++checks_;
    requestRunning_ = true;
    answered_ = false;
    answer_.clear();
}

// Reading the flag also clears it, so a second answer to the same request is dropped.
void AdsRedirect::FreeCashAnswered(std::string answer) {
    // An answer that no request asked for is not an offer.
    if (!std::exchange(requestRunning_, false)) return;
    answered_ = true;
    answer_ = std::move(answer);
}

bool AdsRedirect::HasFreeCash() const {
    return answered_ && !answer_.empty() && answer_ != kNoOffer;
}
