#pragma once

#include "lumora/video/NullDriver.h"

#include <string>
#include <vector>

namespace testsupport {

// A null driver that logs every call made to it in order ("setTransform projection",
// "setTransform world at (1, 2, 3)", "createBuffer index usage=1 size=12", "setMaterial stone" (an
// unnamed material goes by its renderer's name), "draw type=5 first=4 count=4",
// "draw2DRectangle (0, 0)-(8, 8) from (0, 0)-(4, 4)") and makes ClientMemoryBuffer buffers and
// TextureDouble textures; it makes 2D and cube-map textures. Its immediate-drawing buffers and append
// buffers exist (made before the log starts). Others may add their own lines to the log (test nodes
// note their renders).
class RecordingVideoDriver : public lumora::video::CNullDriver {
public:
    // With a device, textures load through its file system and take its frame numbers, and model files
    // read their streamed data through it.
    explicit RecordingVideoDriver(const lumora::core::dimension2d<int32_t>& screenSize = {640, 480},
                                  uint16_t dynamicLights = kNullDynamicLights,
                                  lumora::CDeviceStub* device = nullptr);

    boost::intrusive_ptr<lumora::video::IBuffer> createBuffer(lumora::video::E_BUFFER_TYPE type,
                                                              uint32_t usage, uint32_t size, void* data,
                                                              bool takeOver) override;
    void setMaterial(
        const boost::intrusive_ptr<lumora::video::CMaterial>& material,
        const boost::intrusive_ptr<lumora::video::CMaterialVertexAttributeMap>& attributeMap) override;
    void draw2DRectangle(const lumora::core::recti& destination, const lumora::core::recti& source,
                         const lumora::video::SColor* colors, const lumora::core::recti* clip) override;
    void clearBuffers(uint32_t mask) override;
    void flushBatch() override;

    using CNullDriver::clearRenderStateDirty;
    using CNullDriver::setCapability;

    std::vector<std::string> calls;
    // What the last drawImpl was given, the current material then and the vertex colours it read (when
    // its colours were in client memory).
    boost::intrusive_ptr<lumora::video::CVertexStreams> lastStreams;
    lumora::video::CPrimitiveStream lastPrimitives;
    boost::intrusive_ptr<lumora::video::CMaterial> materialAtDraw;
    std::vector<lumora::video::SColor> colorsAtDraw;

protected:
    // A TextureDouble of the description.
    boost::intrusive_ptr<lumora::video::ITexture>
    createTextureImpl(const char* name, const lumora::video::STextureDesc& desc) override;
    uint32_t setTransformImpl(lumora::video::E_TRANSFORMATION_STATE kind, const lumora::core::matrix4& matrix,
                              uint32_t extra) override;
    void drawImpl(const boost::intrusive_ptr<lumora::video::CVertexStreams>& streams,
                  const lumora::video::CPrimitiveStream& primitives, lumora::video::IDriverData* data,
                  lumora::video::IDriverData** outData) override;
};

} // namespace testsupport
