#include "lumora/core/EngineFactory.h"

#include "lumora/io/TwfFileSystem.h"

namespace lumora {
namespace {

CEngineFactory* instance = nullptr;

} // namespace

CEngineFactory::CEngineFactory() {
    instance = this;
}

CEngineFactory* CEngineFactory::getInstance() {
    if (!instance) {
        static CEngineFactory defaultFactory; // becomes the instance as it is constructed
    }
    return instance;
}

boost::intrusive_ptr<io::IFileSystem> CEngineFactory::createFileSystem(twf::Fs& fs) {
    return new io::CTwfFileSystem(fs);
}

boost::intrusive_ptr<scene::CSceneManager>
CEngineFactory::createSceneManager(const boost::intrusive_ptr<video::IVideoDriver>& driver,
                                   const boost::intrusive_ptr<io::IFileSystem>& fileSystem) {
    return new scene::CSceneManager(driver, fileSystem, new scene::CSceneGraphCuller());
}

} // namespace lumora
