#pragma once

#include <cstdint>
#include <string>

// The view controller of the ad banner and the free-cash offers. The ad service that fills them is
// not reachable from this machine: the controller keeps what it was asked to show and logs it.
class AdViewController {
public:
    struct BannerRequest {
        int32_t languageIndex = 0;
        std::string productCode;
        int32_t x = 0;
        int32_t y = 0;
        int32_t align = 0;       // 1 to 4
        int32_t orientation = 0; // the platform's interface orientation
    };

    // The controller's view over the game's main view.
    bool isViewShown() const { return viewShown_; }
    void addViewToMainView() { viewShown_ = true; }
    void removeViewFromSuperview() { viewShown_ = false; }

    void showBanner(const BannerRequest& request);
    void hideBanner() { bannerShown_ = false; }
    void setBannerOrientation(int32_t deviceOrientation) { bannerOrientation_ = deviceOrientation; }
    void showFreeCash(int32_t languageIndex, const std::string& gameCode);

    bool isBannerShown() const { return bannerShown_; }
    const BannerRequest& lastBanner() const { return lastBanner_; }
    int32_t bannerOrientation() const { return bannerOrientation_; }
    int32_t freeCashRequests() const { return freeCashRequests_; }
    const std::string& freeCashGameCode() const { return freeCashGameCode_; }

    // The MAC address of "en0" as "%02X:" groups; empty when it cannot be read.
    static std::string macaddressADS();

private:
    bool viewShown_ = false;
    bool bannerShown_ = false;
    BannerRequest lastBanner_;
    int32_t bannerOrientation_ = 0;
    int32_t freeCashRequests_ = 0;
    std::string freeCashGameCode_;
};
