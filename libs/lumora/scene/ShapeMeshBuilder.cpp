/*
 * Builds cube and sphere meshes in two stages: a shared builder allocates a zero-filled index
 * buffer and one interleaved vertex buffer, then the shape code fills both through mappings.
 * SShapeWriter keeps the vertex streams mapped for its lifetime and skips attributes the mesh
 * lacks, so the shape code needs no branches for them. Each shape ends the writer's scope before
 * the buffer is wrapped in a mesh and its bounding box computed. Indices are 16 bits wide, which
 * is why the sphere cuts its segment counts.
 */
#include "lumora/scene/ShapeMeshBuilder.h"

#include "lumora/math/MathUtil.h"
#include "lumora/video/ScopedBufferMapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace lumora {
namespace scene {
namespace {

struct SCubeCorner {
    float position[3];
    float normal[3];
    float texCoord[2];
};

constexpr float kFaceTexCoords[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};

// Six faces of four corners: face normal, then the corner positions.
constexpr float kCubeFaces[6][5][3] = {
    {{0, 0, -1}, {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}},
    {{1, 0, 0}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}},
    {{0, 0, 1}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}},
    {{-1, 0, 0}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}},
    {{0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}},
    {{0, -1, 0}, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}},
};

// Works out to 16382. With x at this limit the cut in buildSphereMesh still leaves 32767 / 16383 =
// 2 rings.
constexpr uint32_t kMaxSegments = 32767 / 2 - 1;

constexpr video::SColor kCubeColor(255, 255, 255, 255);
constexpr video::SColor kSphereColor(255, 255, 255, 0x64);

// Remaps one output pair. A mapping it still holds is released before the reset, since the stream
// pointer is needed to find the buffer. If the stream, its buffer or the mapping is absent, the
// pair stays empty.
void mapStream(const CMeshBuffer& buffer, const video::SVertexStream* stream, SMappedStream* pair,
               video::E_BUFFER_MAP_ACCESS access) {
    if (!pair) return;
    if (pair->data) pair->stream->buffer->unmap();
    *pair = SMappedStream();
    if (!stream || !stream->buffer) return;
    auto* data = static_cast<uint8_t*>(stream->buffer->map(access, 0, stream->buffer->getSize(), 0));
    if (!data) return;
    pair->stream = stream;
    // Adding the attribute's offset here lets vertex i be found at data + i * stride. With a
    // stride of 32 and an offset of 12, vertex 2 lies 76 bytes into the buffer.
    pair->data = data + stream->offset;
}

void unmapStream(SMappedStream& pair) {
    if (pair.data) pair.stream->buffer->unmap();
    pair = SMappedStream();
}

// The four streams of a shape, mapped for writing until the writer goes.
class SShapeWriter {
public:
    explicit SShapeWriter(const CMeshBuffer& buffer) {
        lockShapeStreams(buffer, &position_, &texCoord_, &normal_, &color_, video::EBMA_WRITE);
    }
    // The streams share one vertex buffer, yet each was mapped on its own, so each mapped pair
    // gets its own unmap.
    ~SShapeWriter() {
        for (SMappedStream* pair : {&position_, &texCoord_, &normal_, &color_})
            unmapStream(*pair);
    }
    SShapeWriter(const SShapeWriter&) = delete;
    SShapeWriter& operator=(const SShapeWriter&) = delete;

    void write(uint32_t vertex, const core::vector3df& position, const core::vector3df& normal, float u,
               float v, const video::SColor& color) {
        put(position_, vertex, &position.X, 3 * sizeof(float));
        put(normal_, vertex, &normal.X, 3 * sizeof(float));
        const float texCoord[2] = {u, v};
        put(texCoord_, vertex, texCoord, sizeof(texCoord));
        put(color_, vertex, &color, sizeof(color));
    }
    void setU(uint32_t vertex, float u) { put(texCoord_, vertex, &u, sizeof(u)); }
    // Copies a whole vertex of the interleaved buffer.
    void copyVertex(uint32_t from, uint32_t to) {
        // Starts at the position's address, so the position must come first in the vertex record.
        // Unlike put, this has no null test: callers check isMapped first.
        const uint32_t stride = position_.stream->stride;
        std::memmove(position_.data + static_cast<size_t>(to) * stride,
                     position_.data + static_cast<size_t>(from) * stride, stride);
    }
    bool isMapped() const { return position_.data != nullptr; }

private:
    static void put(SMappedStream& pair, uint32_t vertex, const void* value, size_t size) {
        if (pair.data)
            std::memcpy(pair.data + static_cast<size_t>(vertex) * pair.stream->stride, value, size);
    }

    SMappedStream position_;
    SMappedStream texCoord_;
    SMappedStream normal_;
    SMappedStream color_;
};

void writeIndices(const CMeshBuffer& buffer, const std::vector<uint16_t>& indices) {
    video::IBuffer* indexBuffer = buffer.getPrimitiveStream().indexBuffer.get();
    video::CScopedBufferMapping mapping(indexBuffer, 0, video::EBMA_WRITE);
    if (!mapping.data()) return;
    const size_t bytes = std::min<size_t>(indices.size() * sizeof(uint16_t), indexBuffer->getSize());
    std::memcpy(mapping.data(), indices.data(), bytes);
}

