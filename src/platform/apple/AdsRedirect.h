#pragma once

#include <cstdint>
#include <string>

// The free-cash offers of the ad service. The service's host is a setting that points nowhere by
// default, so a check never finishes and finds no offer.
class AdsRedirect {
public:
    // Null once the exit destroyed it.
    static AdsRedirect* GetInstance();

    // Starts a new request; the last answer no longer counts.
    void CheckFreeCash();
    int32_t GetChecks() const { return checks_; }
    // The running request's answer: the number of offers, as text.
    void FreeCashAnswered(std::string answer);
    // The last request finished with an offer: an answer neither empty nor "0".
    bool HasFreeCash() const;

private:
    int32_t checks_ = 0;
    bool requestRunning_ = false;
    bool answered_ = false;
    std::string answer_;
};
