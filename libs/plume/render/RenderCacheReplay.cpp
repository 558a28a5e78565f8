/*
 * Replays a recorded cache in two phases. With a character given, the cached vertices are first
 * brought up to date: the matrix pass and the colour pass run when their dirty flags are set and
 * clear them afterwards, so an unchanged character goes straight to drawing. The entries are then
 * issued in recorded order, triangles to the batching renderer and other kinds to
 * RenderCache::replayEntry. Without a character the vertices are drawn as they stand.
 */
#include "plume/base/CxForm.h"
#include "plume/display/Character.h"
#include "plume/render/RenderCache.h"
#include "plume/render/RenderHandlerLumora.h"

#include <cmath>

namespace plume {

void render_handler_lumora::draw(RenderCache* cache, Character* character) {
    if (!cache) return;
    std::vector<Vertex>& vertices = cache->vertices;
    const int positioned = int(cache->positions.size() / RenderCache::kPositionFloats);
    if (character) {
        // Glyph recordings keep positions; mesh recordings their vertices only.
        if (positioned > 0 && int(vertices.size()) != positioned) {
            // Texture coordinates do not depend on the matrix, so they are copied just when the
            // vertex count differs from the recorded positions.
            vertices.resize(positioned);
            for (int i = 0; i < positioned; ++i) {
                vertices[i].u = cache->uvs[RenderCache::kUvFloats * i];
                vertices[i].v = cache->uvs[RenderCache::kUvFloats * i + 1];
            }
        }
        if (cache->matrixDirty) {
            const Matrix& m = character->getWorldMatrix();
            for (int i = 0; i < positioned; ++i) {
                const float px = cache->positions[RenderCache::kPositionFloats * i];
                const float py = cache->positions[RenderCache::kPositionFloats * i + 1];
                float x = m.a * px + m.b * py + m.tx, y = m.c * px + m.d * py + m.ty;
                // With snapScale 2 and inverseSnapScale 0.5, an x of 10.3 becomes floor(21.1) = 21
                // and then 10.5.
                if (pixelSnapping) {
                    x = std::floor(x * snapScale + 0.5f) * inverseSnapScale;
                    y = std::floor(y * snapScale + 0.5f) * inverseSnapScale;
                }
                vertices[i].x = x;
                vertices[i].y = y;
                vertices[i].z = 0;
            }
            cache->matrixDirty = false;
        }
        if (cache->cxformDirty) {
            const CxForm& cx = character->getWorldCxForm();
            for (RenderCache::entry& e : cache->entries) {
                if (e.kind != RenderCache::TRIANGLES) continue;
                // The transform starts from baseColor, which stays as recorded; starting from
                // currentColor would pile one transform on another with each change.
                e.currentColor = packColor(cx.transform(unpackColor(e.baseColor)));
                for (int i = e.firstVertex; i < e.firstVertex + e.vertexCount && i < int(vertices.size());
                     ++i)
                    setVertexColor(e.currentColor, vertices[i]);
            }
            cache->cxformDirty = false;
        }
    }
    if (vertices.empty()) return;
    for (const RenderCache::entry& e : cache->entries) {
        if (e.kind != RenderCache::TRIANGLES) {
            RenderCache::replayEntry(cache, e);
            continue;
        }
        // An entry that reaches past the vertices is dropped, since its range could not be read.
        if (e.firstVertex + e.vertexCount > int(vertices.size())) continue;
        if (e.bitmap) renderer_.setTexture(e.bitmap->getTexture());
        Vertex* first = &vertices[e.firstVertex];
        if (maskLevel_ > 0)
            for (int i = 0; i < e.vertexCount; ++i)
                first[i].z = maskDepth_;
        const uint16_t* indices = &cache->indices[e.firstIndex];
        if (processMaskIntersection(first, e.vertexCount, indices, e.indexCount,
                                    BufferedRenderer::kTriangleList))
            continue;
        renderer_.queueIndexedTriangles(first, e.vertexCount, indices, e.indexCount);
    }
}

} // namespace plume
