#pragma once

#include "platform/ui/Window.h"

#include <array>

// Where the native portal's elements lie on each device kind, in points.
namespace twlive {

constexpr size_t kPortalTabs = 4; // Home, Inbox, Friends, Games

inline constexpr platform::Colour kPortalBlue{0.43f, 0.58f, 0.65f, 1};
inline constexpr platform::Colour kInactiveTab{0.5f, 0.7f, 0.8f, 1};
inline constexpr platform::Colour kWhiteText{1, 1, 1, 1};

// What the orientation of the pad moves; the phone has its portrait frames only.
struct PortalOrientedFrames {
    platform::Rect title, recommend, facebookFriends, facebookFriendsLabel, interact;
    platform::Rect close; // also the add-friends and new-message buttons
    platform::Rect edit;  // also its caption
    platform::Rect blank, footer, page, indicator, screen;
    std::array<float, kPortalTabs> tabX;
    float tabY, captionY;
};

// The frames a start gives the elements, and what else tells the twins apart.
struct PortalLayout {
    bool iPad;
    const char* resourceFolder;
    platform::Rect rootView, contentView, headerBar, footer;
    platform::Rect back, backLabel, editLabel, info;
    platform::Rect blank;                  // as the start makes it
    PortalOrientedFrames portrait;         // the start's other frames
    const PortalOrientedFrames* landscape; // null on the phone
};

const PortalLayout& phonePortalLayout();
const PortalLayout& padPortalLayout();

} // namespace twlive
