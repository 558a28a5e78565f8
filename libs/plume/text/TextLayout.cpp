// Turning a field's text into glyph records: runs, line breaks, wrapping, alignment, entities, images.
#include "plume/base/HostInterface.h"
#include "plume/base/Log.h"
#include "plume/base/Utf8.h"
#include "plume/display/Character.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/render/Effect.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ClassIds.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/EditTextCharacterDef.h"
#include "plume/text/Font.h"
#include "plume/text/FontUnits.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/GlyphProviders.h"
#include "plume/text/GlyphTextureCache.h"
#include "plume/text/HtmlReader.h"

#include "lumora/video/ITexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace plume {

namespace {

// Runs at a size below this would divide by zero in the glyph providers; glyphs keep their size in 16
// bits.
constexpr int kMinRunSize = 1;
constexpr int kMaxRunSize = UINT16_MAX;
// The gutters at both ends of a line.
constexpr float kLineSlack = 2 * EditTextCharacter::kGutter;
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kLineFeed = 10;
constexpr uint32_t kCarriageReturn = 13;
// Laid out as a space of no width: a place to break a line that takes no room.
constexpr uint32_t kZeroWidthBreak = 17;
constexpr uint32_t kSpace = 32;
constexpr uint32_t kNoBreakSpace = 160;

// Shared by all fields, so one text full of missing glyphs can use up the messages of the others
// until resetMissingGlyphLog.
int missingGlyphLogsLeft = EditTextCharacter::kMaxMissingGlyphLogs;

struct Entity {
    const char* name; // after '&'
    uint32_t code;
};
// The semicolon is part of the name, so "&amp" without one stays plain text.
const Entity kEntities[] = {{"nbsp;", kNoBreakSpace}, {"amp;", '&'}, {"gt;", '>'}, {"lt;", '<'}};

constexpr float kMaxEffect = 255;

// Fractions are cut off and the ends clamped: 4.7 gives 4, 300 gives 255.
uint8_t effectParameter(float value) {
    return uint8_t(std::clamp(value, 0.0f, kMaxEffect));
}

// The units in one em of the outline provider's glyphs, or the plain em when there is no such
// provider.
float emSize() {
    const FreeTypeGlyphProvider* outline = glyphProviders().outline;
    return kUnitsPerEm * (outline ? outline->getGlyphScale() : 1.0f);
}

} // namespace

// The pen and the metrics of the run being laid out.
struct EditTextCharacter::LineState {
    float x = 0;        // pen, in the field
    float scale = 0;    // font units to pixels
    float lineStep = 0; // from one baseline to the next
    float drop = 0;     // from the top of a line to its baseline
    float baseline = 0;
};

void EditTextCharacter::resetMissingGlyphLog() {
    missingGlyphLogsLeft = kMaxMissingGlyphLogs;
}

// The x that a glyph's end must stay below. Bounds 200 wide with a right margin of 10 give 190
// less both gutters.
float EditTextCharacter::lineLimit() const {
    return (bounds_.xMax - bounds_.xMin) - rightMargin - kLineSlack;
}

// A negative indent may eat up the left margin but can't start a line left of 0.
float EditTextCharacter::lineOrigin() const {
    return std::max(0.0f, leftMargin + indent);
}

EditTextCharacter::TextAttributes EditTextCharacter::defaultAttributes() const {
    TextAttributes run;
    run.font = font;
    // Scripts may set any number; NaN counts as 0 and layout brings the size into range.
    run.size = std::isnan(textHeight) ? 0 : int(std::clamp(textHeight, 0.0f, float(kMaxRunSize)));
    run.color = color;
    return run;
}

// Lays the whole text out from nothing; pen, line start, break point, extents and caret are reset
// first because appendText and insertImage carry them from run to run. Without a font the field
// ends up with no records.
void EditTextCharacter::formatText() {
    invalidate();
    records_.clear();
    penX_ = penY_ = 0;
    lineStart_ = 0;
    breakRecord_ = breakGlyph_ = -1;
    extents_ = Rect();
    caretX_ = lineOrigin();
    caretY_ = 0;
    lineEnd_ = 0;
    if (!font) return;
    if (html_)
        html_reader::parse(this);
    else
        appendText(text_, defaultAttributes(), false);
    // Line breaks and wraps align the line they close; the last line has nothing after it, so it
    // is aligned here.
    alignLine(lineStart_, lineEnd_);
    if (definition_->multiline || records_.size() < 2) return;
    float lowest = 0;
    for (const TextGlyphRecord& record : records_)
        if (record.hasYOffset) lowest = std::max(lowest, record.yOffset);
    const TextGlyphRecord& first = records_.front();
    // Moves a single-line field's records together. With a first baseline of 20, a height of 16
    // and a lowest baseline of 20, the shift is (20 - 8) - 10 = 2.
    const float shift = (first.yOffset - first.textHeight / 2) - lowest / 2;
    for (TextGlyphRecord& record : records_)
        if (record.hasYOffset) record.yOffset += shift;
}

