/*
 * Builds a sprite's timeline from the tags nested in a DefineSprite tag and serves it to the clips
 * that play it. `read` sends the inner tags through `loadTag`, which calls back into the add
 * methods here; control tags go to the list of the frame being loaded, and a ShowFrame tag moves
 * to the next one. Character, bitmap and export lookups are passed to the containing movie, which
 * is held by bare pointer and so must outlive their use.
 */
#include "plume/movie/SpriteDefinition.h"

#include "plume/base/Log.h"
#include "plume/base/Stream.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/ExecuteTag.h"
#include "plume/movie/TagLoaders.h"
#include "plume/player/Player.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

constexpr int kShowFrameTag = 1;

// A definition refused inside a sprite is released at once.
void release(RefCounted* definition) {
    // Taking and dropping a reference frees a definition that nobody else holds, but leaves alone
    // one that the movie's dictionary still owns, as happens when an export tag inside a sprite
    // names an existing character. A plain delete would destroy that one too.
    smart_ptr<RefCounted> dropped(definition);
}

} // namespace

SpriteDefinition::SpriteDefinition(Player* player, MovieDefinitionSub* movie)
    : MovieDefinitionSub(player), movie_(movie) {
    // With a movie, the frame counts and the lists are filled by `read`.
    if (movie) return;
    frameCount_ = 1;
    // One frame declared and one loaded means that `acceptsControlTag` refuses further tags, so
    // the list keeps the single tag added below.
    loadedFrames_ = 1;
    playlist_.resize(1);
    playlist_[0].push_back(new ExecuteTag);
}

SpriteDefinition::~SpriteDefinition() {
    stop();
    // The lists hold bare pointers that this definition took over, so the tags are deleted here by
    // hand.
    for (FrameList& frame : playlist_)
        for (ExecuteTag* tag : frame)
            delete tag;
}

void SpriteDefinition::read(Stream* in) {
    // Fetched before an inner tag is opened, while the DefineSprite tag is still the current one.
    const int32_t end = in->getTagEndPosition();
    frameCount_ = in->readU16();
    // A stated count of zero becomes one, so frame 0 exists and `getPlaylist(0)` is not null.
    if (frameCount_ == 0) frameCount_ = 1;
    while (in->getPosition() < end && !isStopped()) {
        const int32_t before = in->getPosition();
        const int code = in->openTag();
        if (code == kShowFrameTag)
            addLoadedFrame();
        else
            loadTag(in, code, this);
        in->closeTag();
        // The data ended inside the sprite: no further tag can be read.
        if (in->getPosition() <= before) break;
    }
}

bool SpriteDefinition::is(int classId) const {
    return classId == CLASS_SPRITE_DEFINITION || MovieDefinitionSub::is(classId);
}

int SpriteDefinition::getVersion() const {
    return movie_ ? movie_->getVersion() : 0;
}

float SpriteDefinition::getFrameRate() const {
    return movie_ ? movie_->getFrameRate() : 0.0f;
}

const MovieDefinition::FrameList* SpriteDefinition::getPlaylist(int frame) const {
    if (frame < 0 || frame >= frameCount_) return nullptr;
    // One shared empty list serves the frames that hold no tags. With 10 frames and tags in 0 and
    // 2, the array has 3 entries: frame 7 gives this list and frame 10 gives null.
    static const FrameList* const none = new FrameList;
    return frame < playlist_.size() ? &playlist_[frame] : none;
}

CharacterDef* SpriteDefinition::getExportedResource(const String& name) {
    return movie_ ? movie_->getExportedResource(name) : nullptr;
}

CharacterDef* SpriteDefinition::getCharacterDef(int id) {
    return movie_ ? movie_->getCharacterDef(id) : nullptr;
}

BitmapCharacter* SpriteDefinition::getBitmapCharacter(int id) {
    return movie_ ? movie_->getBitmapCharacter(id) : nullptr;
}

bool SpriteDefinition::getLabeledFrame(const StringI& label, int* frame) {
    StringIPointer key;
    // Points at the caller's label for the lookup only; nothing keeps the key.
    key.text = &label;
    return namedFrames_.get(key, frame);
}

void SpriteDefinition::addCharacter(int, CharacterDef* definition) {
    logError("addCharacter tag appears in sprite tags!\n");
    release(definition);
}

void SpriteDefinition::addBitmapCharacter(int, BitmapCharacter* bitmap) {
    logError("add_bc appears in sprite tags!\n");
    release(bitmap);
}

void SpriteDefinition::exportResource(const String&, CharacterDef* definition) {
    logError("can't export from sprite\n");
    release(definition);
}

void SpriteDefinition::addInitAction(int, ExecuteTag* tag) {
    logError("SpriteDefinition::addInitAction called!  Ignored.\n");
    delete tag;
}

void SpriteDefinition::addExecuteTag(ExecuteTag* tag) {
    if (!acceptsControlTag()) {
        // The tag was handed over, so it must be deleted even when no frame takes it.
        delete tag;
        return;
    }
    // The lists grow with the frames that hold tags: a sprite's stated frame count costs nothing.
    if (playlist_.size() <= loadedFrames_) playlist_.resize(loadedFrames_ + 1);
    playlist_[loadedFrames_].push_back(tag);
}

void SpriteDefinition::addFrameName(const char* name) {
    Player* player = getPlayer();
    if (!player) return;
    StringIPointer key;
    // The table keeps a pointer to the text, so the name goes through the player's string table; a
    // pointer to the temporary String would dangle.
    key.text = player->getStrings().get(String(name));
    int old = 0;
    const int index = namedFrames_.find_index(key);
    if (index >= 0) {
        namedFrames_.get(key, &old);
        logError("addFrameName(%d, '%s') -- frame name already assigned to frame %d; overriding\n",
                 loadedFrames_, name, old);
        // The old entry goes before the new one is added, which leaves one entry per name with the
        // last frame winning.
        namedFrames_.erase(index);
    }
    namedFrames_.add(key, loadedFrames_);
}

Character* SpriteDefinition::createCharacterInstance(Character* parent, int id) {
    Character* root = parent ? parent->getRootMovie() : nullptr;
    SpriteInstance* rootClip =
        root && root->is(CLASS_SPRITE_INSTANCE) ? static_cast<SpriteInstance*>(root) : nullptr;
    Player* player = getPlayer();
    return player ? player->createSpriteInstance(this, rootClip, parent, id) : nullptr;
}

} // namespace plume
