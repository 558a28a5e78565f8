/*
 * Each controller is a function-local static, built on its first call and shared by later callers.
 */
#include "online/tw_social_lib/src/TWLive/TWLivePortalControllers.h"

twliveViewController* twliveViewController::sharedSingleton() {
    static twliveViewController controller;
    return &controller;
}

twliveViewControllerIPad* twliveViewControllerIPad::sharedSingleton() {
    static twliveViewControllerIPad controller;
    return &controller;
}
