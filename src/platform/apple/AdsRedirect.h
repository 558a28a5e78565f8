#pragma once

#include <cstdint>

// The free-cash offers of the ad service. The service's host is a setting that points nowhere by
// default, so a check finds no offer.
class AdsRedirect {
public:
    // Null once the exit destroyed it.
    static AdsRedirect* GetInstance();

    void CheckFreeCash();
    int32_t GetChecks() const { return checks_; }
    bool HasOffer() const { return false; }

private:
    int32_t checks_ = 0;
};
