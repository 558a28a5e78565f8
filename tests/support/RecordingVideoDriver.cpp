/*
 * Turns driver calls into lines of text and keeps the inputs of the latest draw for tests to
 * inspect. Buffers are made in client memory, which lets the draw step read vertex colours back
 * through the buffer's data pointer. Materials pass through the base driver first, and the draw
 * step then asks it for the current one. Rectangles, clears and flushes are logged and go no
 * further.
 */
#include "support/RecordingVideoDriver.h"

#include "support/ClientMemoryBuffer.h"
#include "support/EngineDoubles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace testsupport {

using namespace lumora;

namespace {

std::string formatRect(const core::recti& r) {
    char text[96];
    // Four 32-bit numbers of at most 11 characters and 9 of punctuation make 53, so the text and
    // its terminator fit in 96.
    std::snprintf(text, sizeof(text), "(%d, %d)-(%d, %d)", r.UpperLeftCorner.X, r.UpperLeftCorner.Y,
                  r.LowerRightCorner.X, r.LowerRightCorner.Y);
    return text;
}

} // namespace

RecordingVideoDriver::RecordingVideoDriver(const core::dimension2d<int32_t>& screenSize,
                                           uint16_t dynamicLights, CDeviceStub* device)
    : CNullDriver(device, screenSize, dynamicLights) {
    // Cube maps, as every graphics-API driver makes them.
    setCapability(video::EVDC_TEXTURE_1D + video::ETT_CUBE_MAP, true);
    // Called from this constructor's body, where virtual calls already reach this class's
    // overrides; from the base constructor they would not.
    initCommonResources();
    calls.clear();
}

boost::intrusive_ptr<video::IBuffer> RecordingVideoDriver::createBuffer(video::E_BUFFER_TYPE type,
                                                                        uint32_t usage, uint32_t size,
                                                                        void* data, bool takeOver) {
    // Every type other than the index type is logged as "vertex".
    calls.push_back(std::string("createBuffer ") + (type == video::EBT_INDEX ? "index" : "vertex") +
                    " usage=" + std::to_string(usage) + " size=" + std::to_string(size));
    return new ClientMemoryBuffer(this, type, static_cast<video::E_BUFFER_USAGE>(usage), size, data,
                                  takeOver);
}

boost::intrusive_ptr<video::ITexture>
RecordingVideoDriver::createTextureImpl(const char* name, const video::STextureDesc& desc) {
    return new TextureDouble(name, desc, this);
}

uint32_t RecordingVideoDriver::setTransformImpl(video::E_TRANSFORMATION_STATE kind,
                                                const core::matrix4& matrix, uint32_t extra) {
    // Indexed by the transformation state, so the order has to match the enumerators and the kind
    // has to be one of these three.
    static const char* const names[] = {"view", "projection", "world"};
    std::string call = std::string("setTransform ") + names[kind];
    if (kind == video::ETS_WORLD) {
        char at[96];
        // Elements 12 to 14 hold the translation. %g drops trailing zeros, so 1.0 is written as 1
        // and 2.5 as 2.5.
        std::snprintf(at, sizeof(at), " at (%g, %g, %g)", matrix[12], matrix[13], matrix[14]);
        call += at;
    }
    calls.push_back(call);
    return 0;
}

void RecordingVideoDriver::setMaterial(
    const boost::intrusive_ptr<video::CMaterial>& material,
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) {
    CNullDriver::setMaterial(material, attributeMap);
    // Stays "none" for a null material; a material with neither a name nor a renderer becomes
    // "unnamed".
    std::string name = "none";
    if (material) name = material->getName();
    // Unnamed materials go by their renderer's name.
    if (material && name.empty())
        name = material->getRenderer() ? material->getRenderer()->getName() : "unnamed";
    calls.push_back("setMaterial " + name);
}

void RecordingVideoDriver::drawImpl(const boost::intrusive_ptr<video::CVertexStreams>& streams,
                                    const video::CPrimitiveStream& primitives, video::IDriverData* data,
                                    video::IDriverData** outData) {
    // These are shared references, not snapshots: they keep the streams and the material alive
    // until the next draw, and later changes to those objects show through them.
    lastStreams = streams;
    lastPrimitives = primitives;
    materialAtDraw = getCurrentMaterial();
    // Emptied before the checks, so a draw without readable colours leaves no colours from an
    // earlier one.
    colorsAtDraw.clear();
    const video::SVertexStream* colors = streams ? streams->getStream(video::EVA_COLOR0) : nullptr;
    if (colors && colors->buffer && colors->buffer->getClientData()) {
        const auto* base = static_cast<const uint8_t*>(colors->buffer->getClientData()) + colors->offset;
        // No more than the stream's own values: a shorter colour reads no byte past the buffer.
        const size_t valueBytes =
            std::min<size_t>(sizeof(video::SColor), size_t(colors->componentCount) *
                                                        video::getVertexValueTypeSize(colors->valueType));
        // The end is exclusive and the indices are not followed: first 4 and end 8 read vertices 4
        // to 7, and colorsAtDraw[0] is then the colour of vertex 4.
        for (uint32_t v = primitives.firstVertex; v < primitives.endVertex; ++v) {
            video::SColor color;
            // Copied as bytes because the offset and stride need not suit the alignment of a
            // colour.
            std::memcpy(&color, base + size_t(v) * colors->stride, valueBytes);
            colorsAtDraw.push_back(color);
        }
    }
    // The count is the number of indices, which can differ from the number of colours read above.
    calls.push_back("draw type=" + std::to_string(primitives.primitiveType) +
                    " first=" + std::to_string(primitives.firstVertex) +
                    " count=" + std::to_string(primitives.indexCount));
}

void RecordingVideoDriver::draw2DRectangle(const core::recti& destination, const core::recti& source,
                                           const video::SColor* colors, const core::recti* clip) {
    // The colours and the clip are not logged, so calls that differ only in those give the same
    // line.
    calls.push_back("draw2DRectangle " + formatRect(destination) + " from " + formatRect(source));
}

void RecordingVideoDriver::clearBuffers(uint32_t mask) {
    calls.push_back("clearBuffers " + std::to_string(mask));
}

void RecordingVideoDriver::flushBatch() {
    calls.push_back("flushBatch");
}

} // namespace testsupport
