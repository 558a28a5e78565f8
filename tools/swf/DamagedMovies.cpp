#include "swf/DamagedMovies.h"

#include "swf/AbcAssembler.h"

#include <cmath>
#include <stdexcept>

namespace swf {

namespace {

constexpr int kDefineFont = 10;
constexpr uint32_t kNewStylesFlag = 16;
constexpr double kStarRadius = 4000; // twips

const char* const kDoublingBlock = R"(method entry
getlocal_0
pushscope
getlocal_0
pushstring "x"
setproperty s
L:
getlocal_0
getlocal_0
getproperty s
getlocal_0
getproperty s
add
setproperty s
jump L
end
script init=entry
end
)";

const char* const kDoublingActions = R"(push "s", "x"; setvariable
loop: push "s", "s"; getvariable; push "s"; getvariable; add2; setvariable; jump loop
)";

// The movie's one frame places character 1 at depth 1.
std::string placingFirst(SwfWriter& writer) {
    PlaceObject place;
    place.characterId = 1;
    writer.tags.placeObject(place);
    writer.tags.showFrame();
    return writer.write();
}

} // namespace

std::string chainedSpritesMovie(int count) {
    SwfWriter writer;
    writer.tags.chainedSprites(1, count);
    return placingFirst(writer);
}

Shape starFillShape(int edges) {
    const uint8_t red[4] = {255, 0, 0, 255};
    Shape shape = Shape::filledRectangle(2, 1, Rect{0, 8000, 0, 8000}, red);
    shape.records.clear();
    ShapeRecord move;
    move.move = true;
    move.fill1 = 1;
    move.x = int32_t(2 * kStarRadius);
    move.y = int32_t(kStarRadius);
    shape.records.push_back(move);
    int32_t x = move.x, y = move.y;
    for (int i = 1; i <= edges; ++i) {
        const double angle = 2 * M_PI * double((int64_t(i) * (edges / 2 - 1)) % edges) / edges;
        const int32_t nx = int32_t(std::lround(kStarRadius + kStarRadius * std::cos(angle)));
        const int32_t ny = int32_t(std::lround(kStarRadius + kStarRadius * std::sin(angle)));
        ShapeRecord edge;
        edge.kind = ShapeRecord::STRAIGHT;
        edge.x = nx - x;
        edge.y = ny - y;
        shape.records.push_back(edge);
        x = nx;
        y = ny;
    }
    return shape;
}

std::string starFillMovie(int edges) {
    SwfWriter writer;
    writer.tags.defineShape(starFillShape(edges));
    return placingFirst(writer);
}

std::string fontClaimingStylesMovie(int glyphs) {
    BitWriter font;
    font.u16(1);
    for (int i = 0; i < glyphs; ++i)
        font.u16(uint16_t(2 * glyphs));
    font.bits(0, 4); // fill index bits
    font.bits(0, 4); // line index bits
    font.bits(0, 1); // a style change record
    font.bits(kNewStylesFlag, 5);
    font.u8(0);   // no fill styles
    font.u8(255); // line styles: 65,535
    font.u16(65535);
    SwfWriter writer;
    writer.tags.tag(kDefineFont, font.data());
    return writer.write();
}

std::string selfPlacingSpriteMovie() {
    TagList frame;
    for (uint16_t depth : {1, 2}) {
        PlaceObject place;
        place.characterId = 1;
        place.depth = depth;
        frame.placeObject(place);
    }
    frame.showFrame();
    frame.end();
    SwfWriter writer;
    writer.tags.defineSprite(1, 1, frame);
    return placingFirst(writer);
}

std::string scenesPastTheFileMovie() {
    constexpr int kSceneTag = 86;
    constexpr uint32_t kClaimedLength = 100000;
    BitWriter scenes;
    scenes.vu32(0xFFFFFFFF);
    SwfWriter writer;
    writer.tags.tagWithLength(kSceneTag, kClaimedLength, scenes.data());
    return writer.write();
}

std::string selfShowingButtonMovie() {
    ButtonRecord itself;
    itself.characterId = 1;
    SwfWriter writer;
    writer.tags.defineButton2(1, false, {itself}, {});
    return placingFirst(writer);
}

std::string doublingTextMovie(bool as3) {
    const std::string text =
        as3 ? std::string("movie width=100 height=100\nattributes 8\nabc main\n") + kDoublingBlock +
                  "endabc\nshowframe\n"
            : std::string("movie\nactions\n") + kDoublingActions + "endactions\nshowframe\n";
    std::string movie, error;
    if (!compileSwfText(text, &movie, &error)) throw std::runtime_error(error);
    return movie;
}

std::string doublingTextAbc() {
    return assembleAbc(kDoublingBlock);
}

} // namespace swf
