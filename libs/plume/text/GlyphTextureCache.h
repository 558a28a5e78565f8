#pragma once

#include "plume/text/TextureCache.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plume {

struct Rect;

// One opened font face of the device-font provider, with the file's bytes when it was read into memory.
struct face_entity {
    std::string path;
    void* face = nullptr; // FT_Face
    std::vector<uint8_t> data;

    // The face of a font file, or null when FreeType cannot open it.
    static face_entity* open(const char* path);
    // The face of font bytes through `library` (an FT_Library), or null.
    static face_entity* openMemory(void* library, const char* path, std::vector<uint8_t> bytes);
    ~face_entity();
};

// Glow radius and blur in pixels before the glyph scale; all 0 for a plain glyph.
struct GlyphEffect {
    uint8_t glow = 0;
    uint8_t blurX = 0;
    uint8_t blurY = 0;
};

// The device-font atlas: FreeType glyphs rendered into cells, plain, glowing or blurred.
class GlyphTextureCache : public TextureCache {
public:
    GlyphTextureCache(int width, int height, float glyphScale);

    // The glyph's texel rectangle in the atlas; unchanged when it cannot be placed.
    void getGlyphRect(uint32_t code, face_entity* face, int size, const GlyphEffect& effect, Rect* out);
    int renderGlyph(uint32_t code, face_entity* face, int size, const GlyphEffect& effect, bool evicting);

    static key makeKey(uint32_t code, const face_entity* face, int size, const GlyphEffect& effect);
    // The weight a glow of radius `glow` gives the glyph copy at offset (dx, dy).
    static int glowWeight(int glow, int dx, int dy);

private:
    float glyphScale_;
    std::vector<uint8_t> scratch_;
};

} // namespace plume
