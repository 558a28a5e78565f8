/*
 * Loads movies for scripts and reports their progress to listeners. loadClip creates the movie
 * definition, queues it with its target and tells of the start or the error at once. The later
 * events come from advance, which walks the queue on each tick, puts the clip in place of its
 * target when its first frame is there, and drops the entry once all bytes are loaded. Adding a
 * listener puts the loader into its Root's advance list, and advance takes it out when the queue
 * is empty.
 */
#include "plume/as2/ASMovieClipLoader.h"

#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/movie/MovieLoading.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

enum LoadEvent : uint8_t {
    LOAD_COMPLETE = 22,
    LOAD_ERROR = 23,
    LOAD_INIT = 24,
    LOAD_PROGRESS = 25,
    LOAD_START = 26,
};

void tell(ASMovieClipLoader* loader, uint8_t id, const array<ASValue>& args) {
    EventId event;
    event.id = id;
    // The event points at the caller's array and does not own it, so the array has to outlive the
    // notification.
    event.args = &args;
    loader->listeners().notify(event);
}

void addLoaderListener(const FunctionCall& call) {
    ASMovieClipLoader* self = thisOf<ASMovieClipLoader>(call);
    if (!self) return;
    // The result reports only whether the argument count was right, not whether the list took the
    // listener.
    call.result->setBool(call.nargs == 1);
    if (call.nargs != 1) return;
    self->listeners().add(call.arg(0).toObject());
    self->setTicked(true);
}

void removeLoaderListener(const FunctionCall& call) {
    ASMovieClipLoader* self = thisOf<ASMovieClipLoader>(call);
    if (!self) return;
    call.result->setBool(call.nargs == 1);
    if (call.nargs == 1) self->listeners().remove(call.arg(0).toObject());
}

void loadClip(const FunctionCall& call) {
    ASMovieClipLoader* self = thisOf<ASMovieClipLoader>(call);
    if (!self) return;
    // Set first so that each early return below reports failure; only the last line turns it into
    // true.
    call.result->setBool(false);
    Player* player = self->getPlayer();
    if (call.nargs != 2 || !player) return;
    String path;
    getFullURL(&path, String(player->getWorkdir() ? player->getWorkdir() : ""), call.arg(0).toString());
    MovieDefinition* movie = player->createMovie(path.c_str());
    if (!movie) {
        array<ASValue> args;
        // No clip exists yet, so listeners get undefined in the place where the clip would be.
        args.push_back(ASValue());
        args.push_back(ASValue("URLNotFound"));
        tell(self, LOAD_ERROR, args);
        return;
    }
    ASMovieClipLoader::LoadableMovie entry;
    // Another kind of definition leaves the entry's definition null, and advance then passes over
    // it.
    if (movie->is(CLASS_MOVIE_DEF_IMPL)) entry.definition = static_cast<MovieDefImpl*>(movie);
    ASObject* target = call.env ? call.env->findTarget(call.arg(1)) : nullptr;
    // A target that is not a display object leaves the entry's target null. The movie is still
    // queued and its progress told, but no clip is made from it.
    if (target && target->is(CLASS_CHARACTER)) entry.target = static_cast<Character*>(target);
    self->addMovie(entry);
    array<ASValue> args;
    args.push_back(ASValue());
    tell(self, LOAD_START, args);
    call.result->setBool(true);
}

// The empty URL loaded into the target takes it off the display list.
void unloadClip(const FunctionCall& call) {
    if (!thisOf<ASMovieClipLoader>(call)) return;
    call.result->setBool(call.nargs == 1);
    if (call.nargs == 1 && call.env) call.env->loadFile("", call.arg(0));
}