// Shifts everything from record `from` to the last one, so it must run before a record of the next
// line is opened. With a limit of 190 and a line ending at 150, right alignment moves it by 40 and
// centring by 20; left and justified lines stay put.
void EditTextCharacter::alignLine(int from, float lineEnd) {
    if (alignment != EditTextCharacterDef::ALIGN_RIGHT && alignment != EditTextCharacterDef::ALIGN_CENTER)
        return;
    const float room = lineLimit() - lineEnd;
    const float shift = alignment == EditTextCharacterDef::ALIGN_RIGHT ? room : room / 2;
    for (size_t i = size_t(std::max(0, from)); i < records_.size(); ++i)
        if (records_[i].hasXOffset) records_[i].xOffset += shift;
    caretX_ += shift;
}

// Keeps the runs of one line on a common baseline. If the last record sits at 12 and a bigger run
// needs 20, the records at 12 are lowered to 20; a run that needs only 10, or one with `lower`
// false, takes 12 instead.
float EditTextCharacter::settleBaseline(float baseline, bool lower) {
    if (records_.empty()) return baseline;
    const float lastY = records_.back().yOffset;
    if (baseline <= lastY || !lower) return lastY;
    // Records of one line hold the very same value, so the exact comparison stops at the line
    // before.
    for (size_t i = records_.size(); i > 0 && records_[i - 1].yOffset == lastY; --i)
        records_[i - 1].yOffset = baseline;
    return baseline;
}

// The reference holds only until the next record is added, which may move the vector's storage.
// Both offset flags are set because alignLine and formatText shift only records that have them.
TextGlyphRecord& EditTextCharacter::openRecord(const TextAttributes& run, float x, float y) {
    records_.emplace_back();
    TextGlyphRecord& record = records_.back();
    record.font = run.font;
    record.color = run.color;
    record.underline = run.underline;
    record.textHeight = float(run.size);
    record.xOffset = x;
    record.yOffset = y;
    record.hasXOffset = record.hasYOffset = true;
    record.resolveFontById = false;
    return record;
}

// Closes a line that the glyph just added has overrun, and carries the part after the last break
// point to a new line. The last record must hold that glyph, and line.x must not include its
// advance yet. Example: pen at 180, new glyph 15 wide, a space of 5 and one letter of 10 before
// it: the old line ends at 195 - 5 - 25 = 165, and the new pen stands 25 past the left margin.
void EditTextCharacter::wrapLine(const TextAttributes& run, LineState& line) {
    TextGlyphRecord& closed = records_.back();
    const int closedIndex = int(records_.size()) - 1;
    // The line's end as if the glyph that crossed the limit were on it; what moves is taken off again.
    float oldEnd = line.x + closed.glyphs.back().advance;
    std::vector<Glyph> moved;
    // No break point on this line: the word is split and just the last glyph moves.
    if (breakGlyph_ < 0 || breakRecord_ < lineStart_) {
        moved.push_back(closed.glyphs.back());
        closed.glyphs.pop_back();
    } else {
        oldEnd -= records_[size_t(breakRecord_)].glyphs[size_t(breakGlyph_)].advance;
        if (breakRecord_ == closedIndex) {
            // The break glyph itself goes to neither line. If it is the one that crossed the
            // limit, nothing moves and the new line starts empty.
            moved.assign(closed.glyphs.begin() + breakGlyph_ + 1, closed.glyphs.end());
            closed.glyphs.resize(size_t(breakGlyph_));
        } else {
            // The break lies in the record of an earlier run, so all glyphs of the current record
            // move and leave it empty.
            moved.swap(closed.glyphs);
        }
    }
    for (const Glyph& glyph : moved)
        oldEnd -= glyph.advance;
    // Must come before openRecord: alignLine would shift the new line's record too, and `closed`
    // may dangle once a record is added.
    alignLine(lineStart_, oldEnd);
    penY_ += line.lineStep;
    line.baseline = penY_ + line.drop;
    // A wrapped line starts at the margin without the indent, unlike one after a line break, which
    // starts at lineOrigin.
    line.x = leftMargin;
    TextGlyphRecord& next = openRecord(run, line.x, line.baseline);
    for (const Glyph& glyph : moved) {
        next.glyphs.push_back(glyph);
        line.x += glyph.advance;
    }
    lineStart_ = int(records_.size()) - 1;
    // The old indices point into the closed line; left in place they would break the next one in
    // the wrong spot.
    breakRecord_ = breakGlyph_ = -1;
}

