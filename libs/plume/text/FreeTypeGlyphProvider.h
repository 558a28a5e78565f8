#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace plume {

class BitmapInfo;
class GlyphTextureCache;
class String;
struct Rect;
struct face_entity;

// A face's design units.
struct FaceMetrics {
    float unitsPerEm = 0;
    float ascender = 0;
    float descender = 0;
};

// Device fonts: the host names a file for each font name and style, FreeType opens it once per file,
// and glyphs are rendered into the provider's atlas.
class FreeTypeGlyphProvider {
public:
    FreeTypeGlyphProvider(int cacheWidth, int cacheHeight, float glyphScale);
    ~FreeTypeGlyphProvider();
    FreeTypeGlyphProvider(const FreeTypeGlyphProvider&) = delete;
    FreeTypeGlyphProvider& operator=(const FreeTypeGlyphProvider&) = delete;

    // Null when the host has no file for the font (asked once) or the file does not open (asked again).
    face_entity* getFaceEntity(const String& name, bool bold, bool italic);
    // The texture to draw the glyph from (the atlas, or the glyph's own without one) with the glyph's
    // bounds as fractions of its cell and its advance in font units; null when it cannot be produced.
    BitmapInfo* getCharImage(uint32_t code, const String& name, bool bold, bool italic, int size,
                             Rect* bounds, float* advance);
    // False when there is no face for the font.
    bool getFaceMetrics(const String& name, bool bold, bool italic, FaceMetrics* out);
    float getGlyphScale() const { return glyphScale_; }
    // Null without a cache size.
    GlyphTextureCache* getGlyphCache() const { return cache_.get(); }
    // Forgets every face and every cached glyph.
    void flush();

private:
    void* library_ = nullptr; // FT_Library
    void* memory_ = nullptr;  // FT_Memory
    float glyphScale_;
    std::map<std::string, std::shared_ptr<face_entity>> faces_;
    std::unique_ptr<GlyphTextureCache> cache_;
};

} // namespace plume
