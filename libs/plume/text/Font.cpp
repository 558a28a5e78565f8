#include "plume/text/Font.h"

#include "plume/base/Stream.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/script/ClassIds.h"
#include "plume/shapes/ShapeCharacterDef.h"
#include "plume/text/BitmapGlyphProvider.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/Glyph.h"
#include "plume/text/GlyphProviders.h"

namespace plume {

namespace {

constexpr int kDefineFont = 10;
constexpr int kDefineFont2 = 48;
constexpr int kDefineFont3 = 75;
constexpr int kFontInfo2 = 62;
constexpr int kGlyphShapeTag = 22;     // DefineFont2 and 3 glyphs read as DefineShape2 shapes
constexpr int kDefineFontShapeTag = 2; // DefineFont glyphs as DefineShape ones
constexpr const char kDefaultName[] = "Times New Roman";

enum FontFlags {
    BOLD = 1,
    ITALIC = 2,
    WIDE_CODES = 4,
    WIDE_OFFSETS = 8,
    ANSI = 16,
    SMALL_TEXT = 32,
    SHIFT_JIS = 64,
    HAS_LAYOUT = 128
};

enum InfoFlags {
    INFO_WIDE_CODES = 1,
    INFO_BOLD = 2,
    INFO_ITALIC = 4,
    INFO_ANSI = 8,
    INFO_SHIFT_JIS = 16,
    INFO_SMALL = 32
};

} // namespace

GlyphProviders& glyphProviders() {
    static GlyphProviders providers;
    return providers;
}

Font::Font(Player* player) : CharacterDef(player), name_(kDefaultName) {}

Font::~Font() = default;

bool Font::is(int classId) const {
    return classId == CLASS_FONT || CharacterDef::is(classId);
}

uint16_t Font::readCode(Stream* in) const {
    return wideCodes_ ? in->readU16() : in->readU8();
}

void Font::readGlyphShapes(Stream* in, int tagCode, const std::vector<uint32_t>& offsets, int32_t base) {
    shapes_.assign(offsets.size(), smart_ptr<ShapeCharacterDef>());
    for (size_t i = 0; i < offsets.size(); ++i) {
        in->setPosition(base + int32_t(offsets[i]));
        ShapeCharacterDef* shape = new ShapeCharacterDef(getPlayer());
        shapes_[i] = shape;
        shape->read(in, tagCode, false);
    }
}

void Font::readCodeTable(Stream* in, int count) {
    for (int i = 0; i < count; ++i)
        codes_[readCode(in)] = int16_t(i);
}

void Font::readLayout(Stream* in) {
    ascent_ = float(in->readS16());
    descent_ = float(in->readS16());
    leading_ = float(in->readS16());
    advances_.resize(shapes_.size());
    for (float& advance : advances_)
        advance = float(in->readS16());
    for (size_t i = 0; i < shapes_.size(); ++i) {
        Rect dropped;
        dropped.read(in);
    }
    const int pairs = in->readU16();
    for (int i = 0; i < pairs && in->getTagBytesLeft() > 0; ++i) {
        const uint16_t first = readCode(in);
        const uint16_t second = readCode(in);
        kerning_[uint32_t(first) << 16 | second] = float(in->readS16());
    }
}

void Font::read(Stream* in, int tagCode, MovieDefinition* movie) {
    const bool createNoShapes = movie && movie->getCreateFontShapes() != 0;
    if (tagCode == kDefineFont) {
        const int32_t base = in->getPosition();
        const uint32_t first = in->readU16();
        std::vector<uint32_t> offsets{first};
        const uint32_t count = first / 2;
        for (uint32_t i = 1; i < count && in->getTagBytesLeft() > 0; ++i)
            offsets.push_back(in->readU16());
        if (createNoShapes)
            shapes_.assign(offsets.size(), smart_ptr<ShapeCharacterDef>());
        else
            readGlyphShapes(in, kDefineFontShapeTag, offsets, base);
        return;
    }
    if (tagCode != kDefineFont2 && tagCode != kDefineFont3) return;
    const uint8_t flags = in->readU8();
    bold_ = (flags & BOLD) != 0;
    italic_ = (flags & ITALIC) != 0;
    wideCodes_ = (flags & WIDE_CODES) != 0;
    ansi_ = (flags & ANSI) != 0;
    smallText_ = (flags & SMALL_TEXT) != 0;
    shiftJis_ = (flags & SHIFT_JIS) != 0;
    in->readU8(); // language
    in->readStringWithLength(&name_);
    const int count = in->readU16();
    const int32_t base = in->getPosition();
    const bool wideOffsets = (flags & WIDE_OFFSETS) != 0;
    std::vector<uint32_t> offsets;
    for (int i = 0; i < count && in->getTagBytesLeft() > 0; ++i)
        offsets.push_back(wideOffsets ? in->readU32() : in->readU16());
    const uint32_t codeTable = wideOffsets ? in->readU32() : in->readU16();
    const int32_t codeStart = base + int32_t(codeTable);
    if (createNoShapes) {
        shapes_.assign(size_t(count), smart_ptr<ShapeCharacterDef>());
        if (codeStart >= in->getTagEndPosition()) return;
        in->setPosition(codeStart);
    } else {
        readGlyphShapes(in, kGlyphShapeTag, offsets, base);
        shapes_.resize(size_t(count));
        // Glyphs that do not end where the code table begins leave the font without codes.
        if (in->getPosition() != codeStart) return;
    }
    readCodeTable(in, count);
    if (flags & HAS_LAYOUT) readLayout(in);
}

void Font::readFontInfo(Stream* in, int tagCode) {
    in->readStringWithLength(&name_);
    const uint8_t flags = in->readU8();
    smallText_ = (flags & INFO_SMALL) != 0;
    shiftJis_ = (flags & INFO_SHIFT_JIS) != 0;
    ansi_ = (flags & INFO_ANSI) != 0;
    italic_ = (flags & INFO_ITALIC) != 0;
    bold_ = (flags & INFO_BOLD) != 0;
    wideCodes_ = (flags & INFO_WIDE_CODES) != 0;
    if (tagCode == kFontInfo2) in->readU8(); // language
    readCodeTable(in, int(shapes_.size()));
}

void Font::readAlignZones(Stream* in, int) {
    csmTableHint_ = int(in->readUInt(2));
    in->readUInt(6);
    zones_.assign(shapes_.size(), zone_record());
    for (zone_record& record : zones_) {
        const int count = in->readU8();
        for (int i = 0; i < count && in->getTagBytesLeft() > 0; ++i) {
            zone_data zone;
            zone.alignment = in->readFloat16();
            zone.range = in->readFloat16();
            record.zones.push_back(zone);
        }
        record.maskX = in->readBool();
        record.maskY = in->readBool();
        in->readUInt(6);
    }
}

void Font::copyFontInfo(const Font& other) {
    name_ = other.name_;
    smallText_ = other.smallText_;
    shiftJis_ = other.shiftJis_;
    ansi_ = other.ansi_;
    italic_ = other.italic_;
    bold_ = other.bold_;
    wideCodes_ = other.wideCodes_;
    ascent_ = other.ascent_;
    descent_ = other.descent_;
    leading_ = other.leading_;
    csmTableHint_ = other.csmTableHint_;
}

void Font::copyGlyphTables(const Font& other) {
    shapes_ = other.shapes_;
    codes_ = other.codes_;
    advances_ = other.advances_;
    kerning_ = other.kerning_;
    zones_ = other.zones_;
}

float Font::getDeviceLineHeight() {
    const GlyphProviders& providers = glyphProviders();
    if (bitmap_font_entity* bitmap =
            providers.bitmap ? providers.bitmap->get_font_entity(name_, bold_, italic_) : nullptr)
        return bitmap->getHeight();
    FaceMetrics metrics;
    if (providers.outline && providers.outline->getFaceMetrics(name_, bold_, italic_, &metrics))
        return metrics.ascender - metrics.descender;
    return 0;
}

float Font::getUnitsPerEm() {
    const GlyphProviders& providers = glyphProviders();
    if (providers.bitmap && providers.bitmap->get_font_entity(name_, bold_, italic_))
        return kBitmapUnitsPerEm;
    FaceMetrics metrics;
    if (providers.outline && providers.outline->getFaceMetrics(name_, bold_, italic_, &metrics))
        return metrics.unitsPerEm;
    return 1.0f;
}

ShapeCharacterDef* Font::getGlyphShape(int index) const {
    return index >= 0 && index < int(shapes_.size()) ? shapes_[size_t(index)].get() : nullptr;
}

float Font::getKerningAdjustment(uint16_t first, uint16_t second) const {
    const auto found = kerning_.find(uint32_t(first) << 16 | second);
    return found == kerning_.end() ? 0.0f : found->second;
}

bool Font::getGlyph(Glyph& out, uint32_t code, int size) {
    out.advance = kMissingAdvance;
    out.glyphIndex = -1;
    const auto embedded = code <= 0xFFFF ? codes_.find(uint16_t(code)) : codes_.end();
    if (embedded != codes_.end()) {
        out.glyphIndex = embedded->second;
        if (size_t(embedded->second) < advances_.size())
            out.advance = advances_[size_t(embedded->second)];
        else if (hasZones())
            out.advance = kMissingAdvance * kZoneUnits;
        return true;
    }
    out.code = code;
    out.fontSize = uint16_t(size);
    const GlyphProviders& providers = glyphProviders();
    bitmap_font_entity* bitmapFont =
        providers.bitmap ? providers.bitmap->get_font_entity(name_, bold_, italic_) : nullptr;
    BitmapInfo* texture = bitmapFont ? bitmapFont->get_char_info(code, size, out.bounds, out) : nullptr;
    if (texture) {
        out.fontEntity = bitmapFont;
    } else if (providers.outline) {
        texture =
            providers.outline->getCharImage(code, name_, bold_, italic_, size, &out.bounds, &out.advance);
        out.fontEntity = texture ? providers.outline->getFaceEntity(name_, bold_, italic_) : nullptr;
    }
    if (!texture) return false;
    out.texture = texture;
    if (hasZones()) out.advance *= kZoneUnits;
    return true;
}

} // namespace plume
