#pragma once

// Whether the device has a network at all: one fresh reachability query per call, nothing cached.
// Reached through socialLib::CSingleton<TWSocialLib_ConnectionChecker>::getInstance.
class TWSocialLib_ConnectionChecker {
public:
    bool isConnected();
};
