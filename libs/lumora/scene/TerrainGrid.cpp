/*
 * Builds terrain vertices from a square height image and keeps them twice: source vertices in
 * plain grid units, and render vertices with scale, position and rotation already applied. Loading
 * allocates both buffers, fills and smooths the source, derives normals, copies the result across
 * and cuts the grid into patches with bounding boxes. A later move, turn or rescale starts again
 * from the source vertices, so the stored heights stay untouched. The passes share one layout, in
 * which grid point (x, z) is vertex x * gridSize_ + z. Patch boxes are measured on the render
 * vertices and must be refreshed when those move.
 */
#include "lumora/core/Printer.h"
#include "lumora/core/Timer.h"
#include "lumora/scene/TerrainSceneNode.h"
#include "lumora/scene/VertexAttributeCursor.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/ScopedBufferMapping.h"

#include <cstdio>
#include <cstring>

namespace lumora {
namespace scene {
namespace {

// With this mask one buffer serves the whole vertex. The code below relies on that when it takes
// the position stream's buffer and stride for the other attributes too.
constexpr uint32_t kTerrainAllAttributes = 0xFFFFFFFF;
// The widest height image taken: a grid of this side already holds a million vertices.
constexpr uint32_t kLargestGridSide = 1025;
// Level l steps over 2^l vertices: more levels than this would shift a 32-bit step out of range.
constexpr int32_t kMostLevels = 31;

// Null until prepareVertexBuffers() has given the buffer its streams, which is how a first load is
// told from a later one.
video::IBuffer* vertexBufferOf(const CMeshBuffer& buffer) {
    const video::SVertexStream* position = buffer.getVertexStreams()->getStream(video::EVA_POSITION);
    return position ? position->buffer.get() : nullptr;
}

// Gives the buffer a new client array of the size, which the buffer owns. An empty buffer takes no
// array: it would drop it without freeing it.
void resetData(video::IBuffer& buffer, uint32_t size) {
    // The new array is uninitialised and replaces the old contents, so the caller has to write the
    // vertices or indices again.
    buffer.resetClientData(size, size > 0 ? new uint8_t[size] : nullptr, true, false);
}

// The face normal of the triangle, turned upwards and of unit length unless it has none.
core::vector3df upwardNormal(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c) {
    // The sign depends on the winding, so a negative Y is flipped. The points (0,0,0), (0,0,1),
    // (1,0,1) give (0,1,0), which stays; with the last two swapped they give (0,-1,0), which is
    // turned round.
    core::vector3df normal = (b - a).crossProduct(c - a);
    if (normal.Y < 0.0f) normal = normal * -1.0f;
    return normal.normalize();
}

} // namespace

// Returns false without a file, a driver or a usable square image. The steps build on each other:
// smoothing needs the heights, normals need the smoothed heights, and the render copy takes over
// both before the patches are measured on it.
bool CTerrainSceneNode::loadHeightImage(io::IReadFile* file, video::SColor vertexColor,
                                        int32_t smoothingPasses, video::IVideoDriver* driver) {
    if (!file) return false;
    const uint64_t start = os::Timer::getTimeMs();
    boost::intrusive_ptr<video::CImage> image =
        driver ? driver->getTextureManager().createImageFromFile(file) : nullptr;
    if (!image || image->getSize().Width == 0) {
        os::Printer::log("Unable to load heightmap.", 1);
        return false;
    }
    const uint32_t width = image->getSize().Width;
    if (image->getSize().Height != width || width > kLargestGridSide) {
        os::Printer::logWithHint("Heightmap is not square or wider than the largest grid",
                                 file->getFileName(), ELL_ERROR);
        return false;
    }
    // No member has changed up to here, so a rejected image leaves the terrain loaded before as it
    // was.
    heightmapName_ = file->getFileName();
    gridSize_ = static_cast<int32_t>(width);
    limitLodToPatchSize();
    if (!prepareVertexBuffers(*driver)) return false;
    prepareIndexBuffer(*driver);
    fillSourceVertices(*image, vertexColor);
    image.reset();
    smoothHeights(smoothingPasses);
    computeNormals();
    copyToRenderBuffer();
    computeLodThresholds();
    createPatchGrid();
    // The vertices are scaled and moved but not yet turned at this point, so centre_ becomes the
    // centre of the unrotated terrain.
    updatePatchBounds();
    pivot_ = centre_;
    // Setting the stored rotation again runs applyTransform(), which turns the vertices about
    // pivot_ and measures the patches anew. It also forces a fresh choice of detail levels.
    setRotation(rotation_);
    // Needs patchesPerSide_ from createPatchGrid() to size the index array.
    allocateIndices();
    char message[256];
    std::snprintf(message, sizeof(message), "Generated terrain data (%dx%d) in %.4f seconds", gridSize_,
                  gridSize_,
                  static_cast<double>(static_cast<float>(os::Timer::getTimeMs() - start) / 1000.0f));
    os::Printer::log(message, 1);
    return true;
}

void CTerrainSceneNode::limitLodToPatchSize() {
    struct SLimit {
        int32_t patchSize;
        int32_t levels;
    };
    // Levels run from 0 to maxLod_ - 1. A patch of 17 vertices has 16 quads a side and at most 4
    // levels, so its coarsest step is 8 vertices and leaves 2 by 2 quads. A patch size outside
    // this table meets only the general limit below.
    static const SLimit limits[] = {{9, 3}, {17, 4}, {33, 5}, {65, 6}, {129, 7}};
    for (const SLimit& limit : limits)
        if (patchSize_ == limit.patchSize && maxLod_ > limit.levels) maxLod_ = limit.levels;
    if (maxLod_ > kMostLevels) maxLod_ = kMostLevels;
}

bool CTerrainSceneNode::prepareVertexBuffers(video::IVideoDriver& driver) {
    CMeshBuffer& source = *sourceMesh_->getMeshBuffer(0);
    // Only a first load creates buffers; a later one keeps them and replaces their arrays below.
    if (!vertexBufferOf(source)) {
        for (CMeshBuffer* buffer : {&source, renderBuffer_.get()}) {
            boost::intrusive_ptr<video::IBuffer> vertices =
                driver.createBuffer(video::EBT_VERTEX, video::EBU_NONE, 0, nullptr, true);
            if (!vertices) return false;
            buffer->getVertexStreams()->setStreams(vertices, kTerrainAllAttributes, false, false);
        }
    }
    const uint32_t vertexCount = static_cast<uint32_t>(gridSize_) * gridSize_;
    const uint32_t vertexSize = source.getVertexStreams()->getStream(video::EVA_POSITION)->stride;
    for (CMeshBuffer* buffer : {&source, renderBuffer_.get()}) {
        resetData(*vertexBufferOf(*buffer), vertexCount * vertexSize);
        buffer->getVertexStreams()->setVertexCount(vertexCount);
    }
    return true;
}

void CTerrainSceneNode::prepareIndexBuffer(video::IVideoDriver& driver) {
    video::CPrimitiveStream& primitives = renderBuffer_->getPrimitiveStream();
    // A later load keeps its index buffer. The 16-bit type set below is provisional, since
    // allocateIndices() picks the final one from the vertex count.
    if (primitives.indexBuffer) return;
    primitives = video::CPrimitiveStream();
    primitives.indexBuffer = driver.createBuffer(video::EBT_INDEX, video::EBU_NONE, 0, nullptr, true);
    primitives.indexType = video::EIT_16BIT;
    primitives.primitiveType = video::EPT_TRIANGLES;
}

void CTerrainSceneNode::fillSourceVertices(const video::CImage& image, video::SColor vertexColor) {
    CMeshBuffer& source = *sourceMesh_->getMeshBuffer(0);
    const video::CVertexStreams& streams = *source.getVertexStreams();
    video::CScopedBufferMapping mapping(vertexBufferOf(source), 0, video::EBMA_WRITE);
    const CVertexAttributeCursor positions(mapping.data(), streams, video::EVA_POSITION);
    const CVertexAttributeCursor texCoords0(mapping.data(), streams, video::EVA_TEXCOORD0);
    const CVertexAttributeCursor texCoords1(mapping.data(), streams, video::EVA_TEXCOORD0 + 1);
    const CVertexAttributeCursor normals(mapping.data(), streams, video::EVA_NORMAL);
    const CVertexAttributeCursor colors(mapping.data(), streams, video::EVA_COLOR0);
    if (!positions) return;
    // A one-vertex grid has no extent to spread texture coordinates over.
    const float last = gridSize_ > 1 ? static_cast<float>(gridSize_ - 1) : 1.0f;
    uint32_t vertex = 0;
    // With x in the outer loop the running counter equals x * gridSize_ + z, the index that the
    // other passes compute.
    for (int32_t x = 0; x < gridSize_; ++x) {
        for (int32_t z = 0; z < gridSize_; ++z, ++vertex) {
            // Rows run against the image's columns, matching the texture coordinates.
            const video::SColor pixel =
                image.getPixel(static_cast<uint32_t>(gridSize_ - 1 - x), static_cast<uint32_t>(z));
            // The weights add up to 1, so a grey pixel of 100 becomes a height of 100, before
            // scale_ is applied.
            const float height = static_cast<float>(0.3 * pixel.r + 0.59 * pixel.g + 0.11 * pixel.b);
            positions.setVector3(vertex,
                                 core::vector3df(static_cast<float>(x), height, static_cast<float>(z)));
            // On a side of 257, x = 0 reads image column 256 and gets u = 1, while x = 256 reads
            // column 0 and gets u = 0.
            const float u = 1.0f - static_cast<float>(x) / last;
            const float v = static_cast<float>(z) / last;
            if (texCoords0) texCoords0.setVector2(vertex, u, v);
            if (texCoords1) texCoords1.setVector2(vertex, u, v);
            if (normals) normals.setVector3(vertex, core::vector3df(0.0f, 1.0f, 0.0f));
            if (colors) colors.setColor(vertex, vertexColor);
        }
    }
}

// Replaces each inner height by the mean of its four neighbours: 10, 20, 30 and 40 give 25,
// whatever the vertex's own height was. Border vertices keep their heights, and zero passes or a
// side below 3 change nothing.
void CTerrainSceneNode::smoothHeights(int32_t passes) {
    CMeshBuffer& source = *sourceMesh_->getMeshBuffer(0);
    video::CScopedBufferMapping mapping(vertexBufferOf(source), 0, video::EBMA_READ_WRITE);
    const CVertexAttributeCursor positions(mapping.data(), *source.getVertexStreams(), video::EVA_POSITION);
    if (!positions) return;
    const auto height = [&](int32_t x, int32_t z) {
        return positions.getVector3(static_cast<uint32_t>(x * gridSize_ + z)).Y;
    };
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (int32_t x = 1; x < gridSize_ - 1; ++x) {
            for (int32_t z = 1; z < gridSize_ - 1; ++z) {
                const uint32_t vertex = static_cast<uint32_t>(x * gridSize_ + z);
                core::vector3df position = positions.getVector3(vertex);
                // Works in place, so the neighbours at z - 1 and x - 1 already hold this pass's
                // heights if they are inner vertices. The result therefore depends on the loop
                // order.
                position.Y =
                    0.25f * (height(x, z - 1) + height(x, z + 1) + height(x - 1, z) + height(x + 1, z));
                positions.setVector3(vertex, position);
            }
        }
    }
}

// Gives each vertex the normalised sum of the face normals of the cells around it: four cells
// inside the grid, two on an edge, one at a corner. Faces count equally whatever their area,
// because upwardNormal() returns unit vectors.
void CTerrainSceneNode::computeNormals() {
    CMeshBuffer& source = *sourceMesh_->getMeshBuffer(0);
    const video::CVertexStreams& streams = *source.getVertexStreams();
    video::CScopedBufferMapping mapping(vertexBufferOf(source), 0, video::EBMA_READ_WRITE);
    const CVertexAttributeCursor positions(mapping.data(), streams, video::EVA_POSITION);
    const CVertexAttributeCursor normals(mapping.data(), streams, video::EVA_NORMAL);
    if (!positions || !normals) return;
    const auto at = [&](int32_t x, int32_t z) {
        return positions.getVector3(static_cast<uint32_t>(x * gridSize_ + z));
    };
    // The two triangles of the cell whose lower corner is (i, j), split along its diagonal.
    const auto cellNormals = [&](int32_t i, int32_t j) {
        // The diagonal runs from a to d, the same one that buildIndicesOfType() draws, so at the
        // finest level the shading fits the drawn triangles.
        const core::vector3df a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
        return upwardNormal(a, c, d) + upwardNormal(a, d, b);
    };
    for (int32_t x = 0; x < gridSize_; ++x) {
        for (int32_t z = 0; z < gridSize_; ++z) {
            core::vector3df sum(0.0f, 0.0f, 0.0f);
            bool touchesCell = false;
            for (int32_t i = x - 1; i <= x; ++i) {
                for (int32_t j = z - 1; j <= z; ++j) {
                    // Cells are numbered 0 to gridSize_ - 2, one fewer than the vertices of a
                    // side. Vertex (0, 0) thus keeps only cell (0, 0) of its four candidates.
                    if (i < 0 || j < 0 || i >= gridSize_ - 1 || j >= gridSize_ - 1) continue;
                    sum += cellNormals(i, j);
                    touchesCell = true;
                }
            }
            // A grid of one vertex has no cell, so its normal points straight up.
            normals.setVector3(static_cast<uint32_t>(x * gridSize_ + z),
                               touchesCell ? sum.normalize() : core::vector3df(0.0f, 1.0f, 0.0f));
        }
    }
}

void CTerrainSceneNode::copyToRenderBuffer() {
    CMeshBuffer& source = *sourceMesh_->getMeshBuffer(0);
    video::IBuffer* sourceVertices = vertexBufferOf(source);
    video::IBuffer* renderVertices = vertexBufferOf(*renderBuffer_);
    video::CScopedBufferMapping from(sourceVertices, 0, video::EBMA_READ);
    video::CScopedBufferMapping to(renderVertices, 0, video::EBMA_WRITE);
    if (!from.data() || !to.data()) return;
    // Both buffers were created with the same attribute mask and sized alike, so the bytes can be
    // copied whole. This resets the render texture coordinates to the unscaled ones, so
    // setTextureScales() has to come after a load.
    std::memcpy(to.data(), from.data(), renderVertices->getSize());
    const CVertexAttributeCursor sourcePositions(from.data(), *source.getVertexStreams(),
                                                 video::EVA_POSITION);
    const CVertexAttributeCursor positions(to.data(), *renderBuffer_->getVertexStreams(),
                                           video::EVA_POSITION);
    const uint32_t vertexCount = static_cast<uint32_t>(gridSize_) * gridSize_;
    // Applies scale and position only; the rotation follows through setRotation() at the end of
    // the load.
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
        positions.setVector3(vertex, position_ + scale_ * sourcePositions.getVector3(vertex));
}

void CTerrainSceneNode::allocateIndices() {
    const uint32_t vertexCount = static_cast<uint32_t>(gridSize_) * gridSize_;
    // Room for the finest case, with each patch at level 0 and 6 indices a quad. A side of 257
    // with patches of 17 has 16 by 16 patches of 16 by 16 quads, which makes 393,216 indices.
    const uint32_t maxIndices =
        static_cast<uint32_t>(patchesPerSide_ * patchesPerSide_ * patchQuads_ * patchQuads_ * 6);
    video::CPrimitiveStream& primitives = renderBuffer_->getPrimitiveStream();
    // A side of 255 has 65,025 vertices and fits 16 bits; a side of 256 has 65,536 and takes 32.
    primitives.indexType = vertexCount <= 65534 ? video::EIT_16BIT : video::EIT_32BIT;
    if (primitives.indexBuffer)
        resetData(*primitives.indexBuffer, maxIndices * (primitives.indexType == video::EIT_16BIT ? 2 : 4));
    primitives.firstVertex = 0;
    primitives.endVertex = vertexCount;
}

void CTerrainSceneNode::applyTransform() {
    CMeshBuffer& source = *sourceMesh_->getMeshBuffer(0);
    // Before the first load there is nothing to transform, so the setters then just store their
    // values, and loading applies them.
    if (!vertexBufferOf(source) || gridSize_ == 0) return;
    {
        // This block ends both mappings before updatePatchBounds() maps the render buffer again
        // for reading.
        video::CScopedBufferMapping from(vertexBufferOf(source), 0, video::EBMA_READ);
        video::CScopedBufferMapping to(vertexBufferOf(*renderBuffer_), 0, video::EBMA_WRITE);
        const CVertexAttributeCursor sourcePositions(from.data(), *source.getVertexStreams(),
                                                     video::EVA_POSITION);
        const CVertexAttributeCursor positions(to.data(), *renderBuffer_->getVertexStreams(),
                                               video::EVA_POSITION);
        if (!sourcePositions || !positions) return;
        const float x = rotation_.X, y = rotation_.Y, z = rotation_.Z, w = rotation_.W;
        // Rows of the rotation matrix, correct only for a quaternion of unit length, as nothing
        // here normalises it. With Y = W = 0.7071 and the rest 0 the rows are (0,0,-1), (0,1,0)
        // and (1,0,0), so an offset along +X ends up along +Z.
        const core::vector3df row0(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w));
        const core::vector3df row1(2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w));
        const core::vector3df row2(2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y));
        const uint32_t vertexCount = static_cast<uint32_t>(gridSize_) * gridSize_;
        for (uint32_t vertex = 0; vertex < vertexCount; ++vertex) {
            // Scale and position come first, then the offset from the pivot is turned and the
            // pivot added back. Only positions are rewritten; the other attributes stay as they
            // are.
            const core::vector3df p = position_ + scale_ * sourcePositions.getVector3(vertex) - pivot_;
            positions.setVector3(
                vertex, pivot_ + core::vector3df(row0.dotProduct(p), row1.dotProduct(p), row2.dotProduct(p)));
        }
    }
    // The thresholds depend on scale_ and the boxes on the new positions, so both go stale with a
    // transform.
    computeLodThresholds();
    updatePatchBounds();
}

