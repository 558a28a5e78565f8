/*
 * Reads the body of SWF tags and hands the results to the movie or sprite being built. A table
 * maps tag codes to loader functions; `registerStandardLoaders` fills it and `loadTag` looks up
 * the code and calls the loader. The sprite loader is recursive: it reads a SpriteDefinition,
 * whose inner tags come back through `loadTag` with the sprite as their target. Loaders may leave
 * bytes unread, since the caller closes the tag afterwards. The table has to be filled before the
 * first tag is read, or tags are merely logged.
 */
#include "plume/movie/TagLoaders.h"

#include "plume/as2/DoAction.h"
#include "plume/base/Hash.h"
#include "plume/base/Log.h"
#include "plume/base/Stream.h"
#include "plume/base/String.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/BitmapLoaders.h"
#include "plume/movie/ControlTags.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/player/Player.h"
#include "plume/script/ClassIds.h"
#include "plume/shapes/ShapeCharacterDef.h"
#include "plume/shapes/ShapeLoaders.h"
#include "plume/text/TextLoaders.h"

namespace plume {

namespace {

constexpr int kMinimumReserve = 96;
constexpr int kEnableDebugger2 = 64;
constexpr uint8_t kHasMetadataFlag = 0x10;
constexpr uint8_t kActionScript3Flag = 0x08;
// DefineSprite tags inside DefineSprite tags deeper than this are refused: each level is read
// recursively.
constexpr int kMaxSpriteNesting = 32;

// Built on first use, so a loader can be registered without regard to the order in which static
// objects are set up.
hash<int, TagLoader>& loaders() {
    static hash<int, TagLoader> table;
    return table;
}

// Registered for known tags that need no work, so that `loadTag` doesn't log them as unknown.
void ignoredLoader(Stream*, int, MovieDefinitionSub*) {}

void shapeLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    ShapeCharacterDef* shape = new ShapeCharacterDef(movie->getPlayer());
    // The tag code goes along because codes 2, 22, 32 and 83 share this loader.
    shape->read(in, tagCode, true, movie);
    movie->addCharacter(id, shape);
}

void spriteLoader(Stream* in, int, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    // The id is read before this test so that the message can name it. With 32 tags open the
    // sprite is still read; with 33 it is skipped and its body is left to the caller's `closeTag`.
    if (in->getOpenTagCount() > kMaxSpriteNesting) {
        logError("error: DefineSprite %d lies more than %d sprites deep; skipped\n", id, kMaxSpriteNesting);
        return;
    }
    SpriteDefinition* sprite = new SpriteDefinition(movie->getPlayer(), movie);
    sprite->read(in);
    // When `movie` is itself a sprite, its `addCharacter` refuses the new definition and releases
    // it, so a nested sprite is read in full but not kept.
    movie->addCharacter(id, sprite);
}

void frameLabelLoader(Stream* in, int, MovieDefinitionSub* movie) {
    String name;
    in->readString(&name);
    movie->addFrameName(name.c_str());
}

void exportLoader(Stream* in, int, MovieDefinitionSub* movie) {
    const int count = in->readU16();
    // The count comes from the file, so the bytes left in the tag bound the loop as well: a count
    // of 65535 in a short tag ends with the tag's data. The other counted loops here do the same.
    for (int i = 0; i < count && in->getTagBytesLeft() > 0; ++i) {
        const int id = in->readU16();
        String name;
        in->readString(&name);
        // Characters are tried before bitmaps, so an id found in both is exported as the
        // character. The lookup happens now, so a definition that follows this tag is not found.
        if (CharacterDef* character = movie->getCharacterDef(id)) {
            movie->exportResource(name, character);
        } else if (BitmapCharacter* bitmap = movie->getBitmapCharacter(id)) {
            movie->exportResource(name, bitmap);
            replaceBitmapTexture(name, bitmap);
        } else {
            logError("export error: don't know how to export resource '%s'\n", name.c_str());
        }
    }
}

void importLoader(Stream* in, int, MovieDefinitionSub* movie) {
    String url;
    in->readString(&url);
    const int count = in->readU16();
    Player* player = movie->getPlayer();
    // The URL is tried as written first, then behind the work directory: "lib.swf" with "data/" is
    // tried as "lib.swf" and then as "data/lib.swf".
    MovieDefinition* source = player ? player->createMovie(url.c_str()) : nullptr;
    if (!source && player) {
        String local(player->getWorkdir());
        local += url;
        source = player->createMovie(local.c_str());
    }
    if (!source) {
        logError("can't import movie from url %s\n", url.c_str());
        // Nothing is recorded for a source that can't be opened, so `addImport` sees no symbol of
        // this tag.
        return;
    }
    for (int i = 0; i < count && in->getTagBytesLeft() > 0; ++i) {
        const int id = in->readU16();
        String name;
        in->readString(&name);
        // Recorded before the lookup, so an import is listed even if the source exports no such
        // name.
        movie->addImport(url, id, name);
        if (!source->is(CLASS_MOVIE_DEF_IMPL)) continue;
        // Fonts arrive with the font definitions; every other export becomes a character here.
        if (CharacterDef* exported = source->getExportedResource(name)) movie->addCharacter(id, exported);
    }
}

void symbolClassLoader(Stream* in, int, MovieDefinitionSub* movie) {
    const int count = in->readU16();
    for (int i = 0; i < count && in->getTagBytesLeft() > 0; ++i) {
        const int id = in->readU16();
        String name;
        in->readString(&name);
        movie->addSymbolClass(id, name);
        // Bitmaps are looked up as the tag is read, so one must be defined earlier in the file to
        // be matched by its class name.
        if (BitmapCharacter* bitmap = movie->getBitmapCharacter(id)) replaceBitmapTexture(name, bitmap);
    }
}

void sceneLoader(Stream* in, int, MovieDefinitionSub* movie) {
    const uint32_t scenes = in->readVU32();
    for (uint32_t i = 0; i < scenes && in->getTagBytesLeft() > 0; ++i) {
        const uint32_t frame = in->readVU32();
        String name;
        in->readString(&name);
        movie->addScene(int(frame), name);
    }
    // The labels follow the scenes with no offset of their own, so both fields of a scene must be
    // read even if one were not wanted.
    const uint32_t labels = in->readVU32();
    for (uint32_t i = 0; i < labels && in->getTagBytesLeft() > 0; ++i) {
        const uint32_t frame = in->readVU32();
        String label;
        in->readString(&label);
        movie->addFrameLabel(int(frame), label);
    }
}

void fileAttributesLoader(Stream* in, int, MovieDefinitionSub* movie) {
    const uint8_t flags = in->readU8();
    // The flags are a 32-bit field of which the first byte is used; this reads past the other 24
    // bits.
    in->readUInt(24);
    // Flags of 0x18 set both values, and 0x08 sets ActionScript 3 alone.
    movie->setFileAttributes((flags & kHasMetadataFlag) != 0, (flags & kActionScript3Flag) != 0);
}

void textLoader(Stream* in, int tagCode, MovieDefinitionSub*) {
    // Tag 64 has two more bytes ahead of its string than the other tags that share this loader.
    // The text itself is read and dropped.
    if (tagCode == kEnableDebugger2) in->readU16();
    String text;
    in->readString(&text);
}

void debugIdLoader(Stream* in, int, MovieDefinitionSub* movie) {
    // A sprite has no room for the id, so the tag is ignored there. The test also makes the cast
    // valid.
    if (movie->is(CLASS_MOVIE_DEF_IMPL))
        in->readBytes(static_cast<MovieDefImpl*>(movie)->debugId(), MovieDefImpl::kDebugIdBytes);
}

void tabIndexLoader(Stream* in, int, MovieDefinitionSub*) {
    in->readU16();
    in->readU16();
}

// Stream sounds reach a sound handler only; the player has none, so their data is read past.
void soundStreamHeadLoader(Stream* in, int, MovieDefinitionSub*) {
    in->readU8();
    in->readU8();
    in->readU16();
}

void soundStreamBlockLoader(Stream*, int, MovieDefinitionSub* movie) {
    // The handle starts at -1 and the head loader doesn't set it, so blocks end here unless other
    // code has assigned one.
    if (movie->streamSoundHandle < 0) return;
    // Set by the first block only; later blocks leave the start frame as it is.
    if (movie->streamSoundStartFrame < 0) movie->streamSoundStartFrame = movie->getLoadingFrame();
}

struct Registration {
    int code;
    TagLoader loader;
};

// Code 1, ShowFrame, is absent because `SpriteDefinition::read` handles it before it calls
// `loadTag`. Where codes share a loader, the loader can tell them apart by its tag code argument.
constexpr Registration kStandardLoaders[] = {
    {0, ignoredLoader},
    {2, shapeLoader},
    {4, placeObjectLoader},
    {5, removeObjectLoader},
    {6, jpegPlaceholderLoader},
    {8, ignoredLoader},
    {9, setBackgroundColorLoader},
    {10, defineFontLoader},
    {11, defineTextLoader},
    {12, doActionLoader},
    {13, defineFontInfoLoader},
    {18, soundStreamHeadLoader},
    {19, soundStreamBlockLoader},
    {20, losslessBitmapLoader},
    {21, jpegPlaceholderLoader},
    {22, shapeLoader},
    {24, ignoredLoader},
    {26, placeObjectLoader},
    {28, removeObjectLoader},
    {32, shapeLoader},
    {33, defineTextLoader},
    {35, jpegPlaceholderLoader},
    {36, losslessBitmapLoader},
    {37, defineEditTextLoader},
    {39, spriteLoader},
    {43, frameLabelLoader},
    {45, soundStreamHeadLoader},
    {46, morphShapeLoader},
    {48, defineFontLoader},
    {56, exportLoader},
    {57, importLoader},
    {58, textLoader},
    {59, doInitActionLoader},
    {60, videoStreamLoader},
    {61, videoFrameLoader},
    {62, defineFontInfoLoader},
    {63, debugIdLoader},
    {64, textLoader},
    {66, tabIndexLoader},
    {69, fileAttributesLoader},
    {70, placeObjectLoader},
    {73, defineFontAlignZonesLoader},
    {74, csmTextSettingsLoader},
    {75, defineFontLoader},
    {76, symbolClassLoader},
    {77, textLoader},
    {83, shapeLoader},
    {84, morphShapeLoader},
    {86, sceneLoader},
    {200, bitmapDataLoader},
};

} // namespace