boost::intrusive_ptr<CMesh> wrapInMesh(const boost::intrusive_ptr<CMeshBuffer>& buffer) {
    boost::intrusive_ptr<CMesh> mesh(new CMesh());
    mesh->addMeshBuffer(buffer, nullptr, nullptr);
    mesh->recalculateBoundingBox();
    return mesh;
}

// Expects y rings of x + 1 vertices, the last of each doubling its first, then the two poles.
// Bands and caps add up to 2 * x * y triangles. For x = 4 and y = 3 a ring has 5 vertices, the
// last ring starts at 10, the poles are 15 and 16, and 24 triangles make 72 indices.
std::vector<uint16_t> makeSphereIndices(uint32_t x, uint32_t y) {
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(x) * y * 6);
    auto triangle = [&indices](uint32_t a, uint32_t b, uint32_t c) {
        indices.insert(indices.end(),
                       {static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
    };
    const uint32_t ring = x + 1;
    const uint32_t firstPole = y * ring;
    const uint32_t secondPole = firstPole + 1;
    const uint32_t lastRing = (y - 1) * ring;
    for (uint32_t r = 0; r + 1 < y; ++r) {
        for (uint32_t j = 0; j < x; ++j) {
            const uint32_t d = r * ring + j;
            // Splits the quad between two rings so that the cross product of successive edges
            // points outward; the caps below keep the same winding. With x = 4 the first quad
            // gives 5, 0, 1 and 5, 1, 6.
            triangle(d + ring, d, d + 1);
            triangle(d + ring, d + 1, d + ring + 1);
        }
    }
    for (uint32_t j = 0; j < x; ++j) {
        triangle(firstPole, j + 1, j);
        if (j + 1 < x)
            triangle(lastRing + j, lastRing + j + 1, secondPole);
        else
            triangle(lastRing + x - 1, lastRing, secondPole);
    }
    return indices;
}

// Writes vertices in the order makeSphereIndices counts on: rings from the +y end downwards, each
// closed by a seam vertex, then the +y pole and the -y pole. The polar angle advances before a
// ring is written, so the first ring lies one step below the pole.
void writeSphereVertices(SShapeWriter& writer, float radius, uint32_t x, uint32_t y) {
    const float stepY = static_cast<float>(core::PI64 / y);
    const float stepX = static_cast<float>(2.0 * core::PI64 / x);
    // Filled on the first ring and reused by the others, so a column has the same u from top to
    // bottom.
    std::vector<float> columnU(x, 0.0f);
    double polar = 0.0;
    uint32_t vertex = 0;
    for (uint32_t r = 0; r < y; ++r) {
        polar += stepY;
        const double sinPolar = std::sin(polar);
        double azimuth = 0.0;
        for (uint32_t j = 0; j < x; ++j, ++vertex, azimuth += stepX) {
            const core::vector3df position(static_cast<float>(radius * std::cos(azimuth) * sinPolar),
                                           static_cast<float>(radius * std::cos(polar)),
                                           static_cast<float>(radius * std::sin(azimuth) * sinPolar));
            core::vector3df normal = position;
            normal.normalize();
            if (r == 0) {
                float u = 0.5f;
                if (normal.Y != -1.0f && normal.Y != 1.0f) {
                    // Recovers the column's share of the full turn from its x coordinate. Rounding
                    // can push the quotient just past 1, where acos would give NaN, hence the
                    // clamp. acos covers only half a turn, so columns with negative z are
                    // mirrored: at 270 degrees it gives 0.25, which becomes 0.75.
                    const double across = core::clamp(normal.X / sinPolar, -1.0, 1.0);
                    u = static_cast<float>(std::acos(across) / (2.0 * core::PI64));
                }
                columnU[j] = normal.Z < 0.0f ? 1.0f - u : u;
            }
            writer.write(vertex, position, normal, columnU[j], static_cast<float>(polar / core::PI64),
                         kSphereColor);
        }
        // The seam vertex repeats the ring's first vertex but with u = 1. Sharing the first vertex
        // instead would run the texture of the last segment backwards, from (x - 1) / x to 0.
        writer.copyVertex(vertex - x, vertex);
        writer.setU(vertex, 1.0f);
        ++vertex;
    }
    writer.write(vertex, core::vector3df(0, radius, 0), core::vector3df(0, 1, 0), 0.5f, 0.0f, kSphereColor);
    writer.write(vertex + 1, core::vector3df(0, -radius, 0), core::vector3df(0, -1, 0), 0.5f, 1.0f,
                 kSphereColor);
}

} // namespace

