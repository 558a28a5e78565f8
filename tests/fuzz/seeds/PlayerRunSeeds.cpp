// Seeds of the targets that play movies, run byte code, draw shapes and open device fonts: movies of
// every tag and of scripts in both languages, the sample block, shapes with curves, a written TrueType
// font, and the movies, blocks and shapes that once crashed or froze the player.
#include "SeedFolders.h"

#include "support/TrueTypeWriter.h"
#include "swf/AbcAssembler.h"
#include "swf/DamagedMovies.h"
#include "swf/SampleMovies.h"
#include "swf/SwfWriter.h"

namespace fuzzseeds {

namespace {

// A movie playing ActionScript 2 on two frames: a clip made, moved and sent messages, a text field, a
// button and a drawing.
const char* const kScriptedMovie = R"(movie frames=2 rate=30
rect 22 1 0 0 40 40 ff0000ff
sprite 2 2
place 1 1
showframe
actions
push 5, "_x"; setvariable
endactions
showframe
endsprite
edittext 3 -1 12 0 0 100 20 000000ff - - hello
button 4
record uh 1 1
on release
push "pressed", 1; setvariable
endon
endbutton
place 1 2 10 10 name=clip
place 2 3 name=text
place 3 4 50 50
actions
push "lc", 0, "LocalConnection"; newobject; setvariable
push "x", 1, "lc"; getvariable; push "connect"; callmethod; pop
push "f", "x", 2, "lc"; getvariable; push "send"; callmethod; pop
push "clip"; getvariable; push 2; call
push 0, 0, 100, 100, 4, "clip"; getvariable; push "lineTo"; callmethod; pop
endactions
showframe
actions
push 1; call
endactions
showframe
)";

// An ActionScript 3 movie whose main class adds a sprite, draws into it and listens for frames.
const char* const kScriptedAS3Movie = R"(movie width=100 height=100
attributes 8
abc main
method entry
getlocal_0
pushscope
returnvoid
end
method ctor locals=2
getlocal_0
pushscope
getlocal_0
constructsuper 0
findpropstrict flash.display::Sprite
constructprop flash.display::Sprite 0
setlocal_1
getlocal_0
getlocal_1
callpropvoid addChild 1
getlocal_0
pushstring "enterFrame"
newfunction onFrame
callpropvoid addEventListener 2
returnvoid
end
method onFrame params=*
returnvoid
end
method empty
returnvoid
end
class Main extends flash.display::MovieClip init=ctor cinit=empty
end
script init=entry
trait class Main id=1
end
endabc
symbol 0 Main
showframe
)";

// Movies whose scripts never end: a frame that calls itself, one that jumps to itself at each pass of
// the timeline, and one that makes objects without end.
const std::pair<const char*, const char*> kEndlessMovies[] = {
    {"frame-calling-itself.swf", "movie\nactions\npush 1; call\nendactions\nshowframe\n"},
    {"frame-jumping-to-itself.swf",
     "movie frames=2\nactions\nloop: jump loop\nendactions\nshowframe\nshowframe\n"},
    {"endless-objects.swf", "movie\nactions\nloop: push \"head\", \"next\", \"head\"; getvariable; push 1; "
                            "initobject; setvariable; jump loop\nendactions\nshowframe\n"},
};

