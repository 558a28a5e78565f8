/*
 * Keeps one maker function for each of the two OpenGL ES driver types and creates drivers through
 * them. A maker has to be set before the matching create function is called, which otherwise
 * returns null.
 */
#include "lumora/video/DriverMakers.h"

namespace lumora {
namespace video {
namespace {

DriverMaker es1Maker = nullptr;
DriverMaker es2Maker = nullptr;

DriverMaker* makerSlot(uint32_t driverType) {
    if (driverType == EDT_OGLES1) return &es1Maker;
    if (driverType == EDT_OGLES2) return &es2Maker;
    return nullptr;
}

boost::intrusive_ptr<IVideoDriver> make(DriverMaker maker, CDeviceStub* device) {
    return maker ? maker(device) : nullptr;
}

} // namespace

// Returns the replaced maker, so a caller can restore it; null also results for an unknown type.
DriverMaker setDriverMaker(uint32_t driverType, DriverMaker maker) {
    DriverMaker* slot = makerSlot(driverType);
    if (!slot) return nullptr;
    const DriverMaker previous = *slot;
    *slot = maker;
    return previous;
}

boost::intrusive_ptr<IVideoDriver> createOpenGLES2Driver(CDeviceStub* device) {
    return make(es2Maker, device);
}

boost::intrusive_ptr<IVideoDriver> createOpenGLES1Driver(CDeviceStub* device) {
    return make(es1Maker, device);
}

} // namespace video
} // namespace lumora
