#pragma once

#include "plume/base/Array.h"
#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {
class ITexture;
}
} // namespace lumora

namespace plume {

class Character;
class Player;

// The images ActionScript 3 Loaders asked for, handed to them at the next advance of the root.
class ASLoaderManager {
public:
    // Gives a live Loader its image.
    using Deliver = void (*)(Character* loader, lumora::video::ITexture* image);

    struct Request {
        Request();
        ~Request();
        String url;
        weak_ptr<Character> target;
        boost::intrusive_ptr<lumora::video::ITexture> image;
        bool loaded = false;
        Deliver deliver = nullptr;
    };

    explicit ASLoaderManager(Player* player);
    // Runs the framework's pending CPU tasks first, so that none refers to the queue afterwards.
    ~ASLoaderManager();
    ASLoaderManager(const ASLoaderManager&) = delete;
    ASLoaderManager& operator=(const ASLoaderManager&) = delete;

    // Takes the request over; an image not loaded yet comes from the host's image hook now.
    void addRequest(Request* request);
    // Hands each queued image to its Loader while it lives, then empties the queue.
    void processRequests();
    int pendingCount() const { return requests_.size(); }

private:
    void freeRequests();

    weak_ptr<Player> player_;
    array<Request*> requests_;
};

} // namespace plume
