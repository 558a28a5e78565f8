/*
 * Finds bitmap fonts for face names and places their glyphs in one RGBA atlas. A face becomes a
 * lower-case key, then a ".fnt" path from the host, and the font made for it stays in fonts_ until
 * flush. Measuring and placing are separate: get_char_info measures a glyph and hands back the
 * atlas texture, while getGlyphRect copies the pixels in and tells where they lie. Atlas keys hold
 * font pointers, so fonts and placed glyphs are dropped together.
 */
#include "plume/text/BitmapGlyphProvider.h"

#include "plume/base/Log.h"
#include "plume/base/Rect.h"
#include "plume/render/RenderHandler.h"
#include "plume/text/FntFontEntity.h"
#include "plume/text/FontFiles.h"
#include "plume/text/Glyph.h"
#include "plume/text/TextureCache.h"

#include <cctype>
#include <cstring>

namespace plume {

namespace {

constexpr int kRgbaBytes = 4;

// The padded cell of a glyph: one pixel more each way, in whole atlas cells.
void paddedCell(int width, int height, int* paddedWidth, int* paddedHeight) {
    *paddedWidth = width + 1;
    *paddedHeight = height + 1;
    // The added pixel also keeps both sides above zero for an empty glyph, and get_char_info
    // divides by them.
    TextureCache::roundUp(*paddedWidth, *paddedHeight);
}

std::string lowerCase(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

bool isFntPath(const String& path) {
    return std::strstr(path.c_str(), ".fnt") || std::strstr(path.c_str(), ".FNT");
}

} // namespace

// The RGBA atlas of the bitmap fonts.
class BitmapGlyphCache : public TextureCache {
public:
    BitmapGlyphCache(int width, int height) : TextureCache(width, height, kRgbaBytes) {}

    // The font's address is part of the key, so faces that share one font also share its placed
    // glyphs.
    static key makeKey(uint32_t code, const bitmap_font_entity* entity, int size) {
        key k;
        k.entity = entity;
        k.code = code;
        k.size = uint32_t(size);
        return k;
    }

