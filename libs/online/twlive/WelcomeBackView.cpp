#include "online/twlive/WelcomeBackView.h"

WelcomeBackView* WelcomeBackView::sharedSingleton() {
    static WelcomeBackView view;
    return &view;
}

void WelcomeBackView::showWelcomeBack(const PortalGame& game) {
    lastRequest_ = game;
    ++requests_;
}

void WelcomeBackView::reset() {
    *this = WelcomeBackView();
}
