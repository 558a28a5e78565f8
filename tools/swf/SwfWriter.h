#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace swf {

// Bits most significant first, then little-endian bytes: the field forms of SWF records.
class BitWriter {
public:
    void bits(uint32_t value, int count);
    void signedBits(int32_t value, int count) { bits(uint32_t(value), count); }
    void align();
    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    void bytes(const std::string& data);
    void string(const std::string& text); // zero-terminated
    void vu32(uint32_t value);
    const std::string& data();

    // The fewest bits that hold each value as a signed field.
    static int signedBitsFor(const std::vector<int32_t>& values);
    // The fewest bits that hold the value unsigned (0 for 0).
    static int unsignedBitsFor(uint32_t value);

private:
    std::string out_;
    uint8_t pending_ = 0;
    int pendingBits_ = 0;
};

struct Rect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0; // twips
};

// Scale and rotation as 16.16 fixed values; the translation in twips.
struct Matrix {
    bool hasScale = false;
    int32_t scaleX = 0x10000, scaleY = 0x10000;
    bool hasRotate = false;
    int32_t rotate0 = 0, rotate1 = 0;
    int32_t translateX = 0, translateY = 0;
};

// Multipliers in 8.8 fixed point, adds in colour units.
struct CxForm {
    bool hasMultiply = false;
    bool hasAdd = false;
    int32_t multiply[4] = {256, 256, 256, 256};
    int32_t add[4] = {0, 0, 0, 0};
};

void writeRect(BitWriter& out, const Rect& rect);
void writeMatrix(BitWriter& out, const Matrix& matrix);
void writeCxForm(BitWriter& out, const CxForm& cxform, bool withAlpha);

// zlib's deflate of the bytes.
std::string deflateBytes(const std::string& data);

// One clip-action record of a PlaceObject2 tag.
struct ClipAction {
    uint32_t flags = 0;
    uint8_t keyCode = 0;     // with flag 0x20000
    std::string actions;     // action bytes, End included when wanted
    int32_t lengthDelta = 0; // added to the true event length, to write a wrong one
};

struct PlaceObject {
    int code = 26; // 4, 26 or 70
    bool move = false;
    uint16_t depth = 1;
    int32_t characterId = -1; // none below 0
    bool hasMatrix = false;
    Matrix matrix;
    bool hasCxForm = false;
    CxForm cxform;
    int32_t ratio = -1;
    std::string name; // none when empty
    int32_t clipDepth = -1;
    int32_t blendMode = -1;
    std::string filterList; // raw FILTERLIST bytes (code 70)
    std::vector<ClipAction> clipActions;
    uint32_t allEventFlags = 0;
    bool wideEventFlags = true; // 32-bit event flags, as from SWF 6 on
};

// One character of a button: the states it shows in (bits: 1 up, 2 over, 4 down, 8 hit test).
struct ButtonRecord {
    enum States : uint8_t { UP = 1, OVER = 2, DOWN = 4, HIT = 8 };
    uint8_t states = UP;
    uint16_t characterId = 0;
    uint16_t depth = 1;
    Matrix matrix;
    CxForm cxform; // DefineButton2 only
};

// A DefineButton2 condition action: the transition bits (and the key code in bits 9-15), and its code.
struct ButtonAction {
    enum Conditions : uint16_t {
        ROLL_OVER = 0x01,
        ROLL_OUT = 0x02,
        PRESS = 0x04,
        RELEASE = 0x08,
        DRAG_OUT = 0x10,
        DRAG_OVER = 0x20,
        RELEASE_OUTSIDE = 0x40,
    };
    static uint16_t keyCode(int code) { return uint16_t(code << 9); }
    uint16_t conditions = RELEASE;
    std::string actions; // End included
};

// A button transition sound: the sound id (0: none) and its SOUNDINFO's sync stop and loops.
struct ButtonSound {
    uint16_t soundId = 0;
    bool syncStop = false;
    int loops = 0;
};
// A fill style: solid (type 0) or a bitmap fill (0x40-0x43) of a bitmap character.
struct FillStyle {
    uint8_t type = 0;
    uint8_t rgba[4] = {0, 0, 0, 255};
    uint16_t bitmapId = 0;
    Matrix bitmapMatrix;
};

