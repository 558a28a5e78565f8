#pragma once

#include "lumora/core/IAttributeExchangingObject.h"
#include "lumora/math/Dimension2d.h"
#include "lumora/video/TextureManager.h"

#include <cstdint>
#include <string>

namespace lumora {

class CDeviceStub;

namespace video {

// Driver types: 0 null, 2 OpenGL ES 1.1, 8 OpenGL ES 2.0; callers test 0x7 (fixed function) and 0x18
// (programmable).
enum EDriverType : uint32_t { EDT_NULL = 0, EDT_OGLES1 = 2, EDT_OGLES2 = 8 };

// Capability bits the common code reads; 10 + texture type says that kind of texture can be made.
enum EDriverCapability : uint32_t { EVDC_MIPMAP_GENERATION = 2, EVDC_TEXTURE_2D = 11 };

// The engine's rendering interface, with the state that does not depend on the graphics API: the
// display orientation, the size of the current screen target, the capability bits and the texture
// manager. The concrete drivers draw.
class IVideoDriver : public io::IAttributeExchangingObject {
public:
    ~IVideoDriver() override;

    virtual uint32_t getDriverType() const = 0;

    const std::string& getName() const { return name_; }
    const std::string& getVendor() const { return vendor_; }
    CDeviceStub* getDevice() const { return device_; }
    CTextureManager& getTextureManager() { return textureManager_; }

    bool queryCapability(uint32_t bit) const { return bit < 64 && (capabilities_ >> bit & 1) != 0; }
    uint64_t getCapabilities() const { return capabilities_; }

    // Orientation 0 none, 1-3 the screen turned by one to three quarter turns. The screen target of a
    // graphics API turns with it; the null driver's keeps its size.
    virtual void setOrientation(int32_t orientation) { orientation_ = orientation; }
    int32_t getOrientation() const { return orientation_; }

    // The window changed size; the screen target follows, turned with the orientation.
    virtual void onResize(const core::dimension2d<int32_t>& size);
    const core::dimension2d<int32_t>& getCurrentRenderTargetSize() const { return screenSize_; }

protected:
    IVideoDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize);

    void setIdentity(const char* name, const char* vendor);

private:
    CDeviceStub* device_;
    std::string name_;
    std::string vendor_;
    uint64_t capabilities_ = uint64_t(1) << EVDC_TEXTURE_2D;
    int32_t orientation_ = 0;
    core::dimension2d<int32_t> screenSize_;
    CTextureManager textureManager_;
};

} // namespace video
} // namespace lumora