boost::intrusive_ptr<CMeshBuffer> buildShapeMeshBuffer(uint32_t attributeMask, video::IVideoDriver& driver,
                                                       uint32_t vertexCount, uint32_t indexCount,
                                                       uint32_t usage) {
    const uint32_t indexBytes = indexCount * 2;
    video::CPrimitiveStream primitives;
    primitives.indexBuffer =
        driver.createBuffer(video::EBT_INDEX, usage, indexBytes, new uint8_t[indexBytes](), true);
    primitives.indexCount = indexCount;
    primitives.endVertex = vertexCount;
    primitives.indexType = video::EIT_16BIT;
    primitives.primitiveType = video::EPT_TRIANGLES;
    boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::create(attributeMask);
    boost::intrusive_ptr<CMeshBuffer> buffer(new CMeshBuffer(streams, primitives));

    // Created empty because the vertex size is known only once setStreams has laid out the mask's
    // attributes. The storage then follows from it: 24 vertices of 36 bytes would take 864 bytes.
    // Without a vertex buffer the mesh buffer is returned with its streams unfilled.
    boost::intrusive_ptr<video::IBuffer> vertices =
        driver.createBuffer(video::EBT_VERTEX, usage, 0, nullptr, true);
    if (!vertices) return buffer;
    const uint32_t vertexSize = streams->setStreams(vertices, 0xFFFFFFFFu, false, false);
    streams->setVertexCount(vertexCount);
    const uint32_t vertexBytes = vertexSize * vertexCount;
    vertices->resetClientData(vertexBytes, new uint8_t[vertexBytes](), true, false);
    return buffer;
}

void lockShapeStreams(const CMeshBuffer& buffer, SMappedStream* position, SMappedStream* texCoord0,
                      SMappedStream* normal, SMappedStream* color0, video::E_BUFFER_MAP_ACCESS access) {
    const video::CVertexStreams& streams = *buffer.getVertexStreams();
    mapStream(buffer, streams.begin(), position, access);
    mapStream(buffer, streams.getStream(video::EVA_TEXCOORD0), texCoord0, access);
    mapStream(buffer, streams.getStream(video::EVA_NORMAL), normal, access);
    mapStream(buffer, streams.getStream(video::EVA_COLOR0), color0, access);
}

boost::intrusive_ptr<CMesh> buildCubeMesh(uint32_t attributeMask, video::IVideoDriver& driver, float size,
                                          uint32_t usage) {
    // A corner belongs to three faces with different normals, so the 8 corners become 6 * 4 = 24
    // vertices; 6 faces of two triangles need 36 indices.
    boost::intrusive_ptr<CMeshBuffer> buffer = buildShapeMeshBuffer(attributeMask, driver, 24, 36, usage);
    std::vector<uint16_t> indices;
    // Face 1 yields 4, 5, 6 and 4, 6, 7. With the corner order of kCubeFaces, the cross product of
    // successive edges points along the face normal.
    for (uint16_t f = 0; f < 24; f += 4)
        indices.insert(indices.end(),
                       {f, uint16_t(f + 1), uint16_t(f + 2), f, uint16_t(f + 2), uint16_t(f + 3)});
    writeIndices(*buffer, indices);
    {
        SShapeWriter writer(*buffer);
        for (uint32_t face = 0; face < 6; ++face) {
            const core::vector3df normal(kCubeFaces[face][0][0], kCubeFaces[face][0][1],
                                         kCubeFaces[face][0][2]);
            for (uint32_t corner = 0; corner < 4; ++corner) {
                const float* p = kCubeFaces[face][corner + 1];
                writer.write(face * 4 + corner, core::vector3df(p[0], p[1], p[2]) * size, normal,
                             kFaceTexCoords[corner][0], kFaceTexCoords[corner][1], kCubeColor);
            }
        }
    }
    return wrapInMesh(buffer);
}

boost::intrusive_ptr<CMesh> buildSphereMesh(uint32_t attributeMask, video::IVideoDriver& driver, float radius,
                                            uint32_t horizontalSegments, uint32_t verticalSegments,
                                            uint32_t usage) {
    // Counts above kMaxSegments would let the cut below reach 0 (or wrap around).
    uint32_t x = core::clamp(horizontalSegments, 2u, kMaxSegments);
    uint32_t y = core::clamp(verticalSegments, 2u, kMaxSegments);
    // Below this limit, x >= 2 keeps the vertex count y * (x + 1) + 2 at 49152 or less. Otherwise
    // the larger count shrinks, y on a tie: 200 by 200 becomes y = 32767 / 201 = 163, giving 163 *
    // 201 + 2 = 32765 vertices.
    if (x * y >= 32768) {
        if (x <= y)
            y = 32767 / (x + 1);
        else
            x = 32767 / y - 1;
    }
    boost::intrusive_ptr<CMeshBuffer> buffer =
        buildShapeMeshBuffer(attributeMask, driver, y * (x + 1) + 2, x * y * 6, usage);
    writeIndices(*buffer, makeSphereIndices(x, y));
    {
        SShapeWriter writer(*buffer);
        if (writer.isMapped()) writeSphereVertices(writer, radius, x, y);
    }
    return wrapInMesh(buffer);
}

} // namespace scene
} // namespace lumora
