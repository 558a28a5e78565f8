/*
 * Loads a movie or an image by URL into a container and announces the end through a LoaderInfo.
 * load() drops the old content, resolves the URL and chooses the way: a movie is built and shown
 * at once, while an image is left to the root's loader manager. Both ways queue a request whose
 * delivery calls complete(), which shows the image, if any, and dispatches the event. The loader
 * owns its info, and the info points back weakly, so the two do not keep each other alive.
 */
#include "plume/as3/ASLoader.h"

#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASBitmap.h"
#include "plume/as3/ASLoaderManager.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/ASURLRequest.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/movie/MovieLoading.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ASEvent.h"
#include "plume/script/ClassIds.h"

#include <cstring>

namespace plume {

namespace {

constexpr int kContentMember = 80;
constexpr int kLoaderInfoMember = 79;
constexpr int kLoaderMember = 81;
const char* const kComplete = "complete";
const char* const kMovieExtension = ".swf";
const char* const kXmlExtension = ".xml";

void deliver(Character* target, lumora::video::ITexture* image) {
    // Requests know their target only as a Character, so its class is tested before the cast.
    if (target->is(ASLoader::kClassId)) static_cast<ASLoader*>(target)->complete(image);
}

ASLoader* loaderOf(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(ASLoader::kClassId) ? static_cast<ASLoader*>(call.thisPtr)
                                                                : nullptr;
}

void nativeLoad(const FunctionCall& call) {
    ASLoader* loader = loaderOf(call);
    if (!loader) return;
    // A missing argument or one that is not a URLRequest still reaches load(), so the old content
    // is removed in that case too.
    ASObject* request = call.nargs > 0 ? call.arg(0).toObject() : nullptr;
    loader->load(request && request->is(ASURLRequest::kClassId)
                     ? static_cast<ASURLRequest*>(request)->getUrl()
                     : String(""));
}

void nativeUnload(const FunctionCall& call) {
    if (ASLoader* loader = loaderOf(call)) loader->unload();
}

} // namespace

bool ASLoaderInfo::is(int classId) const {
    return classId == kClassId || ASEventDispatcher::is(classId);
}

bool ASLoaderInfo::getStandardMember(int id, ASValue* out) {
    // The link is weak: once the Loader is gone, owner is null and both members read as a null
    // object.
    Character* owner = loader.get();
    switch (id) {
    case kLoaderMember:
        out->setObject(owner);
        return true;
    case kContentMember:
        out->setObject(owner && owner->is(ASLoader::kClassId) ? static_cast<ASLoader*>(owner)->getContent()
                                                              : nullptr);
        return true;
    default:
        return false;
    }
}

ASLoader::ASLoader(Player* player) : ASDisplayObjectContainer(player, nullptr, -1, kClassId) {
    // Made by class name through the engine, not with new, so that it comes from the registered
    // LoaderInfo class. If that yields nothing suitable, info_ stays null, which is why later uses
    // test it.
    ASObject* info = player->getAS3Engine()->createObject(String("flash.display"), String("LoaderInfo"));
    if (!info || !info->is(ASLoaderInfo::kClassId)) return;
    info_ = static_cast<ASLoaderInfo*>(info);
    info_->loader = this;
}

bool ASLoader::is(int classId) const {
    return classId == kClassId || ASDisplayObjectContainer::is(classId);
}

bool ASLoader::getStandardMember(int id, ASValue* out) {
    switch (id) {
    case kContentMember:
        out->setObject(content_.get());
        return true;
    case kLoaderInfoMember:
        out->setObject(info_.get());
        return true;
    default:
        return Character::getStandardMember(id, out);
    }
}

CharacterDef* ASLoader::getCharacterDef() {
    return movie_.get();
}

CharacterDef* ASLoader::getMovieDefinition() {
    return movie_ && movie_->is(CLASS_MOVIE_DEF_IMPL) ? movie_.get() : nullptr;
}

void ASLoader::clearRefs(int32_t stamp) {
    ASDisplayObjectContainer::clearRefs(stamp);
    if (!info_) return;
    info_->clearRefs(stamp);
    // A stamp older than this pass means that nothing reached the info during it, so the loader
    // gives up its reference.
    if (info_->getAliveStamp() < stamp) info_ = nullptr;
}

void ASLoader::markReferences(array<ASObject*>* pending) {
    ASDisplayObjectContainer::markReferences(pending);
    if (markReached(info_.get())) pending->push_back(info_.get());
}

void ASLoader::load(const String& url) {
    // The old content goes first, so it is gone even if the new URL loads nothing.
    unload();
    Player* player = getPlayer();
    if (!player) return;
    getFullURL(&url_, String(player->getWorkdir()), url.c_str());
    // The extension is looked for anywhere in the full URL, and case counts: "a.swf?v=2" is taken
    // as a movie.
    if (std::strstr(url_.c_str(), kMovieExtension))
        loadMovie();
    else if (!std::strstr(url_.c_str(), kXmlExtension))
        queueRequest();
}

void ASLoader::loadMovie() {
    Player* player = getPlayer();
    movie_ = player->createMovie(url_.c_str());
    // When no movie can be created nothing is queued, so no "complete" follows.
    if (!movie_) return;
    MovieDefinition* movie = movie_->is(CLASS_MOVIE_DEF_IMPL) ? movie_.get() : nullptr;
    // This pointer keeps the clip alive while its first frame runs; content_ is only weak, and the
    // display list takes the clip in show().
    smart_ptr<SpriteInstance> clip(player->createSpriteInstance(movie, nullptr, nullptr, -1));
    // The parent is set before any frame code runs, so that actions of the first frame can already
    // reach the Loader. The tags come before the actions, because they place the objects which the
    // actions may use.
    clip->setParent(this);
    clip->executeFrameTags(0, false);
    clip->executeFrameActions();
    clip->construct();
    show(clip.get());
    queueRequest();
}

void ASLoader::queueRequest() {
    Player* player = getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    if (!root) return;
    auto* request = new ASLoaderManager::Request;
    request->url = url_;
    // The request holds its target weakly, so a queued request does not keep a discarded Loader
    // alive.
    request->target = this;
    // A movie is already shown: its request only brings "complete".
    request->loaded = movie_.get() != nullptr;
    request->deliver = &deliver;
    root->getLoaderManager().addRequest(request);
}

void ASLoader::show(Character* content) {
    // Only a weak note of the content: the reference that keeps it alive is the container's.
    content_ = content;
    addChildToContainer(this, content);
}

void ASLoader::unload() {
    // Content that has already been destroyed reads as null here, and there is nothing to take off
    // the display list.
    if (Character* content = content_.get()) removeFromDisplayList(getDisplayList(), content);
    content_ = nullptr;
}

void ASLoader::complete(lumora::video::ITexture* image) {
    // A listener for "complete" may drop the last outside reference to this Loader, so one is held
    // until the function returns.
    const smart_ptr<ASLoader> held(this);
    // Without an image, as for a movie, the content stays as it is and only the event goes out.
    // With one, the movie definition is released, so getCharacterDef() returns null from then on.
    if (image) {
        movie_ = nullptr;
        if (Character* bitmap = createBitmapOf(getPlayer(), image)) show(bitmap);
    }
    Player* player = getPlayer();
    ASEvent* event = player ? player->getAS3Engine()->getEvent(String(kComplete)) : nullptr;
    if (event && info_) info_->dispatchEvent(event);
}

ASObject* createLoader(Player* player) {
    return new ASLoader(player);
}

ASObject* createLoaderInfo(Player* player) {
    return new ASLoaderInfo(player);
}

void registerLoaderClasses(ASPackage* display, ASClass* container, ASClass* dispatcher) {
    ASClass* loader = registerNativeClass(display, "Loader", &createLoader, &constructNothing, container);
    const char* const names[] = {"load", "unload"};
    const NativeFunction natives[] = {&nativeLoad, &nativeUnload};
    // The count must match both arrays, which are paired by index.
    addBuiltinMethods(loader, names, natives, 2);
    registerNativeClass(display, "LoaderInfo", &createLoaderInfo, &constructNothing, dispatcher);
}

} // namespace plume