void getProgress(const FunctionCall& call) {
    if (!thisOf<ASMovieClipLoader>(call)) return;
    ASObject* clip = call.arg(0).toObject();
    if (call.nargs != 1 || !clip || !clip->is(CLASS_SPRITE_INSTANCE)) {
        call.result->setObject(nullptr);
        return;
    }
    // The byte counts come from the clip's own definition; a clip that was not made from a whole
    // movie reports 0 of 0.
    CharacterDef* definition = static_cast<Character*>(clip)->getCharacterDef();
    const MovieDefImpl* movie =
        definition && definition->is(CLASS_MOVIE_DEF_IMPL) ? static_cast<MovieDefImpl*>(definition) : nullptr;
    ASObject* progress = new ASObject(callerPlayer(call));
    progress->setMember(String("bytesLoaded"), ASValue(double(movie ? movie->getLoadedBytes() : 0)));
    progress->setMember(String("bytesTotal"), ASValue(double(movie ? movie->getFileBytes() : 0)));
    call.result->setObject(progress);
}

const BuiltinMethod kMovieClipLoaderMethods[] = {
    {"addListener", addLoaderListener},
    {"removeListener", removeLoaderListener},
    {"loadClip", loadClip},
    {"unloadClip", unloadClip},
    {"getProgress", getProgress},
};

} // namespace

ASMovieClipLoader::ASMovieClipLoader(Player* player) : ASObject(player) {
    installMethods(this, kMovieClipLoaderMethods);
}

ASMovieClipLoader::~ASMovieClipLoader() {
    listeners_.clear();
}

bool ASMovieClipLoader::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

void ASMovieClipLoader::addMovie(const LoadableMovie& movie) {
    movies_.push_back(movie);
}

void ASMovieClipLoader::markReferences(array<ASObject*>* pending) {
    ASObject::markReferences(pending);
    // Only the made clips are marked. The target is a weak reference, so a queued load does not
    // keep it alive.
    for (const LoadableMovie& movie : movies_)
        if (markReached(movie.instance.get())) pending->push_back(movie.instance.get());
}

void ASMovieClipLoader::setTicked(bool ticked) {
    Player* player = getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    // Without a Root there is no advance list to join or leave, and the call does nothing.
    if (!root) return;
    if (ticked)
        root->advanceList().add(this);
    else
        root->advanceList().remove(this);
}

void ASMovieClipLoader::advance(float) {
    if (movies_.empty()) {
        setTicked(false);
        return;
    }
    const smart_ptr<ASObject> held(this); // listeners may drop the last reference
    // Handlers may load more clips: entries are read by index after every call.
    for (int i = 0; i < movies_.size();) {
        // A copy of the pointer, not a reference into movies_: a handler that calls loadClip
        // appends to the array and may move its storage, while this keeps the definition valid for
        // the whole step.
        const smart_ptr<MovieDefImpl> movie = movies_[i].definition;
        // Not a whole movie: it never becomes ready.
        if (!movie) {
            ++i;
            continue;
        }
        array<ASValue> args;
        args.push_back(ASValue(static_cast<ASObject*>(movies_[i].instance.get())));
        Character* target = movies_[i].target.get();
        // Waits for the first frame, and the stored instance stops a second replacement on later
        // ticks. If the target has died no clip is made, yet progress and completion are still
        // told.
        if (movie->getLoadingFrame() >= 1 && !movies_[i].instance && target) {
            movies_[i].instance = target->replaceMe(movie.get());
            tell(this, LOAD_INIT, args);
        }
        // The array grows between events: LOAD_INIT carries one value, while LOAD_PROGRESS and
        // LOAD_COMPLETE carry three, the last two being loaded and total bytes.
        args.push_back(ASValue(double(movie->getLoadedBytes())));
        args.push_back(ASValue(double(movie->getFileBytes())));
        tell(this, LOAD_PROGRESS, args);
        // At 400 of 1000 bytes the entry stays for the next tick; at 1000 it falls through, so a
        // movie that is already loaded goes through progress and completion in one tick.
        if (movie->getLoadedBytes() < movie->getFileBytes()) {
            ++i;
            continue;
        }
        tell(this, LOAD_COMPLETE, args);
        // The index is not advanced here, because removing the entry brings the next one to the
        // same position.
        movies_.remove(i);
    }
}

void movieClipLoaderConstructor(const FunctionCall& call) {
    call.result->setObject(new ASMovieClipLoader(callerPlayer(call)));
}

} // namespace plume