void CTerrainSceneNode::setTextureScales(float scale1, float scale2) {
    const video::CVertexStreams& streams = *renderBuffer_->getVertexStreams();
    // A vertex that has only a position has no coordinates to scale, and the scales are then not
    // stored either.
    if ((streams.getAttributeMask() & ~(1u << video::EVA_POSITION)) == 0) return;
    textureScale1_ = scale1;
    textureScale2_ = scale2;
    video::CScopedBufferMapping mapping(vertexBufferOf(*renderBuffer_), 0, video::EBMA_WRITE);
    const CVertexAttributeCursor texCoords0(mapping.data(), streams, video::EVA_TEXCOORD0);
    const CVertexAttributeCursor texCoords1(mapping.data(), streams, video::EVA_TEXCOORD0 + 1);
    const float last = gridSize_ > 1 ? static_cast<float>(gridSize_ - 1) : 1.0f;
    // A second scale of 0 means the first one is used for both sets.
    const float second = scale2 == 0.0f ? scale1 : scale2;
    uint32_t vertex = 0;
    for (int32_t x = 0; x < gridSize_; ++x) {
        for (int32_t z = 0; z < gridSize_; ++z, ++vertex) {
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            // With a scale of 4, u runs from 1 down to -3 and v from 0 to 4 across the grid. Just
            // the render buffer is written.
            if (texCoords0) texCoords0.setVector2(vertex, 1.0f - fx * scale1 / last, fz * scale1 / last);
            if (texCoords1) texCoords1.setVector2(vertex, 1.0f - fx * second / last, fz * second / last);
        }
    }
}

