#include "plume/as3/ASLoaderManager.h"

#include "plume/base/HostInterface.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "twf/task/TaskDirector.h"

#include "lumora/video/ITexture.h"

namespace plume {

ASLoaderManager::Request::Request() = default;

ASLoaderManager::Request::~Request() = default;

ASLoaderManager::ASLoaderManager(Player* player) : player_(player) {}

ASLoaderManager::~ASLoaderManager() {
    twf::DrainTask<twf::CPU_TASK>();
    freeRequests();
}

void ASLoaderManager::addRequest(Request* request) {
    if (!request->loaded) {
        HostInterface* host = getHostInterface();
        HostInterface::Size size;
        if (host)
            request->image = boost::intrusive_ptr<lumora::video::ITexture>(
                host->getTexture(request->url.c_str(), &size), false);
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
    requests_.resize(0);
}

} // namespace plume
