#pragma once

#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/DriverData.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <limits>

namespace lumora {
namespace scene {

class ISceneNode;

// One draw call as a collecting driver records it: who drew, with what material and transformation,
// and the streams and primitive ranges drawn. Counted members keep their objects until the record goes.
struct SDrawInfo {
    static constexpr uint16_t kNoIndexType = 255;
    static constexpr uint16_t kNoPrimitiveType = 6;
    static constexpr uint8_t kNoTechnique = 255;

    ISceneNode* node = nullptr;
    void* nodeData = nullptr;
    boost::intrusive_ptr<video::CMaterial> material;
    const video::CMaterialVertexAttributeMap* attributeMap = nullptr;
    // Attribute id to the index of the stream feeding it in the record's stream set; each record holds
    // its own table.
    boost::intrusive_ptr<const video::CVertexAttributeMap> attributeTable;
    core::aabbox3df boundingBox{std::numeric_limits<float>::max(),  std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::max(),  -std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    video::IDriverData* extra = nullptr; // the draw's driver data, not owned
    // The mesh buffer drawn, when the draw came from one.
    boost::intrusive_ptr<CMeshBuffer> meshBuffer;
    boost::intrusive_ptr<video::CVertexStreams> vertexStreams;
    // The streams' vertex count when they were recorded: the sort reads it without visiting them.
    uint32_t vertexCount = 0;
    boost::intrusive_ptr<video::IBuffer> indexBuffer;
    uint32_t indexOffset = 0;
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0;
    uint32_t endVertex = 0;
    uint16_t indexType = kNoIndexType;
    uint16_t primitiveType = kNoPrimitiveType;
    int32_t renderingLayer = 0;
    core::matrix4 modelMatrix;
    uint8_t technique = kNoTechnique;
    uint8_t flag = 0;

    void setVertexStreams(const boost::intrusive_ptr<video::CVertexStreams>& streams) {
        vertexStreams = streams;
        vertexCount = streams ? streams->getVertexCount() : 0;
    }

    // The primitive fields as the stream they were recorded from, and back.
    video::CPrimitiveStream getPrimitives() const {
        video::CPrimitiveStream primitives;
        primitives.indexBuffer = indexBuffer;
        primitives.indexOffset = indexOffset;
        primitives.indexCount = indexCount;
        primitives.firstVertex = firstVertex;
        primitives.endVertex = endVertex;
        primitives.indexType = indexType;
        primitives.primitiveType = primitiveType;
        return primitives;
    }
    void setPrimitives(const video::CPrimitiveStream& primitives) {
        indexBuffer = primitives.indexBuffer;
        indexOffset = primitives.indexOffset;
        indexCount = primitives.indexCount;
        firstVertex = primitives.firstVertex;
        endVertex = primitives.endVertex;
        indexType = primitives.indexType;
        primitiveType = primitives.primitiveType;
    }
};

} // namespace scene
} // namespace lumora