    // Decodes before it allocates, so a code without a glyph takes no room. False means no atlas
    // memory, no glyph or no free block.
    bool addGlyph(uint32_t code, bitmap_font_entity* entity, int size) {
        uint8_t* atlas = lockForWriting();
        if (!atlas) return false;
        BitmapGlyphImage image;
        BitmapGlyphMetrics metrics;
        if (!entity->get_char_image(&image, code, size, &metrics)) return false;
        int w = 0, h = 0;
        paddedCell(image.width, image.height, &w, &h);
        region* block = allocate(w, h);
        if (!block) return false;
        block->stamp = nextStamp();
        addKey(makeKey(code, entity, size), block);
        const size_t pitch = size_t(width()) * kRgbaBytes;
        // In an atlas 256 pixels wide a row takes 1024 bytes, so pixel (3, 2) starts at 2 * 1024 +
        // 3 * 4 = 2060.
        uint8_t* corner =
            atlas + size_t(row(block) * kCell) * pitch + size_t(column(block) * kCell) * kRgbaBytes;
        // Clears the whole block, padding included, because its cells may still hold pixels of an
        // earlier glyph.
        for (int y = 0; y < block->height * kCell; ++y)
            std::memset(corner + y * pitch, 0, size_t(block->width * kCell) * kRgbaBytes);
        // Goes row by row because the image and the atlas have different pitches.
        for (int y = 0; y < image.height; ++y)
            std::memcpy(corner + y * pitch, image.pixels + size_t(y) * image.pitch,
                        size_t(image.width) * kRgbaBytes);
        return true;
    }
};

struct bitmap_font_entity::entry {
    int advance = 0;
    Rect bounds;
};

BitmapInfo* bitmap_font_entity::get_char_info(uint32_t code, int size, Rect& bounds, Glyph& glyph) {
    // Size in the high half, code in the low: size 12 and code 65 give 0xC00000041.
    const uint64_t k = uint64_t(uint32_t(size)) << 32 | code;
    auto found = glyphs_.find(k);
    if (found == glyphs_.end()) {
        BitmapGlyphImage image;
        BitmapGlyphMetrics metrics;
        if (!get_char_image(&image, code, size, &metrics)) return nullptr;
        if (!owner_->getTextureCache()) {
            logError("bitmap texture cache not initialized\n");
            return nullptr;
        }
        int w = 0, h = 0;
        paddedCell(metrics.width, metrics.height, &w, &h);
        auto made = std::make_shared<entry>();
        made->advance = metrics.advance;
        // With a padded width of 16, a left of 2 and a width of 15 become 0.125 and 0.9375.
        made->bounds.xMin = float(metrics.left) / float(w);
        made->bounds.xMax = float(metrics.width) / float(w);
        made->bounds.yMin = float(metrics.baseline) / float(h);
        made->bounds.yMax = float(metrics.height) / float(h);
        found = glyphs_.emplace(k, made).first;
    }
    bounds = found->second->bounds;
    glyph.advance = float(found->second->advance);
    // An entry is stored only once a cache was there, and the provider keeps its cache for life,
    // so this is not null.
    return owner_->getTextureCache()->texture();
}

bitmap_glyph_provider::bitmap_glyph_provider(int cacheWidth, int cacheHeight) {
    if (cacheWidth > 0 && cacheHeight > 0) cache_.reset(new BitmapGlyphCache(cacheWidth, cacheHeight));
}

bitmap_glyph_provider::~bitmap_glyph_provider() {
    fonts_.clear();
    if (cache_) cache_->reset();
}

TextureCache* bitmap_glyph_provider::getTextureCache() const {
    return cache_.get();
}

// Pointers from get_font_entity may dangle after this unless the caller holds its own reference.
void bitmap_glyph_provider::flush() {
    fonts_.clear();
    if (cache_) cache_->reset();
}

bitmap_font_entity* bitmap_glyph_provider::get_font_entity(const String& name, bool bold, bool italic) {
    const std::string key = lowerCase(faceKey(name, bold, italic));
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();

    HostInterface::FontFile file;
    smart_ptr<bitmap_font_entity> entity;
    if (askFontFile(name, bold, italic, &file) && isFntPath(file.path)) {
        // Two faces may name the same file, say regular and bold; they then share one font and its
        // measured glyphs.
        for (const auto& known : fonts_)
            if (known.second && std::strcmp(known.second->getPath().c_str(), file.path.c_str()) == 0)
                entity = known.second;
        if (!entity) entity = get_font_entity_impl(file.path, file.flag);
    }
    fonts_[key] = entity;
    return entity.get();
}

// Tries the atlas as it is, then once more after emptying it. Rectangles handed out before such a
// reset no longer hold.
bool bitmap_glyph_provider::getGlyphRect(uint32_t code, bitmap_font_entity* entity, int size, Rect* out) {
    if (!cache_ || !entity) return false;
    const TextureCache::key k = BitmapGlyphCache::makeKey(code, entity, size);
    if (!cache_->find(k) && !cache_->addGlyph(code, entity, size)) {
        // Queued drawing still samples the atlas: draw it before the atlas starts over.
        if (RenderHandler* handler = getRenderHandler()) handler->flush();
        cache_->reset();
        cache_->addGlyph(code, entity, size);
    }
    const TextureCache::region* block = cache_->find(k);
    if (!block) return false;
    *out = cache_->blockRect(block);
    return true;
}

// The caller's smart pointer takes the new font, which keeps a plain pointer back to this
// provider.
bitmap_font_entity* default_bitmap_glyph_provider::get_font_entity_impl(const String& path, bool preload) {
    return new fnt_font_entity(this, path, preload);
}

} // namespace plume
