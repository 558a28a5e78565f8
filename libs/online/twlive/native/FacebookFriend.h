#pragma once

#include "platform/image/PngDecoder.h"

#include <optional>
#include <string>

namespace twlive {

// A Facebook friend as the portal's screens show it.
struct FacebookFriend {
    std::string uid;                         // the Facebook user id as decimal text
    std::string name;                        // "" when Facebook gives none
    std::optional<std::string> urlToPicture; // none when Facebook has no picture
    platform::Image pictureImage;            // empty when there is no picture or it does not decode
};

} // namespace twlive