struct LineStyle {
    uint16_t width = 20; // twips
    uint8_t rgba[4] = {0, 0, 0, 255};
};

// One shape record: a style change (any of move, fill0, fill1, line, new styles), or an edge in twips.
struct ShapeRecord {
    enum Kind { STYLE, STRAIGHT, CURVE };
    Kind kind = STYLE;
    bool move = false;
    int32_t x = 0, y = 0;                      // move target; straight delta; curve anchor delta
    int32_t cx = 0, cy = 0;                    // curve control delta
    int32_t fill0 = -1, fill1 = -1, line = -1; // below 0: unchanged
    bool newStyles = false;
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
};

// DefineShape (2), DefineShape2 (22), DefineShape3 (32) or DefineShape4 (83). Style index fields are
// as wide as the largest index any record names (or the `fillBits` / `lineBits` given above 0).
struct Shape {
    int code = 2;
    uint16_t id = 1;
    Rect bounds;
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    std::vector<ShapeRecord> records;
    int fillBits = 0;
    int lineBits = 0;

    // A closed rectangle in twips filled with fill style 1 on its right side.
    static Shape filledRectangle(int code, uint16_t id, const Rect& twips, const uint8_t rgba[4]);
    // A closed polygon through the corners (twips) filled inside, whichever way the corners turn.
    static Shape filledPolygon(int code, uint16_t id, const std::vector<std::pair<int32_t, int32_t>>& corners,
                               const uint8_t rgba[4]);
};

// A closed rectangle: a move to its corner with fill 1 (or none below 0) on the right, four edges.
std::vector<ShapeRecord> rectangleRecords(const Rect& twips, int32_t fill1 = 1);

// A font glyph: its outline (a SHAPE without styles), code and advance.
struct FontGlyph {
    std::vector<ShapeRecord> records;
    uint16_t code = 0;
    int16_t advance = 0;
};

// DefineFont (10), DefineFont2 (48) or DefineFont3 (75); tag 10 writes the outlines only.
struct Font {
    int code = 48;
    uint16_t id = 1;
    std::string name;
    bool bold = false, italic = false, wideCodes = false, wideOffsets = false;
    bool hasLayout = false;
    int16_t ascent = 0, descent = 0, leading = 0;
    std::vector<FontGlyph> glyphs;
    struct Kerning {
        uint16_t first, second;
        int16_t adjustment;
    };
    std::vector<Kerning> kerning;
};
std::string fontBody(const Font& font);
// DefineFontInfo (13) or DefineFontInfo2 (62) with the font's name, flags and codes.
std::string fontInfoBody(int code, const Font& font);
// DefineFontAlignZones: per glyph its (alignment, range) pairs as FLOAT16, mask X and mask Y set.
std::string alignZonesBody(uint16_t fontId, int csmHint,
                           const std::vector<std::vector<std::pair<float, float>>>& zones);
// DefineFontName.
std::string fontNameBody(uint16_t fontId, const std::string& name, const std::string& copyright);

// One run of a static text: a style byte's fields (below 0 or false: absent) and (index, advance) glyphs.
struct TextRecord {
    int32_t fontId = -1;
    uint16_t height = 0; // twips, with the font
    bool hasColor = false;
    uint8_t rgba[4] = {0, 0, 0, 255};
    bool hasX = false, hasY = false;
    int16_t x = 0, y = 0; // twips
    std::vector<std::pair<uint32_t, int32_t>> glyphs;
};