void CTerrainSceneNode::createPatchGrid() {
    // Neighbouring patches share their border vertices, so a side of 257 with 16 quads a patch
    // gives 256 / 16 = 16 patches. The division rounds down, and vertices beyond the last whole
    // patch belong to none.
    patchesPerSide_ = patchQuads_ > 0 ? (gridSize_ - 1) / patchQuads_ : 0;
    // Replaces the patches, which voids the neighbour pointers into the old array;
    // updatePatchBounds() has to run next to set them again.
    patches_.assign(static_cast<size_t>(patchesPerSide_) * patchesPerSide_, STerrainPatch());
}

void CTerrainSceneNode::updatePatchBounds() {
    video::CScopedBufferMapping mapping(vertexBufferOf(*renderBuffer_), 0, video::EBMA_READ);
    const CVertexAttributeCursor positions(mapping.data(), *renderBuffer_->getVertexStreams(),
                                           video::EVA_POSITION);
    if (!positions) return;
    // Starts inside out, so that the first patch box added sets all the edges.
    box_ = core::aabbox3df(999999.9f, 999999.9f, 999999.9f, -999999.9f, -999999.9f, -999999.9f);
    for (int32_t r = 0; r < patchesPerSide_; ++r) {
        for (int32_t c = 0; c < patchesPerSide_; ++c) {
            STerrainPatch& patch = patches_[static_cast<size_t>(r) * patchesPerSide_ + c];
            // Discards the chosen level, so callers must have the levels selected again before
            // drawing; the setters do this through forceLodUpdate_.
            patch.lod = 0;
            patch.box = core::aabbox3df(1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f);
            // The upper bounds are inclusive because the border vertices belong to both patches
            // that meet there.
            for (int32_t x = r * patchQuads_; x <= (r + 1) * patchQuads_; ++x)
                for (int32_t z = c * patchQuads_; z <= (c + 1) * patchQuads_; ++z)
                    patch.box.addInternalPoint(
                        positions.getVector3(static_cast<uint32_t>(x * gridSize_ + z)));
            patch.centre = (patch.box.MinEdge + patch.box.MaxEdge) * 0.5f;
            const auto neighbour = [this](int32_t row, int32_t column) {
                const bool inside =
                    row >= 0 && column >= 0 && row < patchesPerSide_ && column < patchesPerSide_;
                return inside ? &patches_[static_cast<size_t>(row) * patchesPerSide_ + column] : nullptr;
            };
            patch.previousRow = neighbour(r - 1, c);
            patch.nextRow = neighbour(r + 1, c);
            patch.nextColumn = neighbour(r, c + 1);
            patch.previousColumn = neighbour(r, c - 1);
            box_.addInternalBox(patch.box);
        }
    }
    centre_ = box_.getCenter();
    // The next applyTransform() turns about this centre, measured on the vertices as they lie now.
    pivot_ = centre_;
}

} // namespace scene
} // namespace lumora