void writeSwfPlaySeeds(const SeedFolders& folders) {
    folders.seed("swf_play", "every-tag.swf", swf::everyTagMovie(false));
    folders.seed("swf_play", "every-tag-compressed.swf", swf::everyTagMovie(true));
    // make_pair turns both texts into plain pointers, which gives the two pairs one type, as the
    // braced list needs.
    for (const auto& text : {std::make_pair("scripted.swf", kScriptedMovie),
                             std::make_pair("scripted-as3.swf", kScriptedAS3Movie)}) {
        std::string movie, error;
        // A script text that does not compile stops the whole run with the compiler's message, so
        // a mistake in a text cannot pass as a missing or empty seed.
        if (!swf::compileSwfText(text.second, &movie, &error)) throw std::runtime_error(error);
        folders.seed("swf_play", text.first, movie);
    }
    folders.regression("swf_play", "empty.swf", "");
    swf::SwfWriter flat;
    // An empty frame rectangle and a rate of zero give a player nothing to divide by when it works
    // out a scale or a frame time.
    flat.frame = swf::Rect{0, 0, 0, 0};
    flat.frameRate = 0;
    folders.regression("swf_play", "no-area-no-rate.swf", flat.write());
    folders.regression("swf_play", "chained-sprites.swf", swf::chainedSpritesMovie(1000));
    folders.regression("swf_play", "self-showing-button.swf", swf::selfShowingButtonMovie());
    folders.regression("swf_play", "self-placing-sprite.swf", swf::selfPlacingSpriteMovie());
    folders.regression("swf_play", "scenes-past-the-file.swf", swf::scenesPastTheFileMovie());
    swf::SwfWriter longAbc;
    // Bit 8 of the file attributes marks the movie as ActionScript 3, which the ABC tag below
    // belongs to.
    longAbc.tags.fileAttributes(8);
    // Tag 82 is DoABC. Its stated length is 16 bytes short of 2^31, while the body given is one
    // small ABC block, so the length runs far past the end of the file.
    longAbc.tags.tagWithLength(82, 0x7FFFFFF0, swf::everyFamilyAbc());
    folders.regression("swf_play", "abc-past-the-file.swf", longAbc.write());
    folders.regression("swf_play", "star-fill.swf", swf::starFillMovie(3000));
    folders.regression("swf_play", "font-claiming-styles.swf", swf::fontClaimingStylesMovie(67));
    // These texts are compiled here but not run, so scripts without an end do not hold up the seed
    // writer.
    for (const auto& text : kEndlessMovies) {
        std::string movie, error;
        if (!swf::compileSwfText(text.second, &movie, &error)) throw std::runtime_error(error);
        folders.regression("swf_play", text.first, movie);
    }
    folders.regression("swf_play", "doubling-text.swf", swf::doublingTextMovie(false));
    folders.regression("swf_play", "doubling-text-as3.swf", swf::doublingTextMovie(true));
    std::string corrupt = swf::everyTagMovie(true);
    // The first 8 bytes of a SWF file are its signature, version and length and stay uncompressed.
    // Byte 8 is thus the first of the zlib stream, and zero there names no deflate method, so
    // inflating fails at the header.
    corrupt[8] = 0;
    folders.regression("swf_play", "zlib-header.swf", corrupt);
}

// This target's files are bare ABC blocks without a movie around them, so scripts are assembled
// directly and each needs a script whose init method starts the work.
void writeAs3RunSeeds(const SeedFolders& folders) {
    folders.seed("as3_run", "every.abc", swf::everyFamilyAbc());
    // The entry method stores the function as property f of its own object, then calls it there.
    // Each call finds f on the same object and calls it again, so the depth grows without a
    // condition to end it.
    folders.regression(
        "as3_run", "recursion.abc",
        swf::assembleAbc("method down\ngetlocal_0\ncallpropvoid f 0\nreturnvoid\nend\n"
                         "method entry\ngetlocal_0\nnewfunction down\nsetproperty f\n"
                         "getlocal_0\ncallpropvoid f 0\nreturnvoid\nend\nscript init=entry\nend\n"));
    // The op line gives raw bytes because the count is not one a normal call would carry. Its last
    // five bytes are a variable-length integer of seven bits a byte: four full bytes and four more
    // bits make 32 ones, while a single value has been pushed.
    folders.regression("as3_run", "count-of-all-ones.abc",
                       swf::assembleAbc("method m\npushbyte 1\nop 4600FFFFFFFF0F\nreturnvoid\nend\n"
                                        "script init=m\nend\n"));
    // The label stands on the jump itself, so the method makes no calls and grows no stack, and a
    // limit on either would not end it.
    folders.regression("as3_run", "jump-to-itself.abc",
                       swf::assembleAbc("method spin\nS:\njump S\nend\nscript init=spin\nend\n"));
    folders.regression("as3_run", "doubling-text.abc", swf::doublingTextAbc());
    // Each new object keeps the previous head in its next property and then becomes the head. The
    // whole chain stays reachable, so a garbage collector can free none of it and memory grows
    // with each pass.
    folders.regression(
        "as3_run", "endless-objects.abc",
        swf::assembleAbc("method grow\ngetlocal_0\npushscope\nL:\ngetlocal_0\npushstring \"next\"\n"
                         "getlocal_0\ngetproperty head\nnewobject 1\nsetproperty head\njump L\nend\n"
                         "script init=grow\nend\n"));
}

