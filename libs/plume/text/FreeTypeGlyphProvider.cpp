#include "plume/text/FreeTypeGlyphProvider.h"

#include "plume/base/Allocation.h"
#include "plume/base/File.h"
#include "plume/base/Log.h"
#include "plume/base/Rect.h"
#include "plume/base/String.h"
#include "plume/render/BitmapInfo.h"
#include "plume/text/FontFiles.h"
#include "plume/text/FontUnits.h"
#include "plume/text/GlyphTextureCache.h"
#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace plume {

namespace {

constexpr int kMaxFontPath = 256;
constexpr long kFixed = 64; // 26.6 fixed point
constexpr int kCellMargin = 2;
constexpr long kHalfMargin = 128;
constexpr int kMinTextureWidth = 4;

// FreeType allocates through the player's allocator.
void* hookAllocate(FT_Memory, long bytes) {
    return allocate(size_t(bytes));
}
void hookFree(FT_Memory, void* block) {
    deallocate(block);
}
void* hookReallocate(FT_Memory, long oldSize, long newSize, void* block) {
    void* grown = allocate(size_t(newSize));
    if (grown && block) std::memcpy(grown, block, size_t(std::min(oldSize, newSize)));
    deallocate(block);
    return grown;
}

// The whole file through the host, or empty when it does not open.
std::vector<uint8_t> readWhole(const char* path) {
    File file(path, "rb");
    if (!file.isOpen()) return {};
    const int32_t size = file.seekToEnd() >= 0 ? file.tell() : -1;
    if (size <= 0) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seek(0);
    if (file.read(bytes.data(), size) != size) return {};
    return bytes;
}

// The full path the file system finds for a font, looking in the extra data folders first; empty when
// the file does not open.
std::string resolvedPath(const char* path) {
    twf::FileStream stream;
    if (!stream.open(path, twf::FILE_MODE_READ | twf::FS_LOCATION_BUNDLE)) return {};
    char full[kMaxFontPath] = {};
    std::snprintf(full, sizeof full, "%s", stream.getPath());
    stream.close();
    return full;
}

int powerOfTwoAtLeast(int value) {
    int result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

// The glyph's cell in the atlas: its size plus a pixel each side, in whole cells.
void atlasBounds(const FT_Glyph_Metrics& metrics, glyph_entity* glyph) {
    int cellWidth = int(metrics.width / kFixed) + kCellMargin;
    int cellHeight = int(metrics.height / kFixed) + kCellMargin;
    TextureCache::roundUp(cellWidth, cellHeight);
    glyph->bounds.xMax = float(int((metrics.width + kHalfMargin) / kFixed)) / float(cellWidth);
    glyph->bounds.yMax = float(int((metrics.height + kHalfMargin) / kFixed)) / float(cellHeight);
}

// The rendered glyph in an alpha texture of its own, sized to powers of two. Only a grey image of rows
// going down is copied: another kind (a font's own bitmap strike) leaves the texture blank.
void ownBitmap(const FT_Bitmap& bitmap, glyph_entity* glyph) {
    const int width = powerOfTwoAtLeast(std::max(bitmap.pitch, kMinTextureWidth));
    const int height = powerOfTwoAtLeast(int(bitmap.rows));
    std::vector<uint8_t> pixels(size_t(width) * height, 0);
    const bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer && bitmap.pitch > 0;
    const size_t rowBytes = grey ? std::min(size_t(bitmap.width), size_t(bitmap.pitch)) : 0;
    for (unsigned row = 0; rowBytes > 0 && row < bitmap.rows; ++row)
        std::memcpy(&pixels[size_t(row) * width], bitmap.buffer + size_t(row) * bitmap.pitch, rowBytes);
    glyph->bitmap = createAlphaBitmapInfo(width, height, pixels.data());
    if (!glyph->bitmap || glyph->bitmap->getWidth() <= 0 || glyph->bitmap->getHeight() <= 0) return;
    glyph->bounds.xMax = float(bitmap.width) / float(glyph->bitmap->getWidth());
    glyph->bounds.yMax = float(bitmap.rows) / float(glyph->bitmap->getHeight());
}

} // namespace

FreeTypeGlyphProvider::FreeTypeGlyphProvider(int cacheWidth, int cacheHeight, float glyphScale)
    : glyphScale_(glyphScale) {
    FT_Memory memory = static_cast<FT_Memory>(allocate(sizeof(FT_MemoryRec_)));
    memory->user = nullptr;
    memory->alloc = hookAllocate;
    memory->free = hookFree;
    memory->realloc = hookReallocate;
    memory_ = memory;
    FT_Library library = nullptr;
    const FT_Error error = FT_New_Library(memory, &library);
    if (error != 0) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Fatal, "can't init FreeType!  error = %d\n", error);
        std::exit(1);
    }
    FT_Add_Default_Modules(library);
    library_ = library;
    if (cacheWidth > 0 && cacheHeight > 0)
        cache_.reset(new GlyphTextureCache(cacheWidth, cacheHeight, glyphScale));
}

