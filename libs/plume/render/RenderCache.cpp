/*
 * Records drawing as an ordered list of entries over shared vertex and index arrays, to be
 * repeated later. Triangle runs refer to ranges of those arrays, characters to a slot in a list of
 * weak pointers, and mask steps hold just their kind. The static record functions accept a null
 * cache and then do nothing. isValid tells whether the recording still fits the device and
 * bitmaps, and replayEntry repeats the entries that are not triangles.
 */
#include "plume/render/RenderCache.h"

#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandler.h"

namespace plume {

void RenderCache::clear() {
    entries.clear();
    positions.clear();
    uvs.clear();
    vertices.clear();
    indices.clear();
    characters.clear();
    // An emptied cache counts as invalid, so isValid refuses it until the flag is reset.
    invalid = matrixDirty = cxformDirty = true;
}

void RenderCache::appendTriangles(BitmapInfo* bitmap, uint32_t color, int firstVertex, int vertexCount,
                                  const uint16_t* newIndices, int indexCount) {
    // Only the very last entry may grow: joining an earlier one would change the drawing order.
    // Its indices also end the index array, so the new ones follow on directly. With a run
    // starting at vertex 10 and new vertices at 14, index 2 is stored as 6.
    if (!entries.empty()) {
        entry& last = entries.back();
        if (last.kind == TRIANGLES && last.bitmap.get() == bitmap && last.baseColor == color) {
            // One run more of the same bitmap and colour: one entry, indices from its first vertex.
            for (int i = 0; i < indexCount; ++i)
                indices.push_back(uint16_t(newIndices[i] + firstVertex - last.firstVertex));
            last.vertexCount += vertexCount;
            last.indexCount += indexCount;
            return;
        }
    }
    entry e;
    e.kind = TRIANGLES;
    e.bitmap = bitmap;
    e.baseColor = e.currentColor = color;
    e.firstVertex = firstVertex;
    e.vertexCount = vertexCount;
    // Read before the insertion, while the size is still the position of the first new index.
    e.firstIndex = int(indices.size());
    e.indexCount = indexCount;
    indices.insert(indices.end(), newIndices, newIndices + indexCount);
    entries.push_back(e);
}

void RenderCache::recordGlyphs(RenderCache* cache, BitmapInfo* bitmap, const float* positions,
                               const float* uvs, uint32_t color, int vertexCount, const uint16_t* indices,
                               int indexCount) {
    if (!cache || vertexCount <= 0) return;
    // Glyph vertices are counted in positions and those of recordMesh in vertices, so firstVertex
    // refers to a different array for each.
    const int first = int(cache->positions.size() / RenderCache::kPositionFloats);
    cache->positions.insert(cache->positions.end(), positions,
                            positions + RenderCache::kPositionFloats * vertexCount);
    cache->uvs.insert(cache->uvs.end(), uvs, uvs + RenderCache::kUvFloats * vertexCount);
    cache->appendTriangles(bitmap, color, first, vertexCount, indices, indexCount);
}

void RenderCache::recordMesh(RenderCache* cache, BitmapInfo* bitmap, const Vertex* vertices, uint32_t color,
                             int vertexCount, const uint16_t* indices, int indexCount) {
    if (!cache || vertexCount <= 0) return;
    const int first = int(cache->vertices.size());
    cache->vertices.insert(cache->vertices.end(), vertices, vertices + vertexCount);
    cache->appendTriangles(bitmap, color, first, vertexCount, indices, indexCount);
}

void RenderCache::recordCharacter(Kind kind, Character* character) {
    entry e;
    e.kind = kind;
    // The entry keeps the slot number, which is the list's size before the character is added.
    e.character = int(characters.size());
    characters.emplace_back(character);
    entries.push_back(e);
}

void RenderCache::recordDeferred(RenderCache* cache, Character* character) {
    if (cache) cache->recordCharacter(DEFERRED, character);
}

void RenderCache::recordDisplayCallback(RenderCache* cache, Character* character) {
    if (cache) cache->recordCharacter(DISPLAY_CALLBACK, character);
}

void RenderCache::recordMask(RenderCache* cache, Kind kind) {
    if (!cache) return;
    // A mask entry also ends the current triangle run, so triangles on either side of it are not
    // merged.
    entry e;
    e.kind = kind;
    cache->entries.push_back(e);
}

bool RenderCache::isValid(RenderCache* cache, uint64_t deviceGeneration, uint64_t bitmapGeneration) {
    if (!cache) return false;
    // The new generations are stored at once, so a mismatch is reported a single time: the next
    // call with the same numbers depends on the invalid flag alone. A caller has to record anew on
    // that first false.
    if (cache->deviceGeneration != deviceGeneration || cache->bitmapGeneration != bitmapGeneration) {
        cache->deviceGeneration = deviceGeneration;
        cache->bitmapGeneration = bitmapGeneration;
        return false;
    }
    return !cache->invalid;
}

void RenderCache::replayEntry(RenderCache* cache, const entry& e) {
    RenderHandler* handler = getRenderHandler();
    switch (e.kind) {
    case DEFERRED:
    case DISPLAY_CALLBACK: {
        // Entries without a character slot, or with one past the list, are skipped.
        if (e.character < 0 || e.character >= int(cache->characters.size())) return;
        weak_ptr<Character>& weak = cache->characters[e.character];
        Character* character = weak.get();
        if (!character) {
            // The character is gone; its entry stays in the list and does nothing from now on.
            weak = nullptr;
            return;
        }
        if (e.kind == DISPLAY_CALLBACK) {
            character->invokeDisplayCallback();
        } else if (Player* player = character->getPlayer()) {
            // Drawn again at the end of the frame, as when it was recorded.
            if (Root* root = player->getRoot()) root->addDeferredText(character);
        }
        break;
    }
    case BEGIN_MASK:
        if (handler) handler->beginSubmitMask();
        break;
    case END_MASK:
        if (handler) handler->endSubmitMask();
        break;
    case DISABLE_MASK:
        if (handler) handler->disableMask();
        break;
    // Triangle entries end up here and draw nothing.
    default:
        break;
    }
}

} // namespace plume
