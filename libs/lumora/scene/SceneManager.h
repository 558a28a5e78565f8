#pragma once

#include "lumora/core/IAttributeExchangingObject.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/ICuller.h"
#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace scene {

// Owns one scene and draws it with its driver; it loads scenes through its file system and culls with
// its culler.
class CSceneManager : public virtual io::IAttributeExchangingObject {
public:
    CSceneManager(const boost::intrusive_ptr<video::IVideoDriver>& driver,
                  const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                  const boost::intrusive_ptr<ICuller>& culler);
    ~CSceneManager() override;

    video::IVideoDriver* getVideoDriver() const { return driver_.get(); }
    io::IFileSystem* getFileSystem() const { return fileSystem_.get(); }
    ICuller* getCuller() const { return culler_.get(); }

private:
    boost::intrusive_ptr<video::IVideoDriver> driver_;
    boost::intrusive_ptr<io::IFileSystem> fileSystem_;
    boost::intrusive_ptr<ICuller> culler_;
};

} // namespace scene
} // namespace lumora
