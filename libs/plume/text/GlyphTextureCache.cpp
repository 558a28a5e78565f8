/*
 * Opens FreeType faces and renders their glyphs into regions of an atlas, optionally with a glow
 * or blur. getGlyphRect is the way in: it looks for the key and otherwise calls renderGlyph, first
 * for free space, then with eviction, then on an emptied atlas. renderGlyph sets the face's pixel
 * size, loads the glyph, reserves a region, composes an effect in scratch_ and copies the result
 * in. The face's size and glyph slot are shared by all its glyphs and overwritten by the next
 * load, so the image must be copied out before then.
 */
#include "plume/text/GlyphTextureCache.h"

#include "plume/base/Rect.h"
#include "plume/render/Effect.h"
#include "plume/render/ImageFilter.h"
#include "plume/render/RenderHandler.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace plume {

namespace {

constexpr int kOpaqueCoverage = 255;
constexpr int kMonoPixelMode = FT_PIXEL_MODE_MONO;
// One texel before the image and one after it, on each axis.
constexpr int kMargin = 2;
constexpr long kOutlineUnitsPerPixel = 64; // 26.6 fixed point

// Created on first use and kept for the life of the process; a failed start is remembered as null
// and not tried again. Bitmap conversion uses it even for faces opened through another library.
FT_Library freeType() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

FT_Face ftFace(const face_entity* entity) {
    return static_cast<FT_Face>(entity->face);
}

// t[i] = floor(sqrt(255 i)): the glow's fall-off, applied twice.
int glowTable(int i) {
    // Lifts faint values and leaves 0 and 255 as they are: 64 becomes floor(127.7) = 127, and a
    // second pass makes that 179.
    return int(std::floor(std::sqrt(double(kOpaqueCoverage) * i)));
}

} // namespace

// The caller must have set the face's pixel size. The box is measured between loading and
// rendering because rendering is what allocates the bitmap.
bool face_entity::loadRenderedGlyph(uint32_t code) const {
    const FT_Face ftface = ftFace(this);
    if (FT_Load_Char(ftface, code, FT_LOAD_DEFAULT) != 0) return false;
    FT_GlyphSlot slot = ftface->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        // The box is in 1/64 pixels, so the limit is 1024 * 64 = 65536 a side, and a box of
        // exactly that size passes.
        const FT_Pos most = FT_Pos(kMaxGlyphPixels) * kOutlineUnitsPerPixel;
        if (box.xMax - box.xMin > most || box.yMax - box.yMin > most) return false;
    }
    return FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0;
}

// The caller owns the returned entity, whose destructor closes the face; the library must outlive
// it.
face_entity* face_entity::open(const char* path, void* library) {
    FT_Library owner = library ? static_cast<FT_Library>(library) : freeType();
    FT_Face face = nullptr;
    if (!owner || FT_New_Face(owner, path, 0, &face) != 0) return nullptr;
    face_entity* entity = new face_entity;
    entity->path = path;
    entity->face = face;
    return entity;
}

face_entity* face_entity::openMemory(void* library, const char* path, std::vector<uint8_t> bytes) {
    face_entity* entity = new face_entity;
    entity->path = path;
    // FreeType reads from this buffer for as long as the face is open and makes no copy, so the
    // entity takes the bytes before opening and must not change them afterwards.
    entity->data = std::move(bytes);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(static_cast<FT_Library>(library), entity->data.data(),
                           FT_Long(entity->data.size()), 0, &face) != 0) {
        // The face is still null here, so the destructor has nothing to close.
        delete entity;
        return nullptr;
    }
    entity->face = face;
    return entity;
}

// Runs before the members are destroyed, so the bytes of a memory face still exist while FreeType
// closes it.
face_entity::~face_entity() {
    if (face) FT_Done_Face(static_cast<FT_Face>(face));
}

GlyphTextureCache::GlyphTextureCache(int width, int height, float glyphScale)
    : TextureCache(width, height, 1), glyphScale_(glyphScale) {}

