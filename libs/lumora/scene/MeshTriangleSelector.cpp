/*
 * Collects a mesh's triangles once, at construction, and then answers queries for all of them,
 * those near a box or those hit by a line. Each query begins with startQuery, which sets the query
 * members, then walks the list and hands the matches to appendToOutput until the caller's array is
 * full. As that state lives in the selector, one query must end before the next begins on the same
 * object. Vertices changed after construction are not seen.
 */
#include "lumora/scene/MeshTriangleSelector.h"

#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/TriangleBoxTest.h"
#include "lumora/video/ScopedBufferMapping.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace scene {
namespace {

// Copied as bytes because a stream's offset and stride need not align the value for T.
template <class T> float readComponent(const uint8_t* data) {
    T value;
    std::memcpy(&value, data, sizeof(T));
    return static_cast<float>(value);
}

using ComponentReader = float (*)(const uint8_t*);

// Positions of one vertex stream; integer components become floats as they are (no decoding).
class SPositionReader {
public:
    SPositionReader(const uint8_t* data, const video::SVertexStream& stream, uint32_t vertexCount)
        : data_(data), stream_(stream), vertexCount_(vertexCount) {
        // Indexed by the stream's value type, so the order must follow that enum's values up to
        // EVAVT_FLOAT. A later type, or a component count outside 2 to 4, leaves read_ null and
        // the reader unusable.
        static constexpr ComponentReader kReaders[] = {&readComponent<int8_t>,  &readComponent<uint8_t>,
                                                       &readComponent<int16_t>, &readComponent<uint16_t>,
                                                       &readComponent<int32_t>, &readComponent<uint32_t>,
                                                       &readComponent<float>};
        if (stream.valueType <= video::EVAVT_FLOAT) read_ = kReaders[stream.valueType];
        size_ = video::getVertexValueTypeSize(stream.valueType);
        if (stream.componentCount < 2 || stream.componentCount > 4) read_ = nullptr;
    }

    bool isUsable() const { return data_ && read_; }
    bool contains(uint32_t vertex) const { return vertex < vertexCount_; }

    core::vector3df operator[](uint32_t vertex) const {
        const uint8_t* p = data_ + static_cast<size_t>(vertex) * stream_.stride;
        const float z = stream_.componentCount >= 3 ? read_(p + 2 * size_) : 0.0f;
        return core::vector3df(read_(p), read_(p + size_), z);
    }

    // The vertices that lie wholly inside the mapped bytes, at most the set's vertex count.
    void limitToBytes(uint32_t available) {
        const uint32_t vertexBytes = stream_.componentCount * size_;
        if (available < vertexBytes) {
            vertexCount_ = 0;
            return;
        }
        // With stride 0 every vertex reads the same bytes, which are known to fit, and there is
        // nothing to divide by.
        if (stream_.stride == 0) return;
        // The last vertex needs only its own bytes, not a whole stride: 100 bytes with 12-byte
        // positions and stride 16 give (100 - 12) / 16 + 1 = 6 vertices, the sixth ending at 80 +
        // 12 = 92.
        vertexCount_ = std::min(vertexCount_, (available - vertexBytes) / stream_.stride + 1);
    }

private:
    const uint8_t* data_;
    // Held by reference: the stream, like the mapped bytes behind data_, must outlast the reader.
    const video::SVertexStream& stream_;
    uint32_t vertexCount_;
    ComponentReader read_ = nullptr;
    uint32_t size_ = 0;
};

uint32_t readIndex(const uint8_t* data, uint32_t size, uint32_t i) {
    uint32_t value = 0; // the host is little-endian: the index's bytes are the low bytes of the value
    std::memcpy(&value, data + static_cast<size_t>(i) * size, size);
    return value;
}

} // namespace

