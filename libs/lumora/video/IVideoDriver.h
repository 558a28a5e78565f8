#pragma once

#include "lumora/core/IAttributeExchangingObject.h"
#include "lumora/math/Dimension2d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/video/Buffer.h"
#include "lumora/video/Light.h"
#include "lumora/video/TextureManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {

class CDeviceStub;

namespace video {

// Driver types: 0 null, 2 OpenGL ES 1.1, 8 OpenGL ES 2.0; callers test 0x7 (fixed function) and 0x18
// (programmable).
enum EDriverType : uint32_t { EDT_NULL = 0, EDT_OGLES1 = 2, EDT_OGLES2 = 8 };

enum E_TRANSFORMATION_STATE : uint32_t { ETS_VIEW = 0, ETS_PROJECTION = 1, ETS_WORLD = 2, ETS_COUNT = 3 };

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

    // Hands the matrix to the driver and keeps a copy as the current matrix of its kind.
    void setTransform(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix, uint32_t extra = 0);
    const core::matrix4& getTransform(E_TRANSFORMATION_STATE kind) const { return transforms_[kind]; }

    // A buffer of the driver; with takeOver the buffer owns and frees the data. Null when the driver
    // makes no buffers.
    virtual boost::intrusive_ptr<IBuffer> createBuffer(E_BUFFER_TYPE type, uint32_t usage, uint32_t size,
                                                       void* data, bool takeOver) = 0;

    // The frame's dynamic lights; a light beyond the maximum is ignored.
    void addDynamicLight(const boost::intrusive_ptr<CLight>& light);
    void deleteAllDynamicLights() { dynamicLights_.clear(); }
    const std::vector<boost::intrusive_ptr<CLight>>& getDynamicLights() const { return dynamicLights_; }
    void setMaxDynamicLights(uint16_t count) { maxDynamicLights_ = count; }

protected:
    virtual uint32_t setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix,
                                      uint32_t extra) = 0;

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
    core::matrix4 transforms_[ETS_COUNT];
    uint16_t maxDynamicLights_ = 1;
    std::vector<boost::intrusive_ptr<CLight>> dynamicLights_;
};

} // namespace video
} // namespace lumora
