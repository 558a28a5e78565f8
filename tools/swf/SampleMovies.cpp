/*
 * Builds two fixed samples in memory: a whole movie put together tag by tag, and an ABC block
 * assembled from text. The movie's tags go out in the order of the calls on its tag list, so each
 * character is defined before a later tag exports, places or plays it. Nothing is read from
 * outside, so the only thing that varies is whether the movie is compressed.
 */
#include "swf/SampleMovies.h"

#include "swf/AbcAssembler.h"
#include "swf/ActionAssembler.h"
#include "swf/AdpcmEncoder.h"
#include "swf/SwfWriter.h"

namespace swf {

std::string everyTagMovie(bool compressed) {
    SwfWriter movie;
    movie.version = 6;
    // Matches the two showFrame calls on the outer list; the one on the inner list belongs to the
    // sprite, which declares its own single frame.
    movie.frameCount = 2;
    movie.compressed = compressed;
    TagList& t = movie.tags;
    t.fileAttributes(0x08);
    t.setBackgroundColor(1, 2, 3);
    t.defineShape(1, Rect{0, 200, 0, 100});
    t.defineBitsLossless(36, 2, 5, 2, 2, std::string(16, '\x40'));
    // Two bytes a pixel make 6 bytes for a row of 3, and rows are padded to a multiple of four,
    // hence 8.
    t.defineBitsLossless(20, 3, 4, 3, 1, std::string(8, '\x1f'));
    // Two colours of three bytes, then one row of two indices, 0 and 1, padded to four bytes. The
    // last argument below is the colour count less one.
    std::string indexed = std::string("\x10\x20\x30\x40\x50\x60", 6) + std::string{0, 1, 0, 0};
    t.defineBitsLossless(20, 4, 3, 2, 1, indexed, 1);
    t.defineBitsJpeg(21, 5, std::string(12, '\xff'));
    t.bitmapData(6, 2, 2, true, std::string(16, '\x7f'));
    t.exportAssets({{1, "box"}, {2, "image"}});
    t.symbolClass({{0, "Main"}});
    t.sceneAndFrameLabels({{0, "Scene 1"}}, {{1, "end"}});
    TagList inner;
    inner.placeObject(PlaceObject{});
    inner.showFrame();
    t.defineSprite(7, 1, inner);
    PlaceObject place;
    place.depth = 1;
    place.characterId = 1;
    place.hasMatrix = true;
    place.matrix.hasScale = true;
    place.matrix.scaleX = 0x20000;
    place.hasCxForm = true;
    place.cxform.hasMultiply = true;
    place.name = "shape";
    place.ratio = 100;
    // The shape at depth 1 clips what lies up to depth 3, so the sprite placed at depth 2 is
    // masked by it.
    place.clipDepth = 3;
    ClipAction load;
    load.flags = 0x20001;
    load.keyCode = 32;
    load.actions = std::string{0x07, 0x00};
    place.clipActions.push_back(load);
    t.placeObject(place);
    PlaceObject filtered;
    filtered.code = 70;
    filtered.depth = 2;
    filtered.characterId = 7;
    filtered.blendMode = 2;
    // The filter list is given as raw bytes: one filter, of kind 1 (blur), 4.0 by 4.0 in 16.16
    // fixed point, with one pass in the top five bits of the last byte.
    BitWriter filters;
    filters.u8(1);
    filters.u8(1);
    filters.u32(0x40000);
    filters.u32(0x40000);
    filters.u8(0x08);
    filtered.filterList = filters.data();
    t.placeObject(filtered);
    // The push record's length, 5, covers the type byte and "abc" with its closing zero. The
    // braces keep the zero bytes, at which a plain literal would be cut short.
    t.doAction(std::string{char(0x96), 0x05, 0x00, 0x00, 'a', 'b', 'c', 0x00, 0x07, 0x00});
    t.doInitAction(7, std::string{0x06, 0x00});
    std::vector<int16_t> samples;
    for (int i = 0; i < 100; ++i)
        samples.push_back(int16_t(i * 300 - 15000));
    t.defineSound(8, 1, 1, true, false, 100, encodeAdpcm(samples, false, 4));
    t.defineSound(9, 3, 0, false, false, 4, "\x01\x02\x03\x04");
    t.startSound(8, false, 2);
    t.soundStreamHead(45, 3, 1, true, false, 4);
    t.soundStreamBlock("\x01\x02\x03\x04\x05\x06\x07\x08");
    ButtonRecord up;
    up.characterId = 1;
    ButtonRecord hit = up;
    hit.states = ButtonRecord::HIT;
    t.defineButton(10, {up, hit}, assemble("stop"));
    ButtonAction release, key;
    release.actions = assemble(R"(push 0, "x"; callfunction)");
    key.conditions = ButtonAction::keyCode(13);
    key.actions = assemble("play");
    t.defineButton2(11, true, {up, hit}, {release, key});
    const ButtonSound sounds[4] = {{9, false, 0}, {9, false, 3}, {0, false, 0}, {9, true, 0}};
    t.defineButtonSound(11, sounds);
    t.frameLabel("start");
    t.showFrame();
    // The second frame changes what the first one left: depth 1 gets a new matrix without naming a
    // character, and depth 2 is emptied.
    PlaceObject move;
    move.move = true;
    move.depth = 1;
    move.hasMatrix = true;
    t.placeObject(move);
    t.removeObject2(2);
    t.showFrame();
    t.end();
    return movie.write();
}

// In the entry method the switch index 300 lies beyond the two cases, which selects the default D,
// and newarray takes the seven values pushed just before it. The throw between F and T is caught
// at H.
std::string everyFamilyAbc() {
    return assembleAbc(R"(
method empty
returnvoid
end
method getX return=int
getlocal_0
getproperty private::x
returnvalue
end
method entry locals=4 optional=int:3 params=int
getlocal_0
pushscope
findpropstrict trace
pushstring "every"
callpropvoid trace 1
findpropstrict pkg.sub::B
constructprop pkg.sub::B 0
setlocal_1
getlocal_1
getproperty x
pop
newactivation
dup
setlocal_2
pushbyte 5
setslot 1
pushstring "k"
pushdouble 2.5
newobject 1
setlocal_3
pushbyte 0
setlocal_1
L:
getlocal_1
pushshort 300
lookupswitch D A,B
A:
jump D
B:
nop
D:
inclocal_i 1
getlocal_1
pushbyte 3
iflt L
pushtrue
pushfalse
pushnull
pushundefined
pushnan
pushint -70000
pushdouble 4000000000
newarray 7
pop
F:
pushstring "e"
throw
T:
returnvoid
H:
pop
returnvoid
try F T H
trait slot a id=1 type=int
end
class pkg.sub::A extends Object init=empty cinit=empty
trait slot private::x type=int value=int:7
trait getter x getX
trait const c type=String value=string:"c"
static slot count id=1 value=double:1.5
end
class pkg.sub::B extends pkg.sub::A implements Object init=empty cinit=empty
trait slot y value=true
end
script init=entry
trait class pkg.sub::A id=1
trait class pkg.sub::B id=2
trait slot s id=3 value=null
trait method m empty
end
)");
}

} // namespace swf