// DefineText (11) or DefineText2 (33); index and advance fields as wide as the values need unless given.
struct Text {
    int code = 11;
    uint16_t id = 1;
    Rect bounds;
    Matrix matrix;
    int glyphBits = 0;
    int advanceBits = 0;
    std::vector<TextRecord> records;
};
std::string textBody(const Text& text);
// DefineEditText (37): optional parts absent where their values say so (font id below 0, max length
// below 0, no layout, no colour, no text).
struct EditText {
    uint16_t id = 1;
    Rect bounds;
    bool wordWrap = false, multiline = false, password = false, readOnly = false, autoSize = false;
    bool noSelect = false, border = false, html = false, useOutlines = false;
    int32_t fontId = -1;
    uint16_t height = 240; // twips
    bool hasColor = false;
    uint8_t rgba[4] = {0, 0, 0, 255};
    int32_t maxLength = -1;
    bool hasLayout = false;
    uint8_t align = 0;
    uint16_t leftMargin = 0, rightMargin = 0; // twips
    int16_t indent = 0, leading = 0;          // twips
    std::string variable;
    bool hasText = false;
    std::string text;
};
std::string editTextBody(const EditText& field);
// CSMTextSettings; thickness and sharpness as 16.16 fixed values.
std::string csmTextSettingsBody(uint16_t textId, int useFlashType, int gridFit, int32_t thickness,
                                int32_t sharpness);

// The body of a shape tag, id first.
std::string shapeBody(const Shape& shape);
// The index bit counts, the records and the end record of a SHAPE, then byte alignment.
void writeShapeRecords(BitWriter& out, int code, const std::vector<ShapeRecord>& records, int fillBits = 0,
                       int lineBits = 0);

// One gradient record of a morph fill: start and end ratio and colour.
struct MorphGradientRecord {
    uint8_t startRatio = 0, endRatio = 0;
    uint8_t startRgba[4] = {0, 0, 0, 255};
    uint8_t endRgba[4] = {0, 0, 0, 255};
};

// A MORPHFILLSTYLE: solid (0), linear or radial gradient (0x10, 0x12) or bitmap (0x40-0x43).
struct MorphFillStyle {
    uint8_t type = 0;
    uint8_t startRgba[4] = {0, 0, 0, 255};
    uint8_t endRgba[4] = {0, 0, 0, 255};
    Matrix startMatrix, endMatrix;
    std::vector<MorphGradientRecord> gradients;
    uint16_t bitmapId = 0;
};

// A MORPHLINESTYLE, or for DefineMorphShape2 a MORPHLINESTYLE2 whose join and fill are written.
struct MorphLineStyle {
    uint16_t startWidth = 20, endWidth = 20; // twips
    uint8_t startRgba[4] = {0, 0, 0, 255};
    uint8_t endRgba[4] = {0, 0, 0, 255};
    uint8_t join = 0; // 2: a miter limit follows
    bool hasFill = false;
    MorphFillStyle fill;
};

// DefineMorphShape (46) or DefineMorphShape2 (84): the styles, then the start edges (which carry the
// style changes) and the end edges (moves and edges only).
struct MorphShape {
    int code = 46;
    uint16_t id = 1;
    Rect startBounds, endBounds;
    std::vector<MorphFillStyle> fills;
    std::vector<MorphLineStyle> lines;
    std::vector<ShapeRecord> startRecords, endRecords;

    // A rectangle filled with one solid fill that morphs into another rectangle (twips).
    static MorphShape rectangles(int code, uint16_t id, const Rect& from, const Rect& to,
                                 const uint8_t fromRgba[4], const uint8_t toRgba[4]);
};
std::string morphShapeBody(const MorphShape& morph);

// A sequence of tags: the body of a movie or of a sprite.
class TagList {
public:
    // A tag with its header; long headers for 63 bytes and more, or when asked.
    void tag(int code, const std::string& body, bool longHeader = false);
    // A header claiming `length` bytes followed by `body`, whatever its size.
    void tagWithLength(int code, uint32_t length, const std::string& body);

