/*
 * Runs one script player: it keeps the heap of script objects, loads movies into a library by path
 * and makes characters for them. An object on the heap carries a stamp; a collection raises the
 * Player's stamp, and a sweep done in steps drops the objects whose stamp has stayed lower.
 * loadFile goes through createMovie, which serves a path already in the library without reading it
 * again, and then makes a Root. Destruction empties the heap before it looks at the library,
 * because a definition still referenced at that point is reported as a leak.
 */
#include "plume/player/Player.h"

#include "plume/as2/ClipActions.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Movie.h"
#include "plume/as3/ASStage.h"
#include "plume/base/Clock.h"
#include "plume/base/File.h"
#include "plume/base/HostInterface.h"
#include "plume/base/Log.h"
#include "plume/base/Random.h"
#include "plume/button/ButtonCharacterDef.h"
#include "plume/display/CharacterDef.h"
#include "plume/display/GenericCharacter.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/movie/TagLoaders.h"
#include "plume/player/FSCommandListener.h"
#include "plume/player/Init.h"
#include "plume/player/PlayerContext.h"
#include "plume/player/PlayerGlobals.h"
#include "plume/player/Root.h"
#include "plume/player/Stage.h"
#include "plume/script/ASObject.h"
#include "plume/script/ClassIds.h"
#include "plume/sound/SoundSample.h"
#include "plume/text/EditTextCharacter.h"
#include "twf/log/Log.h"

namespace plume {

namespace {

constexpr int64_t kWarmUpMask = 255;
// Lower than kFirstStamp, so an object given this stamp counts as unreached in the next sweep.
constexpr int32_t kNeverReached = -1;

} // namespace

Player::Player() {
    installClipActionRunner();
    installAS3Movies();
    global_ = new ASObject(this);
    stage_ = new as_stage(this);
    installGlobals();
    // Null when init has not run; the Player then joins no context and its destructor has none to
    // leave.
    context_ = getPlayerContext();
    if (context_) context_->addPlayer(this);
    // The mask keeps the low eight bits, so 0 to 255 numbers are drawn: a time of 515 gives 3.
    // Where a movie starts in the generator's sequence thus depends on the clock.
    for (int64_t draws = getSystemTime() & kWarmUpMask; draws > 0; --draws)
        nextRandom();
}

Player::~Player() {
    if (context_) context_->removePlayer(this);
    stage_ = nullptr;
    global_ = nullptr;
    delete as3Engine_; // its packages hold the classes; the heap's teardown frees the rest
    as3Engine_ = nullptr;
    // The members' names are this Player's strings: no object that outlives it may keep them.
    for (smart_ptr<ASObject>& object : heap_)
        object->dropEverything();
    collectAll();
    reportLeaks();
}

void Player::installGlobals() {
    startTime_ = getTimerMs();
    global_->setAliveStamp(stamp_);
    installGlobalMembers(this, global_.get());
}

void Player::addToHeap(ASObject* object) {
    object->setAliveStamp(stamp_);
    heap_.push_back(object);
}

void Player::startCollection() {
    if (state_ != COLLECT_IDLE) finishCollection();
    // When the stamp goes from 1 to 2, an object still at 1 is unreached, while one made during
    // the collection is stamped 2 and kept.
    ++stamp_;
    state_ = COLLECT_FIRST_SWEEP;
    // Sweeps run from the end down. An empty heap gives -1, and the next step then ends the
    // collection at once.
    cursor_ = heap_.size() - 1;
    survivors_ = false;
}

void Player::finishCollection() {
    while (state_ != COLLECT_IDLE)
        collectStep(kNoDeadline);
}

void Player::collectStep(uint64_t deadline) {
    if (state_ == COLLECT_IDLE) return;
    if (cursor_ < 0) {
        // The second sweep ended with the last step.
        state_ = COLLECT_IDLE;
        return;
    }
    int visited = 0;
    while (cursor_ >= 0) {
        const int index = cursor_--;
        ASObject* object = heap_[index].get();
        if (object && object->getAliveStamp() < stamp_) {
            // Clearing the object's own references first breaks cycles through it. The heap's
            // reference counts as one, so a count of 2 or more afterwards means that something
            // else still holds the object.
            object->clearRefs(stamp_);
            if (state_ == COLLECT_FIRST_SWEEP) {
                if (object->getRefCount() >= 2) survivors_ = true;
                // The last entry fills the gap. Since the sweep runs downwards, that entry was
                // visited already or was added with the current stamp, so none is missed: removing
                // index 2 of 5 moves entry 4 to 2, and the cursor goes on at 1.
                heap_[index] = heap_[heap_.size() - 1];
                heap_.resize(heap_.size() - 1);
            }
        }
        // The clock is read once per full batch, so even a step whose deadline has passed makes
        // progress, and a step may overrun by a batch. With no entries left it goes on to settle
        // the state instead of returning.
        if (++visited == kCollectBatch) {
            visited = 0;
            if (cursor_ >= 0 && uint64_t(getTicksMs()) > deadline) return;
        }
    }
    // A second sweep runs only if something outlived the first. It takes no entries out of the
    // heap, and the step after it sets the state to idle.
    if (state_ == COLLECT_FIRST_SWEEP && survivors_) {
        state_ = COLLECT_SECOND_SWEEP;
        cursor_ = heap_.size() - 1;
    } else if (state_ == COLLECT_FIRST_SWEEP) {
        state_ = COLLECT_IDLE;
    }
}

// Marks every object unreached, so the sweep clears them all whatever still refers to them. The
// final resize drops objects added meanwhile, which carry the current stamp and are passed over.
void Player::collectAll() {
    finishCollection();
    ++stamp_;
    for (smart_ptr<ASObject>& object : heap_)
        object->setAliveStamp(kNeverReached);
    state_ = COLLECT_FIRST_SWEEP;
    cursor_ = heap_.size() - 1;
    survivors_ = false;
    finishCollection();
    heap_.resize(0);
}

void Player::reportLeaks() {
    for (auto& entry : library_) {
        CharacterDef* definition = entry.value.get();
        // A count of 1 is the library's own reference.
        if (!definition || definition->getRefCount() <= 1) continue;
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning,
                  "memory leaks is found out: on exit MovieDefinitionSub ref_count > 1"
                  "this = 0x%p, ref_count = %d\n",
                  static_cast<void*>(definition), definition->getRefCount());
    }
    library_.clear();
}

