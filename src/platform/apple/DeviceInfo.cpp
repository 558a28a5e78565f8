/*
 * Works out which device the game runs on and gathers the facts for support from the system, the
 * environment and the network interface. The model comes from an override, else from a remembered
 * answer, else from matching the machine identifier against a fixed table. Both model values are
 * file-wide and start as DEVICE_UNKNOWN, which here means "not set".
 */
#include "platform/apple/DeviceInfo.h"

#include "platform/apple/PlatformText.h"

#include "online/nexa/DeviceInfo.h"

#include "platform/device/Device.h"
#include "twf/app/App.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sys/utsname.h>

namespace {

int32_t modelOverride = DEVICE_UNKNOWN;
int32_t recognisedModel = DEVICE_UNKNOWN;

const std::map<std::string, int32_t>& machineModels() {
    static const std::map<std::string, int32_t> models = {
        {"iPhone1,1", DEVICE_IPHONE},   {"iPhone1,2", DEVICE_IPHONE_3G}, {"iPhone2,1", DEVICE_IPHONE_3GS},
        {"iPhone3,1", DEVICE_IPHONE_4}, {"iPhone3,2", DEVICE_IPHONE_4},  {"iPhone4,1", DEVICE_IPHONE_4S},
        {"iPad1,1", DEVICE_IPAD},       {"iPad1,2", DEVICE_IPAD},        {"iPad2,1", DEVICE_IPAD_2},
        {"iPad2,2", DEVICE_IPAD_2},     {"iPad3,1", DEVICE_IPAD_3},
    };
    return models;
}

bool isIPodName(const std::string& name) {
    return name == "iPod Touch" || name == "iPod touch" || name == "iPod";
}

int32_t windowLargerSide() {
    const twf::App* app = twf::App::getInstance();
    if (!app) return 0;
    int32_t width = 0, height = 0;
    app->getWindowSize(&width, &height, 0);
    return std::max(width, height);
}

std::string machineIdentifier() {
    // A failed uname gives an empty identifier, which matches no table entry and so ends as
    // DEVICE_UNKNOWN.
    utsname name{};
    return uname(&name) == 0 ? name.machine : "";
}

} // namespace

int32_t DeviceModelCodeFor(const DeviceIdentity& identity) {
    if (identity.modelName == "iPhone Simulator") return DEVICE_SIMULATOR;
    // The screen size splits the iPods: a larger side of 480 gives DEVICE_IPOD, 568 gives
    // DEVICE_IPOD_LARGE_SCREEN.
    if (isIPodName(identity.modelName))
        return identity.windowLargerSide > 480 ? DEVICE_IPOD_LARGE_SCREEN : DEVICE_IPOD;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Machine type is: %s\n",
              identity.machine.c_str());
    // The match is exact: "iPad2,2" is found, while "iPad2,3" is not in the table and reads as
    // unknown.
    const auto known = machineModels().find(identity.machine);
    return known == machineModels().end() ? DEVICE_UNKNOWN : known->second;
}

int32_t GetDeviceModelCode() {
    // The override is tested before the remembered model, so it takes effect even after
    // recognition, and setting it back to DEVICE_UNKNOWN brings the recognised model back.
    if (modelOverride != DEVICE_UNKNOWN) return modelOverride;
    if (recognisedModel != DEVICE_UNKNOWN) return recognisedModel;
    // The platform of this build names no device model; the machine identifier decides.
    recognisedModel = DeviceModelCodeFor({"", machineIdentifier(), windowLargerSide()});
    return recognisedModel;
}

void SetDeviceModelOverride(int32_t model) {
    modelOverride = model;
}

int32_t GetDeviceModelOverride() {
    return modelOverride;
}

std::string GetMacAddressText() {
    return nexa::LinkAddressText();
}

std::string CountryCodeOfLocale(const std::string& locale) {
    return platform::countryCodeOfLocale(locale);
}

void GetDeviceInfo(DeviceInfo& info) {
    utsname name{};
    // If uname fails, both fields keep what the caller had in them.
    if (uname(&name) == 0) {
        info.machine = name.machine;
        info.osVersion = name.release;
    }
    const char* locale = std::getenv("LC_ALL");
    // An LC_ALL that is set but empty counts as absent, so LANG is read.
    if (!locale || !*locale) locale = std::getenv("LANG");
    info.countryCode = CountryCodeOfLocale(locale ? locale : "");
    info.macAddress = GetMacAddressText();
    info.macAddressHash = Md5Text(info.macAddress);
}
