/*
 * Records what the ad banner and the free-cash offers were asked to show and writes it to the
 * console, so the getters can report the latest request.
 */
#include "platform/apple/AdViewController.h"

#include "platform/apple/DeviceInfo.h"
#include "twf/text/Console.h"

void AdViewController::showBanner(const BannerRequest& request) {
    lastBanner_ = request;
    bannerShown_ = true;
    twf::println("Ad banner requested: %s, language %d, orientation %d", request.productCode.c_str(),
                 request.languageIndex, request.orientation);
}

void AdViewController::showFreeCash(int32_t languageIndex, const std::string& gameCode) {
    // Repeated requests add up here, while the game code keeps just the last one.
    ++freeCashRequests_;
    freeCashGameCode_ = gameCode;
    twf::println("Free cash offers requested: %s, language %d", gameCode.c_str(), languageIndex);
}

std::string AdViewController::macaddressADS() {
    return GetMacAddressText();
}