FreeTypeGlyphProvider::~FreeTypeGlyphProvider() {
    cache_.reset();
    faces_.clear();
    FT_Done_Library(static_cast<FT_Library>(library_));
    deallocate(memory_);
}

void FreeTypeGlyphProvider::flush() {
    faces_.clear();
    if (cache_) cache_->reset();
}

face_entity* FreeTypeGlyphProvider::getFaceEntity(const String& name, bool bold, bool italic) {
    const std::string key = faceKey(name, bold, italic);
    const auto found = faces_.find(key);
    if (found != faces_.end()) return found->second.get();

    HostInterface::FontFile file;
    if (!askFontFile(name, bold, italic, &file)) {
        logError("can't find font file '%s'\n", name.c_str());
        faces_[key] = nullptr;
        return nullptr;
    }
    for (const auto& entry : faces_) {
        if (entry.second && entry.second->path == file.path.c_str()) {
            faces_[key] = entry.second;
            return entry.second.get();
        }
    }
    face_entity* entity = nullptr;
    if (file.flag) {
        std::vector<uint8_t> bytes = readWhole(file.path.c_str());
        if (!bytes.empty()) entity = face_entity::openMemory(library_, file.path.c_str(), std::move(bytes));
    } else {
        const std::string resolved = resolvedPath(file.path.c_str());
        if (!resolved.empty()) {
            entity = face_entity::open(resolved.c_str(), library_);
            if (entity) entity->path = file.path.c_str();
        }
    }
    if (!entity) {
        // Not remembered: the next call tries the file again.
        logError("some error opening font '%s'\n", file.path.c_str());
        return nullptr;
    }
    faces_[key].reset(entity);
    return entity;
}

bool FreeTypeGlyphProvider::getFaceMetrics(const String& name, bool bold, bool italic, FaceMetrics* out) {
    face_entity* entity = getFaceEntity(name, bold, italic);
    if (!entity || !entity->face) return false;
    const FT_Face face = static_cast<FT_Face>(entity->face);
    out->unitsPerEm = float(face->units_per_EM);
    out->ascender = float(face->ascender);
    out->descender = float(face->descender);
    return true;
}

BitmapInfo* FreeTypeGlyphProvider::getCharImage(uint32_t code, const String& name, bool bold, bool italic,
                                                int size, Rect* bounds, float* advance) {
    face_entity* entity = getFaceEntity(name, bold, italic);
    if (!entity || size <= 0) return nullptr;
    const uint64_t key = face_entity::glyphKey(code, size);
    auto found = entity->glyphs.find(key);
    if (found == entity->glyphs.end()) {
        FT_Face face = static_cast<FT_Face>(entity->face);
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(glyphScale_ * float(size))) != 0) return nullptr;
        // With an atlas only the measures are needed here; the atlas renders the glyph when drawn.
        if (cache_ ? FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0 : !entity->loadRenderedGlyph(code))
            return nullptr;
        const FT_Glyph_Metrics& metrics = face->glyph->metrics;
        glyph_entity glyph;
        if (cache_)
            atlasBounds(metrics, &glyph);
        else
            ownBitmap(face->glyph->bitmap, &glyph);
        const float xRatio = metrics.width >= 1
                                 ? float(metrics.horiBearingX - kFixed) / float(metrics.width + kHalfMargin)
                                 : 0;
        const float yRatio = metrics.height >= 1
                                 ? float(metrics.horiBearingY + kFixed) / float(metrics.height + kHalfMargin)
                                 : 0;
        glyph.bounds.xMin = -(xRatio * glyph.bounds.xMax);
        glyph.bounds.yMin = yRatio * glyph.bounds.yMax;
        glyph.advance = float(metrics.horiAdvance) * (kUnitsPerEm / kFixed) / float(size);
        found = entity->glyphs.emplace(key, std::move(glyph)).first;
    }
    *bounds = found->second.bounds;
    *advance = found->second.advance;
    return cache_ ? cache_->texture() : found->second.bitmap.get();
}

} // namespace plume