// Lays out one run from where the last one stopped, and leaves the pen in penX_ and penY_ for the
// next. Each character passes through kerning, control codes, break points and entities before its
// glyph is fetched, measured and placed or wrapped.
void EditTextCharacter::appendText(const String& text, const TextAttributes& attributes, bool entities) {
    if (!attributes.font) return;
    TextAttributes run = attributes;
    run.size = std::clamp(run.size, kMinRunSize, kMaxRunSize);
    Font& face = *run.font;
    LineState line;
    // Fonts with zones have finer units, hence the further division.
    line.scale = float(run.size) / emSize() / (face.hasZones() ? Font::kZoneUnits : 1.0f);
    const float unitsPerEm = face.getUnitsPerEm();
    float lineHeight = unitsPerEm != 0 ? float(run.size) * face.getDeviceLineHeight() / unitsPerEm : 0;
    // A font without a line height, or without units per em, falls back to its size, so that lines
    // don't fall on top of each other.
    if (lineHeight == 0) lineHeight = float(run.size);
    line.lineStep = lineHeight + leading + face.getLeading() * line.scale;
    line.drop = float(run.size) + (face.getLeading() - face.getDescent()) * line.scale;
    // A run that needs more height than those before it on the line lowers them as well.
    line.baseline = settleBaseline(penY_ + line.drop, true);
    line.x = lineOrigin() + penX_;
    // Opened even for empty text; the loop and wrapLine count on a last record being there.
    openRecord(run, line.x, line.baseline);
    const float descent = face.getDescent() * line.scale;
    const char* cursor = text.c_str();
    uint32_t previous = 0;
    bool afterReturn = false;
    bool caretMoved = false;
    int laidOut = 0;
    for (uint32_t c = decodeNextChar(&cursor); c != 0; c = decodeNextChar(&cursor)) {
        line.x += face.getKerningAdjustment(uint16_t(previous), uint16_t(c)) * line.scale;
        previous = c;
        // A return and the feed right after it make one line break; a second feed breaks again,
        // since the skipped one clears the flag.
        const bool skippedFeed = c == kLineFeed && afterReturn;
        afterReturn = c == kCarriageReturn;
        if (skippedFeed) continue;
        if (c == kBackspace) {
            std::vector<Glyph>& glyphs = records_.back().glyphs;
            if (!glyphs.empty()) {
                line.x -= glyphs.back().advance;
                // The glyph stays in the record without width, so the next one is drawn over it. A
                // second backspace in a row finds a width of 0 and goes no further back.
                glyphs.back().advance = 0;
            }
            continue;
        }
        if (c == kCarriageReturn || c == kLineFeed) {
            // Aligned while the closed line's records are still the last ones.
            alignLine(lineStart_, line.x);
            penY_ += line.lineStep;
            line.baseline = penY_ + line.drop;
            line.x = lineOrigin();
            openRecord(run, line.x, line.baseline);
            lineStart_ = int(records_.size()) - 1;
            breakRecord_ = breakGlyph_ = -1;
            continue;
        }
        uint32_t code = c;
        float factor = 1.0f;
        if (c == kZeroWidthBreak || c == kSpace) {
            breakRecord_ = int(records_.size()) - 1;
            // The index this glyph will get when it is pushed below, so it has to be taken before
            // the push.
            breakGlyph_ = int(records_.back().glyphs.size());
            code = kSpace;
            factor = c == kSpace ? 1.0f : 0.0f;
        } else if (c == kNoBreakSpace) {
            // Drawn as a space but not noted as a break point, so the words around it stay
            // together; "&nbsp;" ends up the same way.
            code = kSpace;
        } else if (entities && c == '&') {
            // The cursor already stands after '&'. For "&lt;b" it moves on to 'b' and the glyph is
            // '<'; an unknown name leaves the '&' as text.
            for (const Entity& entity : kEntities) {
                const size_t length = std::strlen(entity.name);
                if (std::strncmp(cursor, entity.name, length) != 0) continue;
                cursor += length;
                code = entity.code == kNoBreakSpace ? kSpace : entity.code;
                break;
            }
        }
        Glyph glyph;
        // A missing glyph is still added to the record, so glyph counts and break indices stay in
        // step with the text.
        if (!face.getGlyph(glyph, code, run.size) && missingGlyphLogsLeft > 0) {
            --missingGlyphLogsLeft;
            logError("EditTextCharacter::display() -- missing glyph for char %d -- make sure character "
                     "shapes for font %s are being exported into your SWF file!\n",
                     int(code), face.getName().c_str());
        }
        glyph.fontSize = uint16_t(run.size);
        glyph.code = code;
        // From here on the advance is in pixels. The letter spacing is scaled with it, so it
        // counts in font units, and a zero-width break gets neither.
        glyph.advance = (glyph.advance + letterSpacing) * line.scale * factor;
        records_.back().glyphs.push_back(glyph);
        // A glyph that ends exactly on the limit wraps too.
        if (line.x + glyph.advance < lineLimit())
            line.x += glyph.advance;
        else
            wrapLine(run, line);
        // With the cursor at 3 the first three glyphs each move the caret, which ends up after the
        // third.
        if (laidOut++ < cursor_) {
            caretX_ = line.x;
            caretY_ = line.baseline;
            caretMoved = true;
        }
        extents_.xMin = std::min(extents_.xMin, line.x);
        extents_.xMax = std::max(extents_.xMax, line.x);
        extents_.yMin = std::min(extents_.yMin, line.baseline + descent);
        extents_.yMax = std::max(extents_.yMax, line.baseline + descent);
    }
    // Stored relative to the line's origin, which is added again when the next run starts.
    penX_ = line.x - lineOrigin();
    lineEnd_ = line.x;
    // Takes the caret from the baseline to the top of the line. A call that did not place it must
    // not lift an earlier position again.
    if (caretMoved) {
        caretX_ += face.getLeading() * line.scale;
        caretY_ -= line.drop;
    }
}

