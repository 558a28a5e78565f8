#pragma once

// The engine factory is a composition root: it makes the file system, scene managers, skin techniques
// and timelines, so it includes folders above core.
#include "lumora/collada/SkinTechnique.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/scene/ITimelineController.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/fs/Fs.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>

namespace lumora {

// Makes the engine's central objects: the file system, the scene manager, skin techniques and timeline
// controllers. The game may derive its own factory: the last one constructed is the instance until it
// is destroyed.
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

    // Three creation hooks the engine leaves empty, each for a derived factory to answer on its own.
    virtual boost::intrusive_ptr<IReferenceCounted> createFirstHookObject() { return nullptr; }
    virtual boost::intrusive_ptr<IReferenceCounted> createSecondHookObject() { return nullptr; }
    virtual boost::intrusive_ptr<IReferenceCounted> createThirdHookObject() { return nullptr; }
    // Skin techniques over a skin record and the skinning state the mesh shares with them.
    virtual std::unique_ptr<collada::detail::ISkinTechnique>
    createSoftwareSkinTechnique(const collada::SSkinData* skin, collada::SSkinningState* state);
    virtual std::unique_ptr<collada::detail::ISkinTechnique>
    createHardwareSkinTechnique(const collada::SSkinData* skin, collada::SSkinningState* state);
    // The timeline every new database animator runs on.
    virtual boost::intrusive_ptr<scene::ITimelineController> createTimelineController();
};

} // namespace lumora
