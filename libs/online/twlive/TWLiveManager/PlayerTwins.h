#pragma once

#include <cstddef>

// The portal's player client exists for the phone screens and for the pad screens. The twins behave
// alike; these traits hold what differs: the names in their log lines, the resource folder and the
// room for a trophy list, and the portal state machine's assertion source and start-up line.
namespace twlive {

struct PhoneTwin {
    static constexpr const char* kUser = "TWXPlayerUser";
    static constexpr const char* kWebComponent = "TWXPlayerWebComponent";
    static constexpr const char* kHttp = "TWXPlayerHttp";
    static constexpr const char* kSocket = "TWXPlayerSocket";
    static constexpr const char* kSystemSocket = "CIPhoneSocket";
    static constexpr const char* kResourceFolder = "/TWLIVE_RES/";
    static constexpr size_t kTrophyListCapacity = 899;
    static constexpr const char* kStateSource = "TWLiveManager/TWLiveState";
    static constexpr const char* kStateCreateLog = nullptr;
};

struct PadTwin {
    static constexpr const char* kUser = "TWXPlayerUserIPad";
    static constexpr const char* kWebComponent = "TWXPlayerWebComponentIPad";
    static constexpr const char* kHttp = "TWXPlayerHttpIPad";
    static constexpr const char* kSocket = "TWXPlayerSocketIPad";
    static constexpr const char* kSystemSocket = "CIPhoneSocketIPad";
    static constexpr const char* kResourceFolder = "/TWLIVE_RES_IPAD/";
    static constexpr size_t kTrophyListCapacity = 255;
    static constexpr const char* kStateSource = "TWLiveManager/TWLiveStateIPad";
    static constexpr const char* kStateCreateLog = "creating ipad lib instance";
};

} // namespace twlive