// A DefineShape body after its id, with the tag code and tolerance byte of the target first.
std::string shapeInput(uint8_t pick, const swf::Shape& shape) {
    // The body must hold at least the two bytes of the id, since substr throws when it starts past
    // the end.
    return std::string(1, char(pick)) + swf::shapeBody(shape).substr(2);
}

void writeShapeTessellationSeeds(const SeedFolders& folders) {
    const uint8_t red[4] = {255, 0, 0, 255};
    // The four DefineShape tag codes, in the order that pick indexes them. The shape has to be
    // written for the code its leading byte picks, because the layout of styles differs between
    // these tags.
    const int codes[] = {2, 22, 32, 83};
    for (uint8_t pick = 0; pick < 4; ++pick) {
        swf::Shape shape = swf::Shape::filledRectangle(codes[pick], 1, swf::Rect{0, 2000, 0, 2000}, red);
        shape.lines.emplace_back();
        swf::ShapeRecord restyle;
        restyle.newStyles = true;
        // New styles replace the table in use, so the fills are copied for fill 1 to go on naming
        // the red one. Style numbers count from 1, and 0 means none.
        restyle.fills = shape.fills;
        restyle.fill1 = 1;
        restyle.line = 1;
        restyle.move = true;
        restyle.x = restyle.y = 400;
        // Curve and line offsets are relative to the pen. From 400, 400 the control point is 700,
        // 1000 and the curve ends at 1000, 400; the straight edge of -600 then returns to 400,
        // 400. The outline closes inside the 2000 by 2000 rectangle.
        swf::ShapeRecord curve;
        curve.kind = swf::ShapeRecord::CURVE;
        curve.cx = 300;
        curve.cy = 600;
        curve.x = 300;
        curve.y = -600;
        swf::ShapeRecord back;
        back.kind = swf::ShapeRecord::STRAIGHT;
        back.x = -600;
        // Order matters here: the restyle moves the pen and picks the styles that the two edges
        // after it use.
        shape.records.insert(shape.records.end(), {restyle, curve, back});
        // The low two bits hold the tag pick and the next two the tolerance pick, both the same
        // number here: pick 2 gives 2 | 8 = 10, with a shape written for code 32.
        const std::string input = shapeInput(uint8_t(pick | pick << 2), shape);
        folders.seed("shape_tessellation", "shape-" + std::to_string(codes[pick]) + ".bin", input);
        // The first cut leaves the leading byte alone with no shape behind it. Later ones add 9
        // bytes at a time and stop short of the full input, which is already a seed.
        for (size_t cut = 1; cut < input.size(); cut += 9)
            folders.regression("shape_tessellation",
                               "shape-" + std::to_string(codes[pick]) + "-cut-" + std::to_string(cut) +
                                   ".bin",
                               input.substr(0, cut));
    }
    // The leading byte is 4: tag pick 0, which is code 2, and tolerance pick 1.
    folders.regression("shape_tessellation", "star.bin",
                       shapeInput(uint8_t(1 << 2), swf::starFillShape(400)));
}

void writeFreeTypeFontSeeds(const SeedFolders& folders) {
    const std::string font = testsupport::trueTypeFile(testsupport::sampleTrueTypeFont());
    // The byte before the font is built with a count because one of the picks is zero, which would
    // end a C string and be lost from a literal.
    for (char pick : {'\x00', '\x01', '\x07'})
        folders.seed("freetype_font", "face-" + std::to_string(int(pick)) + ".ttf",
                     std::string(1, pick) + font);
    folders.regression("freetype_font", "huge-glyph.ttf",
                       "\x01" + testsupport::trueTypeFile(testsupport::hugeGlyphTrueTypeFont()));
    // Cuts are counted in font bytes, after the leading pick byte, so the smallest file holds two
    // bytes. Stepping by 23 moves the cut through the tables without writing a file for each
    // length.
    for (size_t cut = 1; cut < font.size(); cut += 23)
        folders.regression("freetype_font", "cut-" + std::to_string(cut) + ".ttf",
                           "\x01" + font.substr(0, cut));
}

} // namespace

// A script text that fails to compile throws out of the first call, and the files of the three
// later targets are then not written.
void writePlayerRunSeeds(const SeedFolders& folders) {
    writeSwfPlaySeeds(folders);
    writeAs3RunSeeds(folders);
    writeShapeTessellationSeeds(folders);
    writeFreeTypeFontSeeds(folders);
}

} // namespace fuzzseeds
