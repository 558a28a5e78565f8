/*
 * Owns one vertex and one index buffer of fixed byte size that are filled through mapped pointers
 * and drawn as a mesh buffer. A vertex layout is set up by calling addStream for each attribute
 * and then setVertexSize; clearLayout undoes it so another layout can use the same memory.
 * mapBuffers and unmapBuffers bracket the writing, and rewind starts filling from the front again.
 */
#include "lumora/video/AppendMeshBuffer.h"

#include "lumora/video/IVideoDriver.h"

#include <new>

namespace lumora {
namespace scene {

CAppendMeshBuffer::CAppendMeshBuffer(uint32_t vertexBytes, uint32_t indexBytes, video::IVideoDriver& driver,
                                     video::E_BUFFER_USAGE usage, uint32_t attributeMask, uint16_t indexType)
    : CMeshBuffer(video::CVertexStreams::create(attributeMask), video::CPrimitiveStream()),
      vertexCapacity_(vertexBytes), indexCapacity_(indexBytes),
      indexSize_(video::getIndexTypeSize(indexType)) {
    vertexBuffer_ = makeBuffer(driver, video::EBT_VERTEX, usage, vertexBytes);
    indexBuffer_ = makeBuffer(driver, video::EBT_INDEX, usage, indexBytes);
    // Only the index side is attached here; the vertex streams get their buffer later, through
    // addStream.
    video::CPrimitiveStream& primitives = getPrimitiveStream();
    primitives.indexBuffer = indexBuffer_;
    primitives.indexType = indexType;
}

// The mappings end while the buffer references are still held.
CAppendMeshBuffer::~CAppendMeshBuffer() {
    unmapBuffers();
}

boost::intrusive_ptr<video::IBuffer> CAppendMeshBuffer::makeBuffer(video::IVideoDriver& driver,
                                                                   video::E_BUFFER_TYPE type,
                                                                   video::E_BUFFER_USAGE usage,
                                                                   uint32_t bytes) {
    // Created without data, then bound at once, so that hasGpuObject can tell whether the driver
    // made an object for it. If not, the buffer gets client memory of the same size and is bound
    // again. One buffer falling back is enough to set writesClientMemory_ for the whole object.
    boost::intrusive_ptr<video::IBuffer> buffer = driver.createBuffer(type, usage, bytes, nullptr, true);
    if (!buffer) return nullptr;
    buffer->bind(video::EBBF_DRAW, 0);
    if (buffer->hasGpuObject()) return buffer;
    buffer->resetClientData(bytes, new (std::nothrow) uint8_t[bytes], true, false);
    buffer->bind(video::EBBF_DRAW, 0);
    writesClientMemory_ = true;
    return buffer;
}

// Resets the fill counters only; contents, mappings and layout stay.
void CAppendMeshBuffer::rewind() {
    usedVertexBytes_ = 0;
    usedIndexBytes_ = 0;
}

void CAppendMeshBuffer::addStream(uint8_t recordIndex, uint32_t offset, uint16_t valueType,
                                  uint16_t componentCount) {
    video::CVertexStreams* streams = getVertexStreams().get();
    if (!streams || recordIndex >= streams->getStreamCount()) return;
    video::SVertexStream& record = streams->begin()[recordIndex];
    record.buffer = vertexBuffer_;
    record.offset = offset;
    record.valueType = valueType;
    record.componentCount = componentCount;
    // The stride is unknown until all attributes are added; setVertexSize fills it in. For
    // example, streams at offsets 0 and 12 followed by setVertexSize(16) both step 16 bytes.
    record.stride = 0;
    streams->updateSingleBufferFlag(false);
    // Remembers which records this object changed, so setVertexSize and clearLayout leave the
    // others alone. Entries are added only after the checks above, which lets those methods index
    // the streams without testing again.
    layout_.push_back(recordIndex);
}

void CAppendMeshBuffer::setVertexSize(uint16_t size) {
    for (uint8_t recordIndex : layout_)
        getVertexStreams()->begin()[recordIndex].stride = size;
    vertexSize_ = size;
}

void CAppendMeshBuffer::clearLayout() {
    unmapBuffers();
    rewind();
    for (uint8_t recordIndex : layout_) {
        getVertexStreams()->begin()[recordIndex].buffer.reset();
        getVertexStreams()->updateSingleBufferFlag(false);
    }
    layout_.clear();
}

// Maps both buffers whole and keeps the pointers, so repeated calls map nothing twice. If just one
// mapping succeeds the result is false, but that pointer is kept: a later call retries only the
// other, and unmapBuffers still releases it.
bool CAppendMeshBuffer::mapBuffers() {
    if (!vertexBuffer_ || !indexBuffer_) return false;
    if (!mappedVertices_)
        mappedVertices_ =
            static_cast<uint8_t*>(vertexBuffer_->map(video::EBMA_WRITE, 0, vertexBuffer_->getSize(), 0));
    if (!mappedIndices_)
        mappedIndices_ =
            static_cast<uint8_t*>(indexBuffer_->map(video::EBMA_WRITE, 0, indexBuffer_->getSize(), 0));
    return mappedVertices_ && mappedIndices_;
}

void CAppendMeshBuffer::unmapBuffers() {
    if (mappedVertices_) vertexBuffer_->unmap();
    if (mappedIndices_) indexBuffer_->unmap();
    mappedVertices_ = nullptr;
    mappedIndices_ = nullptr;
}

} // namespace scene
} // namespace lumora