CMeshTriangleSelector::CMeshTriangleSelector(const boost::intrusive_ptr<IMesh>& mesh, ISceneNode* node,
                                             bool pretransform)
    : node_(node) {
    if (mesh) {
        const uint32_t bufferCount = mesh->getMeshBufferCount();
        size_t indexTotal = 0;
        for (uint32_t i = 0; i < bufferCount; ++i)
            if (auto buffer = mesh->getMeshBuffer(i)) indexTotal += buffer->getPrimitiveStream().indexCount;
        triangles_.reserve(indexTotal / 3);
        for (uint32_t i = 0; i < bufferCount; ++i)
            if (auto buffer = mesh->getMeshBuffer(i)) appendTriangles(*buffer);
    }
    if (node_ && pretransform) {
        // The corners take the placement the node has now; its later moves do not change the
        // stored triangles.
        const core::matrix4& placement = node_->getAbsoluteTransformation();
        for (core::triangle3df& triangle : triangles_) {
            placement.transformVect(triangle.pointA);
            placement.transformVect(triangle.pointB);
            placement.transformVect(triangle.pointC);
        }
        pretransformed_ = true;
    }
}

void CMeshTriangleSelector::appendTriangles(const CMeshBuffer& meshBuffer) {
    const video::CPrimitiveStream& primitives = meshBuffer.getPrimitiveStream();
    const auto& streams = meshBuffer.getVertexStreams();
    // Only plain triangle lists count; strips and lines add nothing.
    if (primitives.primitiveType != video::EPT_TRIANGLES || !streams) return;
    const video::SVertexStream* positionStream = streams->getStream(video::EVA_POSITION);
    if (!positionStream || !positionStream->buffer) return;

    video::CScopedBufferMapping positionMapping(positionStream->buffer.get(), 0, video::EBMA_READ);
    const uint32_t positionBytes = positionStream->buffer->getSize();
    // The offset is tested before it is subtracted from the size, as the unsigned result would
    // otherwise wrap to a huge byte count.
    if (!positionMapping.data() || positionStream->offset > positionBytes) return;
    SPositionReader positions(positionMapping.data() + positionStream->offset, *positionStream,
                              streams->getVertexCount());
    positions.limitToBytes(positionBytes - positionStream->offset);
    if (!positions.isUsable()) return;

    uint32_t count = primitives.indexCount;
    const uint32_t size = primitives.indexBuffer ? video::getIndexTypeSize(primitives.indexType) : 0;
    // Declared outside the block that uses it so that the mapping lasts while the loop reads
    // through indices.
    video::CScopedBufferMapping indexMapping(size ? primitives.indexBuffer.get() : nullptr, 0,
                                             video::EBMA_READ);
    const uint8_t* indices = nullptr;
    if (size) {
        // Only the indices that lie inside the buffer are read.
        const uint32_t indexBytes = primitives.indexBuffer->getSize();
        if (!indexMapping.data() || primitives.indexOffset > indexBytes) return;
        indices = indexMapping.data() + primitives.indexOffset;
        count = std::min(count, (indexBytes - primitives.indexOffset) / size);
    }
    // Steps by whole triangles: 7 indices give those starting at 0 and 3, and the seventh is
    // dropped. Without an index buffer the vertices are taken in order.
    for (uint32_t i = 0; i + 2 < count; i += 3) {
        const uint32_t a = indices ? readIndex(indices, size, i) : i;
        const uint32_t b = indices ? readIndex(indices, size, i + 1) : i + 1;
        const uint32_t c = indices ? readIndex(indices, size, i + 2) : i + 2;
        if (!positions.contains(a) || !positions.contains(b) || !positions.contains(c)) continue;
        triangles_.emplace_back(positions[a], positions[b], positions[c]);
    }
}

core::matrix4 CMeshTriangleSelector::getNodeInverse() const {
    core::matrix4 inverse;
    if (!node_->getAbsoluteTransformation().getInverse(inverse)) inverse = node_->getAbsoluteTransformation();
    return inverse;
}

void CMeshTriangleSelector::startQuery(core::triangle3df* out, int32_t capacity,
                                       const core::matrix4* transform) {
    queryOutput_ = out;
    queryCapacity_ = capacity;
    queryCount_ = 0;
    queryTransform_ = transform ? *transform : core::IdentityMatrix;
    if (usesNodeAtQueryTime()) queryTransform_ = queryTransform_ * node_->getAbsoluteTransformation();
}

