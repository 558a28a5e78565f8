#pragma once

#include <cstdint>
#include <string>

namespace platform {
class View;
}
namespace twf {
class GenericGLView;
}

// What the game tells the community portal about itself when it opens one of the portal's screens.
struct PortalGame {
    int32_t languageIndex = 0; // the services' language number
    twf::GenericGLView* view = nullptr;
    platform::View* overlay = nullptr; // the view laid over the game's picture, which carries the portal
    std::string gameCode;
    std::string gameVersion;
    std::string gameTGI;     // the game's identifier at the community service
    int32_t orientation = 0; // 1 to 4, the platform's interface orientations
};
