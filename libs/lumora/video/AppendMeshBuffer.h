#pragma once

#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/Buffer.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace scene {

// A mesh buffer that geometry is appended to: one vertex and one index buffer of fixed capacities, the
// bytes used of each, and the layout of its vertices (the stream records that point into the vertex
// buffer, all with one vertex size).
class CAppendMeshBuffer : public CMeshBuffer {
public:
    // Buffers that get no GPU object when bound receive an owned host block of their size: the append
    // buffer then writes client memory.
    CAppendMeshBuffer(uint32_t vertexBytes, uint32_t indexBytes, video::IVideoDriver& driver,
                      video::E_BUFFER_USAGE usage, uint32_t attributeMask, uint16_t indexType);
    ~CAppendMeshBuffer() override;

    // Nothing used any more.
    void rewind();
    // Points stream record recordIndex into the vertex buffer and adds it to the layout.
    void addStream(uint8_t recordIndex, uint32_t offset, uint16_t valueType, uint16_t componentCount);
    // Every record of the layout gets the size as its stride.
    void setVertexSize(uint16_t size);
    // Unmaps the buffers, forgets what was used and takes every record of the layout off the buffer.
    void clearLayout();

    // Maps both buffers whole for writing unless they are mapped; false when either cannot be.
    bool mapBuffers();
    void unmapBuffers();
    uint8_t* getMappedVertices() const { return mappedVertices_; }
    uint8_t* getMappedIndices() const { return mappedIndices_; }

    uint32_t getVertexCapacity() const { return vertexCapacity_; }
    uint32_t getIndexCapacity() const { return indexCapacity_; }
    uint32_t getUsedVertexBytes() const { return usedVertexBytes_; }
    uint32_t getUsedIndexBytes() const { return usedIndexBytes_; }
    void setUsedBytes(uint32_t vertexBytes, uint32_t indexBytes) {
        usedVertexBytes_ = vertexBytes;
        usedIndexBytes_ = indexBytes;
    }
    uint32_t getIndexSize() const { return indexSize_; }
    uint16_t getVertexSize() const { return vertexSize_; }
    video::IBuffer* getVertexBuffer() const { return vertexBuffer_.get(); }
    video::IBuffer* getIndexBuffer() const { return indexBuffer_.get(); }
    bool writesClientMemory() const { return writesClientMemory_; }
    const std::vector<uint8_t>& getLayout() const { return layout_; }

private:
    boost::intrusive_ptr<video::IBuffer> makeBuffer(video::IVideoDriver& driver, video::E_BUFFER_TYPE type,
                                                    video::E_BUFFER_USAGE usage, uint32_t bytes);

    uint32_t vertexCapacity_;
    uint32_t usedVertexBytes_ = 0;
    uint32_t indexCapacity_;
    uint32_t usedIndexBytes_ = 0;
    uint32_t indexSize_;
    uint16_t vertexSize_ = 0;
    uint8_t* mappedVertices_ = nullptr;
    uint8_t* mappedIndices_ = nullptr;
    boost::intrusive_ptr<video::IBuffer> vertexBuffer_;
    boost::intrusive_ptr<video::IBuffer> indexBuffer_;
    bool writesClientMemory_ = false;
    std::vector<uint8_t> layout_;
};

} // namespace scene
} // namespace lumora
