/*
 * Loads a SWF movie and holds what its tags define: frames, characters, bitmaps, labels, exports
 * and imports. read() checks the header, picks a plain or inflating body and sizes the frame
 * lists; readTags() then walks the tags, and the loaders call back into the add methods here.
 * Control tags land in the list of the frame at loadedFrames_, which addLoadedFrame() moves on at
 * each ShowFrame. Lookups return borrowed pointers that the movie's own tables keep alive.
 */
#include "plume/movie/MovieDefImpl.h"

#include "plume/base/File.h"
#include "plume/base/Inflate.h"
#include "plume/base/Log.h"
#include "plume/base/Stream.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/ExecuteTag.h"
#include "plume/movie/TagLoaders.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ClassIds.h"

#include <cmath>

namespace plume {

namespace {

constexpr uint32_t kSignatureMask = 0xFFFFFF;
// The signature is read as a little-endian number, so the first letter is the lowest byte and the
// version the highest. A version 6 uncompressed movie starts with 0x06535746.
constexpr uint32_t kUncompressedSignature = 'F' | ('W' << 8) | ('S' << 16);
constexpr uint32_t kCompressedSignature = 'C' | ('W' << 8) | ('S' << 16);
constexpr int kVersionShift = 24;
constexpr int32_t kHeaderBytes = 8;
// The rate is 8.8 fixed point: 0x1800 is 6144 / 256 = 24 frames a second.
constexpr float kFrameRateUnit = 1.0f / 256.0f;
constexpr int kShowFrame = 1;
constexpr int kEnd = 0;

// The lists hold raw pointers and own their tags, so each tag is deleted before the lists are
// emptied.
void deleteFrameLists(array<MovieDefinition::FrameList>& lists) {
    for (MovieDefinition::FrameList& frame : lists)
        for (ExecuteTag* tag : frame)
            delete tag;
    lists.resize(0);
}

} // namespace

MovieDefImpl::MovieDefImpl(Player* player, int createBitmaps, int createFontShapes, const char* url)
    : MovieDefinitionSub(player), createBitmaps_(createBitmaps), createFontShapes_(createFontShapes),
      url_(url ? url : "") {
    if (player) serial_ = player->nextMovieSerial();
}

MovieDefImpl::~MovieDefImpl() {
    // Loading is told to stop before the tags it fills in are freed.
    stop();
    deleteFrameLists(playlist_);
    deleteFrameLists(initActions_);
}

bool MovieDefImpl::is(int classId) const {
    return classId == CLASS_MOVIE_DEF_IMPL || MovieDefinitionSub::is(classId);
}

float MovieDefImpl::getWidthPixels() const {
    // A partial pixel counts as a whole one: a span of 549.5 gives 550.
    return std::ceil(frame_.xMax - frame_.xMin);
}

float MovieDefImpl::getHeightPixels() const {
    return std::ceil(frame_.yMax - frame_.yMin);
}

// Takes ownership of `file` and deletes it on both the failing and the normal path. With a bad
// signature the frame lists stay empty.
void MovieDefImpl::read(File* file) {
    const int32_t start = file->tell();
    Stream header(file, false);
    const uint32_t signature = header.readU32();
    const uint32_t length = header.readU32();
    version_ = int32_t(signature >> kVersionShift);
    File* body = nullptr;
    bool compressed = false;
    if ((signature & kSignatureMask) == kCompressedSignature) {
        body = createInflatingFile(file);
        // Positions in the inflated body start after the 8 header bytes, so a length of 1000 ends
        // at 992. The test keeps a length below 8 from wrapping around.
        fileEnd_ = length > uint32_t(kHeaderBytes) ? length - kHeaderBytes : 0;
        compressed = true;
    } else if ((signature & kSignatureMask) == kUncompressedSignature) {
        body = createBufferedFile(file);
        // Here positions are those of the file itself, so the end counts from where the movie
        // began.
        fileEnd_ = uint32_t(start) + length;
    } else {
        logError("MovieDefImpl::read() -- file does not start with a SWF header!\n");
        delete file;
        return;
    }
    {
        // The inner scope ends the stream before the body it reads from is deleted.
        Stream in(body, compressed);
        frame_.read(&in);
        frameRate_ = float(in.readU16()) * kFrameRateUnit;
        frameCount_ = in.readU16();
        // A movie has at least one frame, so frame 0 exists for createMovieInstance() and for tags
        // to land in.
        if (frameCount_ == 0) frameCount_ = 1;
        // Both lists need their full size before readTags(), because the add methods index them by
        // loadedFrames_.
        playlist_.resize(frameCount_);
        initActions_.resize(frameCount_);
        readTags(&in);
    }
    // The body reads through `file`, so it goes first.
    delete body;
    delete file;
}

Root* MovieDefImpl::createMovieInstance() {
    Player* player = getPlayer();
    if (!player) return nullptr;
    Root* root = new Root(player, this);
    // The root clip plays the movie's own frames, the first built at once.
    SpriteInstance* clip = player->createSpriteInstance(this, nullptr, nullptr, -1);
    // The clip becomes the root movie before its first frame's tags run.
    root->setRootMovie(clip);
    clip->executeFrameTags(0, false);
    return root;
}

void MovieDefImpl::readTags(Stream* in) {
    // Widened to 64 bits so that an end above INT32_MAX still compares correctly with the signed
    // stream positions.
    const int64_t end = fileEnd_;
    while (int64_t(in->getPosition()) < end && !isStopped()) {
        const int32_t before = in->getPosition();
        const int code = in->openTag();
        // An overlong tag is only reported; it is still loaded, and the loop condition then ends
        // the walk.
        if (int64_t(in->getTagEndPosition()) > end)
            logError("error: tag %d ends at %d, past the end of the movie at %d\n", code,
                     in->getTagEndPosition(), int(end));
        if (code == kShowFrame)
            addLoadedFrame();
        else
            loadTag(in, code, this);
        in->closeTag();
        if (code == kEnd && int64_t(in->getPosition()) != end) {
            logMsg("warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n");
            break;
        }
        // Updated after a tag is fully handled, so the count never includes a tag still being
        // loaded.
        loadedBytes_ = uint32_t(in->getPosition());
        // The data ended before the declared length: nothing more can be read.
        if (in->getPosition() <= before) break;
    }
}

// Visits each source URL once however many symbols come from it: three imports from two URLs give
// two visits.
void MovieDefImpl::visitImportedMovies(ImportVisitor* visitor) {
    array<StringI> visited;
    for (const ImportInfo& import : imports_) {
        bool seen = false;
        for (const StringI& url : visited)
            seen = seen || url == import.url;
        if (seen) continue;
        visited.push_back(StringI(import.url));
        visitor->visit(import.url);
    }
}

// Finds the character id registered for a class name. `*id` is set as soon as the name matches,
// even if null is returned because the character is missing or is not a movie definition; without
// a match it is left alone.
MovieDefinition* MovieDefImpl::getMovieDefinition(const String& className, int* id) {
    for (auto& entry : symbolClasses_) {
        if (!(entry.value == className)) continue;
        *id = entry.key;
        CharacterDef* definition = getCharacterDef(entry.key);
        return definition && definition->is(CLASS_MOVIE_DEFINITION)
                   ? static_cast<MovieDefinition*>(definition)
                   : nullptr;
    }
    return nullptr;
}

BitmapInfo* MovieDefImpl::getBitmapInfo(int index) const {
    return index >= 0 && index < bitmapInfos_.size() ? bitmapInfos_[index].get() : nullptr;
}

const MovieDefinition::FrameList* MovieDefImpl::getPlaylist(int frame) const {
    return frame >= 0 && frame < playlist_.size() ? &playlist_[frame] : nullptr;
}

const MovieDefinition::FrameList* MovieDefImpl::getInitActions(int frame) const {
    return frame >= 0 && frame < initActions_.size() ? &initActions_[frame] : nullptr;
}

CharacterDef* MovieDefImpl::getExportedResource(const String& name) {
    smart_ptr<CharacterDef> found;
    // The local smart pointer ends with the call, so the raw pointer relies on the table's
    // reference.
    return exports_.get(StringI(name), &found) ? found.get() : nullptr;
}

CharacterDef* MovieDefImpl::getCharacterDef(int id) {
    smart_ptr<CharacterDef> found;
    return characters_.get(id, &found) ? found.get() : nullptr;
}

bool MovieDefImpl::getLabeledFrame(const StringI& label, int* frame) {
    StringIPointer key;
    // The key may point at the caller's label because it is used for this lookup only.
    key.text = &label;
    return namedFrames_.get(key, frame);
}

void MovieDefImpl::addCharacter(int id, CharacterDef* definition) {
    characters_.add(id, smart_ptr<CharacterDef>(definition));
}

// Takes ownership: the tag is either stored in the current frame or deleted at once, so a caller
// must not use it afterwards unless acceptsControlTag() was true. That test also guards the index.
void MovieDefImpl::addExecuteTag(ExecuteTag* tag) {
    if (acceptsControlTag())
        playlist_[loadedFrames_].push_back(tag);
    else
        delete tag;
}

void MovieDefImpl::addInitAction(int, ExecuteTag* tag) {
    if (!acceptsControlTag()) {
        delete tag;
        return;
    }
    initActions_[loadedFrames_].push_back(tag);
    // Set only for a stored tag, so refused ones do not make the movie appear to have init
    // actions.
    hasInitActions_ = true;
}

void MovieDefImpl::addFrameName(const char* name) {
    Player* player = getPlayer();
    if (!player) return;
    StringIPointer key;
    // The key stays in the map and holds just a pointer, so the text must come from the player's
    // string table and not from a temporary.
    key.text = player->getStrings().get(String(name));
    // A second label of the same name: the later frame wins the lookup.
    const int index = namedFrames_.find_index(key);
    if (index >= 0) namedFrames_.erase(index);
    // Frames count from 0: a label read before the first ShowFrame maps to 0.
    namedFrames_.add(key, loadedFrames_);
}

BitmapCharacter* MovieDefImpl::getBitmapCharacter(int id) {
    smart_ptr<BitmapCharacter> found;
    return bitmaps_.get(id, &found) ? found.get() : nullptr;
}

void MovieDefImpl::addBitmapCharacter(int id, BitmapCharacter* bitmap) {
    bitmaps_.add(id, smart_ptr<BitmapCharacter>(bitmap));
    // The info is also listed on its own, in load order, for getBitmapInfo(index).
    addBitmapInfo(bitmap->getBitmapInfo());
}

void MovieDefImpl::exportResource(const String& name, CharacterDef* definition) {
    exports_.set(StringI(name), smart_ptr<CharacterDef>(definition));
}

void MovieDefImpl::addImport(const String& url, int id, const String& name) {
    ImportInfo import;
    import.url = url;
    import.characterId = id;
    import.symbol = name;
    imports_.push_back(import);
}

void MovieDefImpl::addBitmapInfo(BitmapInfo* bitmap) {
    bitmapInfos_.push_back(smart_ptr<BitmapInfo>(bitmap));
}

} // namespace plume