    void end() { tag(0, ""); }
    void showFrame() { tag(1, ""); }
    void frameLabel(const std::string& name);
    void setBackgroundColor(uint8_t r, uint8_t g, uint8_t b);
    void exportAssets(const std::vector<std::pair<uint16_t, std::string>>& entries);
    void importAssets(const std::string& url, const std::vector<std::pair<uint16_t, std::string>>& entries);
    void symbolClass(const std::vector<std::pair<uint16_t, std::string>>& entries);
    void sceneAndFrameLabels(const std::vector<std::pair<uint32_t, std::string>>& scenes,
                             const std::vector<std::pair<uint32_t, std::string>>& labels);
    void fileAttributes(uint8_t flags);
    void placeObject(const PlaceObject& place);
    void removeObject(uint16_t characterId, uint16_t depth);
    void removeObject2(uint16_t depth);
    // DefineShape with its bounds, one empty fill and line style list and an empty shape.
    void defineShape(uint16_t id, const Rect& bounds);
    void defineShape(const Shape& shape) { tag(shape.code, shapeBody(shape)); }
    // DefineBitsLossless (20) or DefineBitsLossless2 (36); `pixels` is the data before deflating (the
    // colour table first for format 3, whose table size byte is `tableSize`).
    void defineBitsLossless(int code, uint16_t id, uint8_t format, uint16_t width, uint16_t height,
                            const std::string& pixels, uint8_t tableSize = 0);
    // DefineBits (6), DefineBitsJPEG2 (21) or DefineBitsJPEG3 (35) around opaque image bytes.
    void defineBitsJpeg(int code, uint16_t id, const std::string& data);
    // The player's bitmap tag 200; `declaredLength` below 0 writes the data's own length.
    void bitmapData(uint16_t id, uint16_t width, uint16_t height, bool compressed, const std::string& data,
                    int64_t declaredLength = -1);
    void defineSprite(uint16_t id, uint16_t frameCount, const TagList& tags);
    // `depth` DefineSprite tags, each inside the one before, ids from `firstId` on; written in one pass.
    void nestedSprites(uint16_t firstId, int depth);
    // `count` one-frame sprites with ids from `firstId` on, each placing the next at depth 1 (the last
    // empty): placing the first builds a display list `count` clips deep.
    void chainedSprites(uint16_t firstId, int count);
    void doAction(const std::string& actions);
    // DefineSound: format, rate index (0-3: 5512 to 44100 Hz), sample size and channels, then the data.
    void defineSound(uint16_t id, int format, int rateIndex, bool sixteenBits, bool stereo,
                     uint32_t sampleCount, const std::string& data);
    // StartSound with a SOUNDINFO: sync stop, a loop count when above 0.
    void startSound(uint16_t id, bool syncStop, int loops = 0);
    // DefineButton: the records and the one action of a release.
    void defineButton(uint16_t id, const std::vector<ButtonRecord>& records, const std::string& actions);
    void defineButton2(uint16_t id, bool trackAsMenu, const std::vector<ButtonRecord>& records,
                       const std::vector<ButtonAction>& actions);
    // DefineButtonSound: roll out, roll over, press, release.
    void defineButtonSound(uint16_t buttonId, const ButtonSound (&sounds)[4]);
    // SoundStreamHead2 (45) or SoundStreamHead (18), and one SoundStreamBlock of data.
    void soundStreamHead(int code, int format, int rateIndex, bool sixteenBits, bool stereo,
                         uint16_t samplesPerBlock);
    void soundStreamBlock(const std::string& data) { tag(19, data); }
    void doInitAction(uint16_t spriteId, const std::string& actions);
    void defineMorphShape(const MorphShape& morph) { tag(morph.code, morphShapeBody(morph)); }
    // DefineVideoStream, and a VideoFrame carrying opaque frame data.
    void defineVideoStream(uint16_t id, uint16_t frameCount, uint16_t width, uint16_t height,
                           uint8_t deblocking, bool smoothing, uint8_t codecId);
    void videoFrame(uint16_t streamId, uint16_t frame, const std::string& data);

    const std::string& bytes() const { return bytes_; }
    void append(const std::string& raw) { bytes_ += raw; }

private:
    std::string bytes_;
};

// A whole movie: header, frame rectangle, rate, frame count and the tags.
class SwfWriter {
public:
    uint8_t version = 10;
    Rect frame{0, 480 * 20, 0, 320 * 20};
    uint16_t frameRate = 30 << 8; // 8.8 fixed point
    uint16_t frameCount = 1;
    bool compressed = false;
    int64_t declaredLength = -1; // the header's file length; below 0 the true length
    TagList tags;

    std::string write() const;
};

// A movie from readable text, a tag a line (see make_swf); on a bad line, false and `error` says why.
bool compileSwfText(const std::string& text, std::string* swf, std::string* error);
// The same for a readable file, whose "include" lines name files beside it (SwfMacros.h).
bool compileSwfFile(const std::string& path, std::string* swf, std::string* error);

} // namespace swf