TextureCache::key GlyphTextureCache::makeKey(uint32_t code, const face_entity* face, int size,
                                             const GlyphEffect& effect) {
    key k;
    k.entity = face;
    k.code = code;
    k.size = uint32_t(size);
    // One byte for each value keeps the combinations distinct: blurX 2 and blurY 3 give 2 * 65536
    // + 3 * 256 = 131840. The values are unscaled, which is enough because the glyph scale is
    // fixed for the cache.
    k.effect = uint32_t(effect.glow) | uint32_t(effect.blurY) << 8 | uint32_t(effect.blurX) << 16;
    return k;
}

int GlyphTextureCache::glowWeight(int glow, int dx, int dy) {
    // Without a radius only the undisplaced copy counts, and the division below is avoided.
    if (glow <= 0) return dx == 0 && dy == 0 ? kOpaqueCoverage : 0;
    // Offsets run from 0 to 2 * glow with the centre at glow, and the weight falls linearly with
    // the sum of both distances. For glow 2 at (2, 1) it is 3/4 of 255, cut to 191, which the two
    // table passes raise to 220 and then 236; the corner (0, 0) gets 0.
    const double v =
        double(2 * glow - std::abs(dx - glow) - std::abs(dy - glow)) / (2 * glow) * kOpaqueCoverage;
    const int clamped = int(std::min<double>(kOpaqueCoverage, std::max(0.0, v)));
    return glowTable(glowTable(clamped));
}

void GlyphTextureCache::getGlyphRect(uint32_t code, face_entity* face, int size, const GlyphEffect& effect,
                                     Rect* out) {
    const key k = makeKey(code, face, size, effect);
    if (!find(k) && !renderGlyph(code, face, size, effect, false)) {
        // Batches still sampling the atlas are drawn before any region is rewritten.
        if (RenderHandler* handler = getRenderHandler()) handler->flush();
        if (!renderGlyph(code, face, size, effect, true)) {
            // Dropping every region gives the last attempt the whole atlas.
            reset();
            renderGlyph(code, face, size, effect, false);
        }
    }
    // A successful render has registered the key, so the second lookup finds it; otherwise the
    // caller's rectangle stays as it was, which glyphBlock relies on.
    if (const region* r = find(k)) *out = blockRect(r);
}

