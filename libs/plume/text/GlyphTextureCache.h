#pragma once

#include "plume/base/Rect.h"
#include "plume/text/TextureCache.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plume {

// One glyph of a face at one pixel size: its own texture when there is no atlas, its advance in font
// units and its bounds as fractions of its cell.
struct glyph_entity {
    smart_ptr<BitmapInfo> bitmap;
    float advance = 0;
    Rect bounds;
};

// One opened font face of the device-font provider, with the file's bytes when it was read into memory.
struct face_entity {
    std::string path;
    void* face = nullptr; // FT_Face
    std::vector<uint8_t> data;
    // Keyed on the whole character code and size (see glyphKey).
    std::map<uint64_t, glyph_entity> glyphs;

    static uint64_t glyphKey(uint32_t code, int size) { return uint64_t(uint32_t(size)) << 32 | code; }

    // The face of a font file through `library` (an FT_Library; the shared one when null), or null when
    // FreeType cannot open it.
    static face_entity* open(const char* path, void* library = nullptr);
    // The face of font bytes through `library` (an FT_Library), or null.
    static face_entity* openMemory(void* library, const char* path, std::vector<uint8_t> bytes);
    ~face_entity();

    // A glyph's box may be this many pixels a side: text at the largest size menus set, at the glyph
    // scale, is a few hundred; a damaged outline would otherwise be rendered into gigabytes.
    static constexpr int kMaxGlyphPixels = 1024;
    // Loads the character's glyph at the face's size into its glyph slot and renders it; false when
    // FreeType fails or the outline's box passes kMaxGlyphPixels.
    bool loadRenderedGlyph(uint32_t code) const;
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