void registerTagLoader(int tagCode, TagLoader loader) {
    loaders().set(tagCode, loader);
}

bool getTagLoader(int tagCode, TagLoader* out) {
    return loaders().get(tagCode, out);
}

void registerStandardLoaders() {
    hash<int, TagLoader>& table = loaders();
    // Leaves half as much room again: an empty table gets 96 * 3 / 2 = 144 slots, and one with 120
    // entries gets 180. Reserving before the inserts spares the table from growing step by step.
    const int wanted = (table.size() > kMinimumReserve ? table.size() : kMinimumReserve) * 3 / 2;
    if (table.capacity() < wanted) table.set_raw_capacity(wanted);
    // A table that already holds a loader is left as it is, so a second call adds nothing. A
    // loader of one's own therefore has to be registered after this call; registered before it, it
    // would keep the standard set out.
    if (!table.empty()) return;
    for (const Registration& r : kStandardLoaders)
        registerTagLoader(r.code, r.loader);
}

void clearTagLoaders() {
    // Leaves the table empty, so `registerStandardLoaders` would fill it again.
    loaders().clear();
}

void loadTag(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    TagLoader loader = nullptr;
    // An unknown code is logged and reads nothing, so loading goes on with the next tag once the
    // caller has closed this one.
    if (getTagLoader(tagCode, &loader))
        loader(in, tagCode, movie);
    else
        logMsg("*** no tag loader for type %d\n", tagCode);
}

} // namespace plume