int GlyphTextureCache::renderGlyph(uint32_t code, face_entity* entity, int size, const GlyphEffect& effect,
                                   bool evicting) {
    if (!entity || !entity->face) return 0;
    // Truncated to whole pixels: a glow of 1 at scale 0.5 becomes 0, and the glyph is rendered
    // plain but stored under the glow's key.
    const int g = int(effect.glow * glyphScale_);
    const int bx = int(effect.blurX * glyphScale_);
    const int by = int(effect.blurY * glyphScale_);
    uint8_t* atlas = lockForWriting();
    if (!atlas) return 0;

    FT_Face face = ftFace(entity);
    // A width of 0 tells FreeType to use the height for both. The size is set for each render
    // because one face serves many sizes.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size * glyphScale_)) != 0 || !entity->loadRenderedGlyph(code))
        return 0;
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const bool mono = face->glyph->bitmap.pixel_mode == kMonoPixelMode;
    if (mono) {
        // One-bit glyphs are unpacked to a byte per pixel holding 0 or 1, then multiplied to 0 or
        // 255 so that the code below sees the same coverage range as for smooth glyphs.
        FT_Bitmap_Convert(freeType(), &face->glyph->bitmap, &converted, 1);
        for (unsigned i = 0; i < converted.rows * unsigned(converted.pitch); ++i)
            converted.buffer[i] = uint8_t(converted.buffer[i] * kOpaqueCoverage);
    }
    const FT_Bitmap& bitmap = mono ? converted : face->glyph->bitmap;
    // Every return from here on goes through this, which frees the converted copy when there is
    // one.
    auto done = [&](int result) {
        if (mono) FT_Bitmap_Done(freeType(), &converted);
        return result;
    };
    // A negative pitch means rows stored bottom-up, while the loops below step forward from the
    // buffer's start.
    if (bitmap.pitch < 0) return done(0);

    int w = bitmap.pitch + kMargin, h = int(bitmap.rows) + kMargin;
    // An effect spreads to both sides and gets a further margin: a pitch of 20 with g 3 asks for
    // 22 + 2 + 6 = 30 texels.
    if (g) {
        w += kMargin + 2 * g;
        h += kMargin + 2 * g;
    } else if (bx || by) {
        w += kMargin + 2 * bx;
        h += kMargin + 2 * by;
    }
    roundUp(w, h);
    region* r = evicting ? allocateByEviction(w, h) : allocate(w, h);
    if (!r) return done(0);
    r->stamp = nextStamp();
    addKey(makeKey(code, entity, size, effect), r);

    const int pitch = width() * bytesPerPixel();
    uint8_t* corner = atlas + size_t(row(r) * kCell) * pitch + size_t(column(r) * kCell) * bytesPerPixel();
    // A reused region may hold another glyph's texels, and the copy below does not reach its
    // border.
    for (int y = 0; y < h; ++y)
        std::memset(corner + size_t(y) * pitch, 0, size_t(w) * bytesPerPixel());

    const uint8_t* image = bitmap.buffer;
    int imagePitch = bitmap.pitch, columns = int(bitmap.width), rows = int(bitmap.rows);
    if (g) {
        // Stamps a weighted copy of the glyph at each offset and keeps the strongest value, so
        // overlapping copies do not add up to a solid block. Coverage 200 at weight 236 gives 185;
        // the centre copy has weight 255 and keeps the glyph itself intact.
        scratch_.assign(size_t(w) * h, 0);
        for (int dy = 0; dy <= 2 * g; ++dy)
            for (int dx = 0; dx <= 2 * g; ++dx) {
                const int weight = glowWeight(g, dx, dy);
                if (!weight) continue;
                for (int i = 0; i < rows; ++i)
                    for (int j = 0; j < columns; ++j) {
                        uint8_t& out = scratch_[size_t(dy + i) * w + dx + j];
                        const int value = std::min(kOpaqueCoverage, bitmap.buffer[i * bitmap.pitch + j] *
                                                                        weight / kOpaqueCoverage);
                        out = uint8_t(std::max<int>(out, value));
                    }
            }
        image = scratch_.data();
        imagePitch = w;
        // The copy starts one texel inside the region, so the last column and row of the scratch
        // image are left out.
        columns = w - 1;
        rows = h - 1;
    } else if (bx || by) {
        // Two images in one buffer: the blur reads the first half and writes the second.
        scratch_.assign(size_t(2) * w * h, 0);
        ImageView glyph;
        glyph.data = bitmap.buffer;
        glyph.width = int(bitmap.width);
        glyph.height = int(bitmap.rows);
        glyph.pitch = bitmap.pitch;
        ImageView first;
        first.data = scratch_.data();
        // Placed one blur radius in, leaving room for the blur to spread to the left and above as
        // well.
        first.x = bx;
        first.y = by;
        first.pitch = w;
        copyImageRect(glyph, first);
        Filter blur;
        blur.kind = Filter::BLUR;
        blur.blurX = float(bx);
        blur.blurY = float(by);
        FilterJob job;
        job.filter = &blur;
        job.source.data = scratch_.data();
        job.destination.data = scratch_.data() + size_t(w) * h;
        for (ImageView* v : {&job.source, &job.destination}) {
            v->pitch = w;
            v->width = w - 1;
            v->height = h - 1;
        }
        applyFilter(job);
        image = job.destination.data;
        imagePitch = w;
        columns = w - 1;
        rows = h - 1;
    }
    // One pixel inside the region, so sampling at its edge stays clear.
    uint8_t* target = corner + pitch + bytesPerPixel();
    for (int i = 0; i < rows && i + 1 < h; ++i) {
        const int count = std::min(columns, w - 1);
        uint8_t* line = target + size_t(i) * pitch;
        const uint8_t* from = image + size_t(i) * imagePitch;
        if (bytesPerPixel() == 1) {
            std::memcpy(line, from, size_t(count));
            continue;
        }
        for (int j = 0; j < count; ++j) {
            // White with the coverage in alpha, so the draw colour alone tints the glyph.
            line[4 * j] = line[4 * j + 1] = line[4 * j + 2] = kOpaqueCoverage;
            line[4 * j + 3] = from[j];
        }
    }
    return done(1);
}

} // namespace plume
