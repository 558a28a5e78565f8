/*
 * Queues the requests of Loaders and delivers them in one batch. The image is fetched as soon as a
 * request is added, but its Loader hears of it only in processRequests(), so completion does not
 * run inside addRequest(). The queue owns its requests through raw pointers and deletes them in
 * freeRequests().
 */
#include "plume/as3/ASLoaderManager.h"

#include "plume/base/HostInterface.h"
#include "plume/display/Character.h"
#include "plume/player/Init.h"
#include "plume/player/Player.h"
#include "plume/player/PlayerContext.h"
#include "twf/task/TaskDirector.h"

#include "lumora/video/ITexture.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TextureManager.h"

namespace plume {

ASLoaderManager::Request::Request() = default;

ASLoaderManager::Request::~Request() = default;

ASLoaderManager::ASLoaderManager(Player* player) : player_(player) {}

ASLoaderManager::~ASLoaderManager() {
    twf::DrainTask<twf::CPU_TASK>();
    freeRequests();
}

namespace {

// The host's image first, else the engine's texture manager's; taken out of the manager so that the
// request holds the only reference.
boost::intrusive_ptr<lumora::video::ITexture> fetchImage(const String& url) {
    boost::intrusive_ptr<lumora::video::ITexture> image;
    HostInterface::Size size;
    // The false makes the pointer adopt the reference that comes with the host's texture instead
    // of adding another, which would never be released.
    if (HostInterface* host = getHostInterface())
        image = boost::intrusive_ptr<lumora::video::ITexture>(host->getTexture(url.c_str(), &size), false);
    PlayerContext* context = getPlayerContext();
    lumora::video::IVideoDriver* driver = context ? context->getDriver() : nullptr;
    if (!image && driver) image = driver->getTextureManager().getTexture(url.c_str());
    if (image) image->removeFromTextureManager();
    return image;
}

} // namespace

void ASLoaderManager::addRequest(Request* request) {
    if (!request->loaded) {
        request->image = fetchImage(request->url);
        // Set even when no image was found: the request is then delivered with a null image.
        request->loaded = true;
    }
    requests_.push_back(request);
}

void ASLoaderManager::processRequests() {
    for (Request* request : requests_) {
        Character* target = request->target.get();
        if (target && request->deliver) request->deliver(target, request->image.get());
    }
    freeRequests();
}

void ASLoaderManager::freeRequests() {
    for (Request* request : requests_)
        delete request;
    // Emptied after the deletes, so that a later call, such as the destructor's, does not free the
    // same requests twice.
    requests_.resize(0);
}

} // namespace plume
