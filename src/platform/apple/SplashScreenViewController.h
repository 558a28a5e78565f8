#pragma once

#include <cstdint>

// The promotional splash shown at start-up. Its check request goes to the ad service, which is not
// reachable from this machine: the check finds no splash, so the splash is done as soon as it asks.
class SplashScreenViewController {
public:
    bool isViewShown() const { return viewShown_; }
    void addViewToMainView() { viewShown_ = true; }
    void removeViewFromSuperview() { viewShown_ = false; }

    void setLanguage(int32_t languageIndex) { language_ = languageIndex; }
    // Sends the splash check request.
    void buttonPressedSplash();
    bool done() const { return done_; }
    // Turns the splash view to the status bar's landscape orientation.
    void UpdateRotation();

    int32_t language() const { return language_; }
    bool isCheckSent() const { return checkSent_; }
    int32_t rotation() const { return rotation_; } // the status-bar orientation last turned to

private:
    bool viewShown_ = false;
    int32_t language_ = 0;
    bool checkSent_ = false;
    bool done_ = false;
    int32_t rotation_ = 0;
};
