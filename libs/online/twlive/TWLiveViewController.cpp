#include "online/twlive/TWLiveViewController.h"

#include "twf/text/Console.h"

TWLiveViewController* TWLiveViewController::sharedSingleton() {
    static TWLiveViewController controller;
    return &controller;
}

void TWLiveViewController::setupAfterLaunching() {
    setUp_ = true;
}

void TWLiveViewController::startTwlive(const StartRequest& request) {
    if (inTwlive_) return;
    inTwlive_ = true;
    lastStart_ = request;
    ++starts_;
    twf::println("Community portal opened (language %d, orientation %d)", request.languageIndex,
                 request.orientation);
}

void TWLiveViewController::reloadTwlive() {
    refreshing_ = true;
}

void TWLiveViewController::stopRefresh() {
    refreshing_ = false;
}

void TWLiveViewController::quitTwlive() {
    inTwlive_ = false;
}

void TWLiveViewController::reset() {
    *this = TWLiveViewController();
}
