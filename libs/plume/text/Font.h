#pragma once

#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/display/CharacterDef.h"

#include <cstdint>
#include <map>
#include <vector>

namespace plume {

class MovieDefinition;
class ShapeCharacterDef;
class Stream;
struct Glyph;

// A font of the movie (DefineFont, DefineFont2, DefineFont3, with their info and align zones) or a device
// face a text names. Codes it does not embed come from the bitmap-font provider, then the outline one.
class Font : public CharacterDef {
public:
    static constexpr float kMissingAdvance = 512.0f;
    static constexpr float kZoneUnits = 20.0f; // a font with align zones has 20480 units an em
    static constexpr float kBitmapUnitsPerEm = 1024.0f;

    struct zone_data {
        float alignment = 0;
        float range = 0;
    };
    struct zone_record {
        std::vector<zone_data> zones;
        bool maskX = false;
        bool maskY = false;
    };

    explicit Font(Player* player);
    ~Font() override;

    bool is(int classId) const override;
    // The tag body after the font id, for tags 10, 48 and 75; any other reads nothing.
    void read(Stream* in, int tagCode, MovieDefinition* movie);
    void readFontInfo(Stream* in, int tagCode);
    void readAlignZones(Stream* in, int tagCode);
    void copyFontInfo(const Font& other);
    // The glyphs, codes, advances, kerning and zones of another font.
    void copyGlyphTables(const Font& other);
    void setName(const String& name) { name_ = name; }
    void setBold(bool bold) { bold_ = bold; }
    void setItalic(bool italic) { italic_ = italic; }
    // A device font's line height in its own units: the bitmap font's, else the outline face's ascender
    // minus descender, else 0.
    float getDeviceLineHeight();
    // 1024 for a bitmap font, the outline face's units, else 1.
    float getUnitsPerEm();

    // Whether the code can be drawn: an embedded glyph's index and advance, or a device glyph.
    bool getGlyph(Glyph& out, uint32_t code, int size);
    // Null past the glyphs or for a glyph not loaded.
    ShapeCharacterDef* getGlyphShape(int index) const;
    float getKerningAdjustment(uint16_t first, uint16_t second) const;
    bool hasZones() const { return !zones_.empty(); }

    const String& getName() const { return name_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    bool hasWideCodes() const { return wideCodes_; }
    int getGlyphCount() const { return int(shapes_.size()); }
    float getAscent() const { return ascent_; }
    float getDescent() const { return descent_; }
    float getLeading() const { return leading_; }
    const std::vector<float>& getAdvances() const { return advances_; }
    const std::vector<zone_record>& getZones() const { return zones_; }

private:
    void readGlyphShapes(Stream* in, int tagCode, const std::vector<uint32_t>& offsets, int32_t base);
    void readCodeTable(Stream* in, int count);
    void readLayout(Stream* in);
    uint16_t readCode(Stream* in) const;

    std::vector<smart_ptr<ShapeCharacterDef>> shapes_;
    String name_;
    bool smallText_ = false;
    bool shiftJis_ = false;
    bool ansi_ = true;
    bool italic_ = false;
    bool bold_ = false;
    bool wideCodes_ = false;
    std::map<uint16_t, int16_t> codes_;
    float ascent_ = 0;
    float descent_ = 0;
    float leading_ = 0;
    std::vector<float> advances_;
    std::map<uint32_t, float> kerning_; // first code << 16 | second code
    int csmTableHint_ = 0;
    std::vector<zone_record> zones_;
};

} // namespace plume
