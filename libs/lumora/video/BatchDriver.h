#pragma once

#include "lumora/video/NullDriver.h"

namespace lumora {
namespace video {

// The base of drivers that record the draws of a scene instead of issuing them (static batching
// collects geometry through one). It works over the managers of the driver that really draws, so
// materials, renderers, textures and globals are that driver's; it owns none of them.
class IBatchDriver : public CNullDriver {
public:
    // Hooks for recording drivers; no driver gives them behaviour yet.
    virtual void batchHook1() = 0;
    virtual void batchHook2() = 0;
    virtual void batchHook3() = 0;
    virtual void batchHook4() = 0;
    virtual void batchHook5() = 0;

protected:
    explicit IBatchDriver(IVideoDriver& driver) : CNullDriver(driver) {}
};

} // namespace video
} // namespace lumora
