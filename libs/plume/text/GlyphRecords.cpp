/*
 * Draws laid-out text: displayGlyphRecords walks the records with a pen position, builds a matrix
 * for each glyph, and draws a textured quad, a vector shape from the font, or an outlined box for
 * a missing character. Textured glyphs are looked up again in their atlas through glyphBlock at
 * draw time, and for FreeType glyphs that lookup may render them into it. The matrix scale and the
 * quad size are computed in different functions and must agree on glyph scale and zone units. Both
 * atlases are unlocked once the last record is done.
 */
#include "plume/base/CxForm.h"
#include "plume/base/Finite.h"
#include "plume/base/Log.h"
#include "plume/base/Point.h"
#include "plume/display/Character.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/render/FillStyle.h"
#include "plume/render/MeshSet.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ClassIds.h"
#include "plume/shapes/ShapeCharacterDef.h"
#include "plume/text/BitmapGlyphProvider.h"
#include "plume/text/Font.h"
#include "plume/text/FontUnits.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/GlyphProviders.h"
#include "plume/text/GlyphTextureCache.h"
#include "plume/text/TextCharacterDef.h"

#include <cmath>

namespace plume {

namespace {

// In font units with y pointing down: the missing box reaches up to -656, so the underline at +60
// lies below the baseline.
constexpr float kUnderlineY = 60;
// The outlined box of a missing character, in font units.
constexpr float kMissingBox[] = {32, 32, 480, 32, 480, -656, 32, -656, 32, 32};
// Counts x, y pairs; the fifth repeats the first so that the strip closes.
constexpr int kMissingBoxPoints = 5;

float snap(float t, const RenderHandler& handler) {
    return std::floor(t * handler.snapScale + 0.5f) * handler.inverseSnapScale;
}

// The pen position goes through the unscaled base, so x and y are in text coordinates, and only
// then are the axes scaled for the glyph's own units. Snapping is applied to y alone: it keeps a
// line on one pixel row, while x keeps its fraction so that the spacing follows the advances.
Matrix glyphMatrix(const Matrix& base, float x, float y, float scale, const RenderHandler& handler) {
    Matrix m = base;
    m.tx = finite(base.tx + base.a * x + base.b * y);
    m.ty = finite(base.ty + base.c * x + base.d * y);
    if (handler.pixelSnapping) m.ty = snap(m.ty, handler);
    m.a *= scale;
    m.b *= scale;
    m.c *= scale;
    m.d *= scale;
    return m;
}

} // namespace

// The texture pointer tells which atlas holds the glyph, and with it the real type behind
// fontEntity, so each cast depends on its comparison. On false the glyph has its own texture or
// could not be placed, and the block must not be used.
bool glyphBlock(const Glyph& glyph, const GlyphEffect& effect, Rect* block) {
    const GlyphProviders& providers = glyphProviders();
    if (providers.bitmap && providers.bitmap->getTextureCache() &&
        glyph.texture.get() == providers.bitmap->getTextureCache()->texture())
        return providers.bitmap->getGlyphRect(glyph.code, static_cast<bitmap_font_entity*>(glyph.fontEntity),
                                              glyph.fontSize, block);
    GlyphTextureCache* cache = providers.outline ? providers.outline->getGlyphCache() : nullptr;
    if (cache && glyph.texture.get() == cache->texture()) {
        // The cache leaves the rectangle unchanged when it cannot place the glyph, so a negative
        // xMax that survives the call means failure.
        block->xMax = -1;
        cache->getGlyphRect(glyph.code, static_cast<face_entity*>(glyph.fontEntity), glyph.fontSize, effect,
                            block);
        return block->xMax >= 0;
    }
    return false;
}

namespace {

bool isOutlineGlyph(const Glyph& glyph) {
    GlyphTextureCache* cache = glyphProviders().outline ? glyphProviders().outline->getGlyphCache() : nullptr;
    return cache && glyph.texture.get() == cache->texture();
}

// The quad is built in fractions of the cell and the uv rectangle in texels; both are converted
// together at the end, after an effect has had its chance to enlarge them.
void drawTexturedGlyph(RenderHandler& handler, const Matrix& m, const Glyph& glyph, bool zones,
                       const Color& color, int glow, int blurX, int blurY) {
    BitmapInfo* texture = glyph.texture.get();
    const Rect& b = glyph.bounds;
    const float width = float(texture->getWidth()), height = float(texture->getHeight());
    Rect quad, uv;
    if (glyph.kind == Glyph::KIND_WHOLE_CELL) {
        quad.xMax = b.xMax;
        quad.yMin = -b.yMax;
        uv.xMax = uv.yMax = 1;
        handler.drawBitmap(m, texture, quad, uv, color);
        return;
    }
    // Width, height and font size are divisors below, and an empty glyph has nothing to draw.
    if (b.xMax <= 0 || b.yMax <= 0 || width <= 0 || height <= 0 || glyph.fontSize == 0) return;
    Rect block;
    if (!glyphBlock(glyph, GlyphEffect(), &block)) {
        block.xMax = b.xMax * width;
        block.yMax = b.yMax * height;
    }
    const float w = block.xMax - block.xMin, h = block.yMax - block.yMin;
    // The minimum bounds give the origin's place within the cell: with xMin 0.25 and xMax 0.75 the
    // quad runs from -0.25 to 0.5 of the cell width.
    quad.xMin = -b.xMin;
    quad.xMax = b.xMax - b.xMin;
    quad.yMin = -b.yMin;
    quad.yMax = b.yMax - b.yMin;
    uv.xMin = block.xMin;
    // Trims the block to its used part: a block from 64 to 96 with b.xMax 0.75 ends at 96 - 32 *
    // 0.25 = 88.
    uv.xMax = block.xMax - w * (1 - b.xMax);
    uv.yMin = block.yMin;
    uv.yMax = block.yMax - h * (1 - b.yMax);
    if ((glow || blurX || blurY) && isOutlineGlyph(glyph)) {
        const float g = glyphProviders().outline->getGlyphScale();
        // Blur wins when both effects are asked for; the glow is then ignored.
        const bool blur = blurX || blurY;
        const float px = float(blur ? blurX : glow), py = float(blur ? blurY : glow);
        GlyphEffect effect;
        if (blur) {
            effect.blurX = uint8_t(blurX);
            effect.blurY = uint8_t(blurY);
        } else {
            effect.glow = uint8_t(glow);
        }
        Rect effectBlock;
        // The effect has its own block, with the padding added in texels to uv and in cell
        // fractions to the quad, which is multiplied by w and h later. With w 32, scale 2 and
        // radius 3 that is 12 texels, or 0.375. If the block cannot be placed, the plain glyph's
        // values stay in use.
        if (glyphBlock(glyph, effect, &effectBlock)) {
            uv.xMin = effectBlock.xMin;
            uv.xMax = effectBlock.xMin + w * b.xMax + 2 * g * px;
            uv.yMin = effectBlock.yMin;
            uv.yMax = effectBlock.yMin + h * b.yMax + 2 * g * py;
            quad.xMax += 2 * g * px / w;
            quad.yMax += 2 * g * py / h;
        }
    }
    // Converts rendered pixels to font units. The glyph scale of the rendering is not divided out
    // here because displayGlyphRecords has it in em; the zone factor likewise cancels the division
    // in the record's scale.
    const float units = (kUnitsPerEm / float(glyph.fontSize)) * (zones ? Font::kZoneUnits : 1.0f);
    quad.xMin *= units * w;
    quad.xMax *= units * w;
    quad.yMin *= units * h;
    quad.yMax *= units * h;
    uv.xMin /= width;
    uv.xMax /= width;
    uv.yMin /= height;
    uv.yMax /= height;
    handler.drawBitmap(m, texture, quad, uv, color);
}

} // namespace

void displayGlyphRecords(Character* character, std::vector<TextGlyphRecord>& records, MovieDefinition* movie,
                         const Point& offset, const Color* colorOverride, int glow, int blurX, int blurY,
                         const Matrix* textMatrix) {
    RenderHandler* handler = getRenderHandler();
    if (!handler) return;
    Matrix base =
        textMatrix ? multiply(character->getWorldMatrix(), *textMatrix) : character->getWorldMatrix();
    base.tx = finite(base.tx + base.a * offset.x + base.b * offset.y);
    base.ty = finite(base.ty + base.c * offset.x + base.d * offset.y);
    if (handler->pixelSnapping) {
        base.tx = snap(base.tx, *handler);
        base.ty = snap(base.ty, *handler);
    }
    const FreeTypeGlyphProvider* outline = glyphProviders().outline;
    const float em = kUnitsPerEm * (outline ? outline->getGlyphScale() : 1.0f);
    const CxForm& cxform = character->getWorldCxForm();
    const float pixelScale = character->getPixelScale();
    // The pen carries over from one record to the next, so a record without an offset continues
    // where the previous one ended.
    float x = 0, y = 0;
    for (TextGlyphRecord& record : records) {
        // The font is looked up on first draw and kept in the record. A record whose font is
        // undefined is skipped whole and leaves the pen where it was.
        if (!record.font && record.resolveFontById) {
            CharacterDef* def = movie ? movie->getCharacterDef(record.fontId) : nullptr;
            if (!def || !def->is(CLASS_FONT)) {
                logError("error: text style with undefined font; font_id = %d\n", record.fontId);
                continue;
            }
            record.font = static_cast<Font*>(def);
        }
        const bool zones = record.font && record.font->hasZones();
        const float scale = record.textHeight / em / (zones ? Font::kZoneUnits : 1.0f);
        if (record.hasXOffset) x = record.xOffset;
        if (record.hasYOffset) y = record.yOffset;
        const Color color = cxform.transform(colorOverride ? *colorOverride : record.color);
        // One fill for every record, so drawing text allocates nothing (the player runs on one thread).
        static std::vector<FillStyle> fill(1);
        static const std::vector<LineStyle> noLines;
        fill[0].color = cxform.transform(record.color);
        for (const Glyph& glyph : record.glyphs) {
            const Matrix m = glyphMatrix(base, x, y, scale, *handler);
            // A missing character still moves the pen by its advance, so the text after it keeps
            // its place.
            if (glyph.glyphIndex == -1 && !glyph.texture) {
                handler->setMatrix(m);
                handler->lineStyleColor(color);
                handler->drawLineStrip(kMissingBox, kMissingBoxPoints);
            } else {
                if (record.underline && scale != 0) {
                    // The advance is in pen units but the matrix scales by the record's scale, so
                    // it is divided out first: 10 at scale 0.02 becomes 500 and is drawn 10 long.
                    // A zero scale would divide by zero, hence the test above.
                    const float underline[] = {0, kUnderlineY, glyph.advance / scale, kUnderlineY};
                    handler->setMatrix(m);
                    handler->lineStyleColor(color);
                    handler->drawLineStrip(underline, 2);
                }
                // A texture takes precedence over a shape; a glyph index without a shape draws
                // nothing and still advances.
                if (glyph.texture) {
                    drawTexturedGlyph(*handler, m, glyph, zones, color, glow, blurX, blurY);
                } else if (ShapeCharacterDef* shape =
                               record.font ? record.font->getGlyphShape(glyph.glyphIndex) : nullptr) {
                    shape->displayWithStyles(m, cxform, pixelScale, fill, noLines);
                }
            }
            x += glyph.advance;
        }
    }
    // Glyphs placed in the atlases while drawing reach their textures before the batch that uses them.
    const GlyphProviders& providers = glyphProviders();
    if (TextureCache* bitmaps = providers.bitmap ? providers.bitmap->getTextureCache() : nullptr)
        bitmaps->unlock();
    if (GlyphTextureCache* outlines = outline ? outline->getGlyphCache() : nullptr) outlines->unlock();
}

} // namespace plume