void Player::setWorkdir(const char* directory) {
    if (directory) workdir_ = String(directory);
}

MovieDefinition* Player::createMovie(const char* path) {
    if (scriptLimits_.name().length() == 0 && path) scriptLimits_.setName(String(path));
    smart_ptr<CharacterDef> known;
    if (library_.get(StringI(path), &known))
        return known && known->is(CLASS_MOVIE_DEFINITION) ? static_cast<MovieDefinition*>(known.get())
                                                          : nullptr;
    if (!getHostInterface()) {
        // The library's log has no host to reach either.
        twf::log(twf::kStandardError, twf::LogSeverity::Error,
                 "error: no host interface; can't create movie,\n");
        return nullptr;
    }
    // The library gets a movie only after its read has ended, so it can't catch an import cycle.
    // This list does: when A imports B and B imports A, the second request finds A here and gets
    // null instead of recursing without end.
    for (const StringI& loading : loading_) {
        if (loading == StringI(path)) {
            logError("error: movie '%s' is still loading; its import cycle imports nothing\n", path);
            return nullptr;
        }
    }
    File* file = new File(path, "rb");
    if (file->getError()) {
        logError("error: file opener can't open '%s'\n", path);
        delete file;
        return nullptr;
    }
    registerStandardLoaders();
    registerSoundLoaders();
    registerButtonLoaders();
    registerAS3Loaders();
    smart_ptr<MovieDefImpl> movie(new MovieDefImpl(this, 0, 0, path));
    // Reading may come back to createMovie for imports. Each call pushes and pops its own path, so
    // the list works as a stack and pop_back removes this one.
    loading_.push_back(StringI(path));
    movie->read(file);
    loading_.pop_back();
    // The library's reference keeps the definition alive after the local pointer goes, so the
    // plain pointer returned is valid as long as the entry stays.
    library_.set(StringI(path), smart_ptr<CharacterDef>(movie.get()));
    return movie.get();
}

Root* Player::getRoot() const {
    return root_.get();
}

void Player::setRoot(Root* root) {
    root_ = root;
}

Root* Player::loadFile(const char* path) {
    MovieDefinition* movie = createMovie(path);
    if (!movie || !movie->is(CLASS_MOVIE_DEF_IMPL)) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "error: can't create a movie from '%s'\n",
                  path);
        return nullptr;
    }
    Root* root = static_cast<MovieDefImpl*>(movie)->createInstance();
    if (root && isAS3()) addToStage(root);
    return root;
}

void Player::addToStage(Root* root) {
    ASObject* made = getAS3Engine()->createObject(String("flash.display"), String("Stage"));
    Character* rootClip = root->getRootMovie();
    // If any of these tests fails, stage_ keeps the object it had.
    if (!made || !made->is(CLASS_STAGE) || !rootClip || !rootClip->is(CLASS_SPRITE_INSTANCE)) return;
    stage_ = made;
    static_cast<ASStage*>(made)->addRootMovie(static_cast<SpriteInstance*>(rootClip));
}

void Player::fsCommand(const char* command, const char* arguments) {
    if (commandListener_) commandListener_->onFSCommand(command, arguments);
}

AS3Engine* Player::getAS3Engine() {
    if (!as3Engine_) {
        as3Engine_ = new AS3Engine(this);
        // A listener set before the engine existed is passed on here; setClassListener itself
        // reaches an engine already built.
        as3Engine_->setClassListener(classListener_, classListenerData_);
    }
    return as3Engine_;
}

void Player::setClassListener(ClassListener listener, void* userData) {
    classListener_ = listener;
    classListenerData_ = userData;
    if (as3Engine_) as3Engine_->setClassListener(listener, userData);
}

ASEvent* Player::getTimerEvent(const String& type) {
    return getAS3Engine()->getTimerEvent(type);
}

SpriteInstance* Player::createSpriteInstance(MovieDefinition* definition, SpriteInstance* root,
                                             Character* parent, int id) {
    return new SpriteInstance(this, definition, root, parent, id);
}

GenericCharacter* Player::createGenericCharacter(CharacterDef* definition, Character* parent, int id) {
    return new GenericCharacter(this, definition, parent, id);
}

EditTextCharacter* Player::createEditTextCharacter(EditTextCharacterDef* definition, Character* parent,
                                                   int id) {
    return new EditTextCharacter(this, parent, definition, id);
}

} // namespace plume
