#pragma once

#include "plume/base/SmartPtr.h"
#include "plume/base/WeakPtr.h"
#include "plume/render/BitmapInfo.h"
#include "plume/render/Vertex.h"

#include <cstdint>
#include <vector>

namespace plume {

class Character;

// The draw commands of one character, replayed without laying it out again: only its matrix and colour
// transform are applied anew, and only when the flags say they changed.
class RenderCache {
public:
    static constexpr int kPositionFloats = 3; // x, y, z
    static constexpr int kUvFloats = 2;

    enum Kind {
        TRIANGLES = 1,
        DEFERRED = 2,
        DISPLAY_CALLBACK = 3,
        BEGIN_MASK = 4,
        END_MASK = 5,
        DISABLE_MASK = 6
    };

    struct entry {
        int kind = TRIANGLES;
        smart_ptr<BitmapInfo> bitmap;
        uint32_t baseColor = 0; // r in the low byte
        uint32_t currentColor = 0;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
        int character = -1;
    };

    // Glyph quads: positions are x, y, z, texture coordinates u, v per vertex.
    static void recordGlyphs(RenderCache* cache, BitmapInfo* bitmap, const float* positions, const float* uvs,
                             uint32_t color, int vertexCount, const uint16_t* indices, int indexCount);
    static void recordMesh(RenderCache* cache, BitmapInfo* bitmap, const Vertex* vertices, uint32_t color,
                           int vertexCount, const uint16_t* indices, int indexCount);
    static void recordDeferred(RenderCache* cache, Character* character);
    static void recordDisplayCallback(RenderCache* cache, Character* character);
    static void recordMask(RenderCache* cache, Kind kind);
    // False once when either glyph cache's generation changed since the last test.
    static bool isValid(RenderCache* cache, uint64_t deviceGeneration, uint64_t bitmapGeneration);
    // Kinds 2 to 6; a character that has gone is skipped.
    static void replayEntry(RenderCache* cache, const entry& e);

    // Empties the cache and sets all three flags, before recording into it.
    void clear();

    std::vector<entry> entries;
    std::vector<float> positions;
    std::vector<float> uvs;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    bool invalid = true;
    bool matrixDirty = true;
    bool cxformDirty = true;
    std::vector<weak_ptr<Character>> characters;
    uint64_t deviceGeneration = 0;
    uint64_t bitmapGeneration = 0;

private:
    void appendTriangles(BitmapInfo* bitmap, uint32_t color, int firstVertex, int vertexCount,
                         const uint16_t* newIndices, int indexCount);
    void recordCharacter(Kind kind, Character* character);
};

} // namespace plume
