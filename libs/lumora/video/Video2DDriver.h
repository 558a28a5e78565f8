#pragma once

#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

// The device's 2D drawing object over the video driver; its default materials are made on first use.
class C2DDriver : public IReferenceCounted {
public:
    explicit C2DDriver(const boost::intrusive_ptr<IVideoDriver>& driver) : driver_(driver) {}

    IVideoDriver* getDriver() const { return driver_.get(); }

private:
    boost::intrusive_ptr<IVideoDriver> driver_;
};

} // namespace video
} // namespace lumora
