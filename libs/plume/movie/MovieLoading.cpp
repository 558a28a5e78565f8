/*
 * Replaces a character on the stage with content loaded from a URL. `loadFile` finds the target,
 * builds the full path and chooses by extension: a movie goes through `createMovie` and an image
 * through a texture, and both end in a `replaceMe` overload. Those put the new character at the
 * target's depth in its parent clip through `standIn`. A target without a parent clip can be
 * replaced by a whole movie alone, which then gets a new Root. An empty URL unloads the target
 * instead.
 */
#include "plume/movie/MovieLoading.h"

#include "plume/ASValue.h"
#include "plume/base/HostInterface.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/display/DisplayList.h"
#include "plume/display/GenericCharacter.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/player/Init.h"
#include "plume/player/Player.h"
#include "plume/player/PlayerContext.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ClassIds.h"

#include "lumora/video/ITexture.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TextureManager.h"

#include <cstring>
#include <strings.h>

namespace plume {

namespace {

constexpr size_t kExtension = 4;
constexpr int kNameMember = 13;

// Null covers both a character without a parent and one whose parent is no sprite instance. The
// class check is what makes the cast valid.
SpriteInstance* parentClip(Character* target) {
    Character* parent = target->getParent();
    return parent && parent->is(CLASS_SPRITE_INSTANCE) ? static_cast<SpriteInstance*>(parent) : nullptr;
}

// The new character takes the target's depth, name and placement in the parent.
Character* standIn(SpriteInstance* parent, Character* target, Character* replacement) {
    // Keeps the replacement alive through the calls below. The result is a bare pointer, so by the
    // time this reference goes the display list must hold its own.
    smart_ptr<Character> held(replacement);
    if (target->getName().length() > 0)
        replacement->setStandardMember(kNameMember, ASValue(target->getName()));
    replaceInDisplayList(parent->getDisplayList(), replacement, target->getDepth(), nullptr, nullptr, nullptr,
                         target->getRatio(), target->getClipDepth());
    parent->invalidate();
    return replacement;
}

// Asks the host for the full path, then for the URL as written, and turns to the driver's texture
// manager last. The caller has to drop one reference on the result.
lumora::video::ITexture* imageTexture(const String& fullUrl, const char* url) {
    HostInterface* host = getHostInterface();
    HostInterface::Size size;
    if (host) {
        if (lumora::video::ITexture* texture = host->findTexture(fullUrl.c_str(), &size)) return texture;
        if (lumora::video::ITexture* texture = host->findTexture(url, &size)) return texture;
    }
    PlayerContext* context = getPlayerContext();
    lumora::video::IVideoDriver* driver = context ? context->getDriver() : nullptr;
    if (!driver) return nullptr;
    lumora::video::ITexture* texture = driver->getTextureManager().getTexture(fullUrl.c_str()).get();
    // `get()` yields a bare pointer, so this adds the reference that `loadImage` drops later.
    if (texture) texture->grab();
    return texture;
}

Character* loadImage(Character* target, const String& fullUrl, const char* url) {
    // Tested first, so that a root target causes no texture lookup.
    if (!parentClip(target)) {
        logError("character can't replace _root\n");
        return nullptr;
    }
    RenderHandler* handler = getRenderHandler();
    lumora::video::ITexture* texture = imageTexture(fullUrl, url);
    if (!texture) return nullptr;
    smart_ptr<BitmapInfo> bitmap(handler ? handler->createBitmapInfo(handler->createBitmapInfoParams(texture))
                                         : nullptr);
    // Dropped before the null test so that a failed bitmap doesn't keep the texture's reference.
    texture->drop();
    if (!bitmap) return nullptr;
    smart_ptr<BitmapCharacter> definition(new BitmapCharacter(target->getPlayer(), bitmap.get()));
    return replaceMe(target, definition.get());
}

} // namespace

int getFileType(const char* url) {
    const size_t length = url ? std::strlen(url) : 0;
    // "a.swf" has five characters and is compared from index 1. "photo.jpeg" ends in "jpeg"
    // without the dot, so it counts as FILE_OTHER and takes the image path in `loadFile`.
    if (length <= kExtension) return FILE_OTHER;
    const char* extension = url + length - kExtension;
    if (strcasecmp(extension, ".swf") == 0) return FILE_SWF;
    if (strcasecmp(extension, ".jpg") == 0) return FILE_JPEG;
    return FILE_OTHER;
}

void getFullURL(String* result, const String& workdir, const char* url) {
    // `url[0]` is tested before `url[1]` so that an empty string is not read past its end. With
    // the work directory "data/", "clips/a.swf" becomes "data/clips/a.swf", while "C:/a.swf" stays
    // as it is.
    const bool absolute = url[0] == '/' || (url[0] && url[1] == ':');
    if (absolute) {
        *result = url;
        return;
    }
    *result = workdir;
    *result += url;
}

Character* replaceMe(Character* target, CharacterDef* definition) {
    SpriteInstance* parent = parentClip(target);
    if (!parent) {
        logError("character can't replace _root\n");
        return nullptr;
    }
    Player* player = target->getPlayer();
    if (!player) return nullptr;
    return standIn(parent, target, player->createGenericCharacter(definition, parent, 0));
}

namespace {

// The root clip of the Player's root gives way to a new root of the whole movie, which the Player
// links to at once and the old root holds until its host takes it.
Character* replaceRoot(Character* target, MovieDefinition* movie) {
    Player* player = target->getPlayer();
    Root* current = player ? player->getRoot() : nullptr;
    // The target must be the current root clip; another clip without a parent is refused. The
    // class test also makes the cast below valid.
    if (!current || current->getRootMovie() != target || !movie->is(CLASS_MOVIE_DEF_IMPL)) {
        logError("character can't replace _root\n");
        return nullptr;
    }
    // Holds the new root until `setSuccessor` has linked it; without that link it could go away on
    // return, along with the clip handed back.
    const smart_ptr<Root> next(static_cast<MovieDefImpl*>(movie)->createInstance());
    if (!next) return nullptr;
    current->setSuccessor(next.get());
    return next->getRootMovie();
}

} // namespace

Character* replaceMe(Character* target, MovieDefinition* movie) {
    Player* player = target->getPlayer();
    SpriteInstance* parent = parentClip(target);
    if (!parent) return replaceRoot(target, movie);
    if (!player) return nullptr;
    // A definition that is not a whole movie is passed on as null, and the clip is still created
    // and placed.
    const bool wholeMovie = movie->is(CLASS_MOVIE_DEF_IMPL);
    Root* playerRoot = player->getRoot();
    Character* rootClip = playerRoot ? playerRoot->getRootMovie() : nullptr;
    SpriteInstance* clip = player->createSpriteInstance(
        wholeMovie ? movie : nullptr,
        rootClip && rootClip->is(CLASS_SPRITE_INSTANCE) ? static_cast<SpriteInstance*>(rootClip) : nullptr,
        parent, -1);
    // Must come before the frame actions, so that they run on a clip that already has its name and
    // its place in the parent.
    standIn(parent, target, clip);
    clip->executeFrameActions();
    return clip;
}

Character* ASEnvironment::loadFile(const char* url, const ASValue& targetValue) {
    ASObject* found = findTarget(targetValue);
    if (!found || !found->is(CLASS_CHARACTER)) return nullptr;
    // Taking the target out of its display list may drop the last other reference, yet it is still
    // used afterwards.
    smart_ptr<Character> target(static_cast<Character*>(found));
    // Without a URL this is an unload: the clip leaves its parent's list, loses its parent link
    // and gives up its own children.
    if (!url || !*url) {
        if (SpriteInstance* parent = parentClip(target.get())) {
            parent->invalidate();
            removeFromDisplayList(parent->getDisplayList(), target.get());
        }
        target->setParent(nullptr);
        target->clearDisplayObjects();
        return nullptr;
    }
    Player* player = getPlayer();
    if (!player) return nullptr;
    String fullUrl;
    getFullURL(&fullUrl, String(player->getWorkdir()), url);
    switch (getFileType(url)) {
    // Refused before anything is looked up, so a ".jpg" never reaches `loadImage`, while a ".png"
    // does.
    case FILE_JPEG:
        logError("plume is not linked to jpeglib -- can't load jpeg image data!\n");
        return nullptr;
    case FILE_SWF: {
        MovieDefinition* movie = player->createMovie(fullUrl.c_str());
        return movie ? replaceMe(target.get(), movie) : nullptr;
    }
    default:
        return loadImage(target.get(), fullUrl, url);
    }
}

} // namespace plume
