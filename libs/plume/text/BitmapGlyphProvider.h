#pragma once

#include "plume/base/RefCounted.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace plume {

class BitmapInfo;
class BitmapGlyphCache;
class TextureCache;
class bitmap_glyph_provider;
struct Glyph;
struct Rect;

// One decoded glyph: RGBA pixels in the file's byte order.
struct BitmapGlyphImage {
    int pitch = 0;
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr;
};

// Pixels, except the advance in font units.
struct BitmapGlyphMetrics {
    int left = 0;
    int baseline = 0;
    int width = 0;
    int height = 0;
    int advance = 0;
};

// A bitmap font of one face, its glyphs measured once per code and size.
class bitmap_font_entity : public RefCounted {
public:
    bitmap_font_entity(bitmap_glyph_provider* owner, const String& path) : owner_(owner), path_(path) {}

    // Decodes one glyph: 1, or 0 when the code has none.
    virtual int get_char_image(BitmapGlyphImage* image, uint32_t code, int size,
                               BitmapGlyphMetrics* metrics) = 0;
    // The atlas to draw the glyph from, its bounds as fractions of its padded cell and its advance; null
    // when there is no glyph or no atlas.
    BitmapInfo* get_char_info(uint32_t code, int size, Rect& bounds, Glyph& glyph);

    const String& getPath() const { return path_; }
    // One em, in font units; 0 for a font that could not be read.
    float getHeight() const { return height_; }

protected:
    float height_ = 0;

private:
    struct entry;

    bitmap_glyph_provider* owner_;
    String path_;
    std::map<uint64_t, std::shared_ptr<entry>> glyphs_;
};

// Device fonts as bitmap-font files the host names for a face; glyphs go into an RGBA atlas.
class bitmap_glyph_provider {
public:
    // Without an atlas when either size is not positive.
    bitmap_glyph_provider(int cacheWidth, int cacheHeight);
    virtual ~bitmap_glyph_provider();
    bitmap_glyph_provider(const bitmap_glyph_provider&) = delete;
    bitmap_glyph_provider& operator=(const bitmap_glyph_provider&) = delete;

    // Null, remembered, when the host has no bitmap-font file for the face.
    bitmap_font_entity* get_font_entity(const String& name, bool bold, bool italic);
    // The glyph's block in the atlas, in pixels; false when it cannot be placed.
    bool getGlyphRect(uint32_t code, bitmap_font_entity* entity, int size, Rect* out);
    TextureCache* getTextureCache() const;
    // Forgets every font and every placed glyph.
    void flush();

protected:
    virtual bitmap_font_entity* get_font_entity_impl(const String& path, bool preload) = 0;

private:
    std::map<std::string, smart_ptr<bitmap_font_entity>> fonts_; // keys in lower case
    std::unique_ptr<BitmapGlyphCache> cache_;
};

// The provider of the player context: every bitmap font is a ".fnt" file.
class default_bitmap_glyph_provider : public bitmap_glyph_provider {
public:
    using bitmap_glyph_provider::bitmap_glyph_provider;

protected:
    bitmap_font_entity* get_font_entity_impl(const String& path, bool preload) override;
};

} // namespace plume
