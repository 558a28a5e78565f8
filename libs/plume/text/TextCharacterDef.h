#pragma once

#include "plume/base/Color.h"
#include "plume/base/Matrix.h"
#include "plume/base/Rect.h"
#include "plume/base/SmartPtr.h"
#include "plume/display/CharacterDef.h"
#include "plume/text/Glyph.h"

#include <vector>

namespace plume {

class Font;
class MovieDefinition;
class Stream;
struct GlyphEffect;
struct Point;

// A run of glyphs in one style: its font, colour, offsets and height in pixels.
struct TextGlyphRecord {
    int fontId = -1;
    smart_ptr<Font> font;
    Color color{255, 255, 255, 255};
    bool underline = false;
    float xOffset = 0;
    float yOffset = 0;
    float textHeight = 1.0f;
    bool hasXOffset = false;
    bool hasYOffset = false;
    bool resolveFontById = true;
    std::vector<Glyph> glyphs;
};

// What a CSMTextSettings tag says of a text's rendering.
struct CsmSettings {
    bool useFlashType = false;
    int gridFit = 0; // not 0: pixel snapping
    float thickness = 0;
    float sharpness = 0;

    void read(Stream* in);
};

// Static text of DefineText and DefineText2: glyph records laid out by the authoring tool.
class TextCharacterDef : public CharacterDef {
public:
    TextCharacterDef(Player* player, MovieDefinition* movie) : CharacterDef(player), movie_(movie) {}

    void read(Stream* in, int tagCode);
    // CSMTextSettings for this text.
    void csmTextSetting(Stream* in, int tagCode) override;
    void display(Character* instance) override;
    void getBound(Rect* bound) const override { *bound = bounds_; }

    const std::vector<TextGlyphRecord>& records() const { return records_; }
    const Matrix& getTextMatrix() const { return matrix_; }
    bool usesFlashType() const { return csm_.useFlashType; }
    int getGridFit() const { return csm_.gridFit; }
    float getThickness() const { return csm_.thickness; }
    float getSharpness() const { return csm_.sharpness; }

private:
    MovieDefinition* movie_;
    Rect bounds_;
    Matrix matrix_;
    std::vector<TextGlyphRecord> records_;
    CsmSettings csm_;
};

// The glyph's block in the atlas that holds its texture, in pixels, rendered there first when it is not
// yet; false without an atlas.
bool glyphBlock(const Glyph& glyph, const GlyphEffect& effect, Rect* block);

// Draws glyph records with the character's world transforms, moved by `offset`; glyph effects apply to
// device glyphs of the outline provider only.
void displayGlyphRecords(Character* character, std::vector<TextGlyphRecord>& records, MovieDefinition* movie,
                         const Point& offset, const Color* colorOverride, int glow, int blurX, int blurY,
                         const Matrix* textMatrix = nullptr);

} // namespace plume