// Renders the glyphs ahead of drawing, once for each filter's effect and once plain.
void EditTextCharacter::preloadGlyphs() {
    const array<Filter>& filters = getEffect().filters;
    for (const Filter& filter : filters)
        preloadRecordGlyphs(&filter);
    preloadRecordGlyphs(nullptr);
}

void EditTextCharacter::preloadRecordGlyphs(const Filter* filter) {
    // Drop shadows and blurs are blurred glyphs, glows glowing ones; anything else the plain glyph.
    GlyphEffect effect;
    if (filter && (filter->kind == Filter::DROP_SHADOW || filter->kind == Filter::BLUR)) {
        effect.blurX = effectParameter(filter->blurX);
        effect.blurY = effectParameter(filter->blurY);
    } else if (filter && filter->kind == Filter::GLOW) {
        effect.glow = effectParameter(std::max(filter->blurX, filter->blurY));
    }
    for (const TextGlyphRecord& record : records_) {
        // Records of inserted images have no font and nothing to render here.
        if (!record.font) continue;
        for (const Glyph& laidOut : record.glyphs) {
            Glyph glyph;
            Rect block;
            // The glyph is fetched anew at the record's height. glyphBlock is called for its
            // effect on the atlas; the block itself is not used.
            if (record.font->getGlyph(glyph, laidOut.code, int(record.textHeight)) && glyph.texture)
                glyphBlock(glyph, effect, &block);
        }
    }
}

// Puts an image on the line like a single glyph. An exported bitmap of that name comes first, then
// a texture from the host; if neither is found the pen stays where it was.
void EditTextCharacter::insertImage(const String& name, int width, int height) {
    smart_ptr<BitmapInfo> image;
    CharacterDef* exported = findExportedResource(name);
    if (exported && exported->is(CLASS_BITMAP_CHARACTER))
        image = static_cast<BitmapCharacter*>(exported)->getBitmapInfo();
    HostInterface* host = getHostInterface();
    RenderHandler* handler = getRenderHandler();
    if (!image && host && handler) {
        HostInterface::Size size;
        if (lumora::video::ITexture* texture = host->findTexture(name.c_str(), &size)) {
            image = handler->createBitmapInfo(handler->createBitmapInfoParams(texture));
            // Gives up the reference to the texture once the bitmap has been made from it.
            texture->drop();
        }
    }
    if (!image) return;
    // A width or height below 1 means the image's own.
    if (width < 1) width = image->getWidth();
    if (height < 1) height = image->getHeight();
    Glyph glyph;
    glyph.kind = Glyph::KIND_WHOLE_CELL;
    glyph.texture = image;
    glyph.bounds.xMax = float(width);
    glyph.bounds.yMax = float(height);
    glyph.advance = float(width);
    glyph.fontSize = uint16_t(kUnitsPerEm);
    // The image stands on the baseline. With imageWrapWidthOnly the text already on the line is
    // not lowered to make room for its height.
    const float baseline = settleBaseline(penY_ + float(height), !imageWrapWidthOnly);
    TextAttributes run;
    // By the formula in appendText a run of this size has a scale of about 1, which suits bounds
    // and an advance given in pixels.
    run.size = int(emSize());
    TextGlyphRecord& record = openRecord(run, lineOrigin() + penX_, baseline);
    record.glyphs.push_back(glyph);
    penX_ += float(width);
    lineEnd_ = lineOrigin() + penX_;
}

} // namespace plume