// The result tells whether there is room for more, not whether this triangle was stored: with
// capacity 2 the second call stores its triangle and still gives false, which ends the caller's
// loop. A capacity of 0 or less writes nothing.
bool CMeshTriangleSelector::appendToOutput(const core::triangle3df& triangle) {
    if (queryCount_ >= queryCapacity_) return false;
    core::triangle3df& placed = queryOutput_[queryCount_++];
    placed = triangle;
    queryTransform_.transformVect(placed.pointA);
    queryTransform_.transformVect(placed.pointB);
    queryTransform_.transformVect(placed.pointC);
    return queryCount_ < queryCapacity_;
}

void CMeshTriangleSelector::copyTriangles(core::triangle3df* out, int32_t capacity, int32_t* outCount,
                                          const core::matrix4* transform) {
    startQuery(out, capacity, transform);
    for (const core::triangle3df& triangle : triangles_)
        if (!appendToOutput(triangle)) break;
    *outCount = queryCount_;
}

// The box is moved to the stored triangles once, so that only those that pass the test have to be
// transformed, on their way out.
void CMeshTriangleSelector::collectTrianglesInBox(core::triangle3df* out, int32_t capacity, int32_t* outCount,
                                                  const core::aabbox3df& box,
                                                  const core::matrix4* transform) {
    startQuery(out, capacity, transform);
    queryBox_ = box;
    // Every corner moves, so a rotated node still gets the whole box.
    if (usesNodeAtQueryTime()) getNodeInverse().transformBoundingBox(queryBox_);
    if (queryCapacity_ > 0) {
        for (const core::triangle3df& triangle : triangles_)
            if (!isTriangleBeyondBox(triangle, queryBox_) && !appendToOutput(triangle)) break;
    }
    *outCount = queryCount_;
}

// The plane test treats the line as endless, so the two distance tests keep the hit between the
// ends. On a line from 0 to 10 the limit is 100: a hit at 4 gives 16 and 36 and counts, one at 12
// gives 144 and does not. A hit exactly on an end gives 100 and is left out.
bool CMeshTriangleSelector::hitsQueryLine(const core::triangle3df& triangle) const {
    core::vector3df hit;
    return !isTriangleBeyondBox(triangle, queryBox_) &&
           triangle.getIntersectionOfPlaneWithLine(queryLine_.start, queryDirection_, hit) &&
           triangle.isPointInside(hit) && hit.getDistanceFromSQ(queryLine_.start) < queryLengthSq_ &&
           hit.getDistanceFromSQ(queryLine_.end) < queryLengthSq_;
}

void CMeshTriangleSelector::collectTrianglesOnLine(core::triangle3df* out, int32_t capacity,
                                                   int32_t* outCount, const core::line3df& line,
                                                   const core::matrix4* transform) {
    startQuery(out, capacity, transform);
    queryLine_ = line;
    if (usesNodeAtQueryTime()) {
        const core::matrix4 inverse = getNodeInverse();
        inverse.transformVect(queryLine_.start);
        inverse.transformVect(queryLine_.end);
    }
    // Measured after the ends have moved, because a scaling node changes the length and
    // hitsQueryLine compares distances among the moved points.
    queryLengthSq_ = queryLine_.getLengthSQ();
    queryDirection_ = queryLine_.getVector();
    const float length = queryLine_.getLength();
    // A line of no length keeps its zero direction instead of being divided by zero; its squared
    // length of 0 then lets no hit through.
    if (length != 0.0f) queryDirection_ /= length;
    queryBox_.reset(queryLine_.start);
    queryBox_.addInternalPoint(queryLine_.end);
    if (queryCapacity_ > 0) {
        for (const core::triangle3df& triangle : triangles_)
            if (hitsQueryLine(triangle) && !appendToOutput(triangle)) break;
    }
    *outCount = queryCount_;
}

} // namespace scene
} // namespace lumora
