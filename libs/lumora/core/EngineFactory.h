#pragma once

#include "lumora/io/IFileSystem.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/fs/Fs.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {

// Makes the engine's central objects. The game may derive its own factory: the last one constructed
// is the instance until it is destroyed.
class CEngineFactory {
public:
    CEngineFactory();
    virtual ~CEngineFactory();
    CEngineFactory(const CEngineFactory&) = delete;
    CEngineFactory& operator=(const CEngineFactory&) = delete;

    // The default factory when none was constructed.
    static CEngineFactory* getInstance();

    virtual boost::intrusive_ptr<io::IFileSystem> createFileSystem(twf::Fs& fs);
    // The scene manager with a new scene-graph culler.
    virtual boost::intrusive_ptr<scene::CSceneManager>
    createSceneManager(const boost::intrusive_ptr<video::IVideoDriver>& driver,
                       const boost::intrusive_ptr<io::IFileSystem>& fileSystem);
};

} // namespace lumora
