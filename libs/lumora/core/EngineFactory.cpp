// A composition root (see EngineFactory.h): it names the concrete parts it makes.
#include "lumora/core/EngineFactory.h"

#include "lumora/animation/TimelineController.h"
#include "lumora/io/TwfFileSystem.h"

namespace lumora {
namespace {

// Not owned, and no earlier factory is remembered: if A and then B are constructed and B is
// destroyed, the next getInstance answers the default factory, not A.
CEngineFactory* instance = nullptr;

CEngineFactory& defaultFactory() {
    // Built on the first call, when its constructor also makes it the instance. Later calls
    // construct nothing, so getInstance has to assign the pointer itself to bring the default back
    // after a derived factory has gone.
    static CEngineFactory factory;
    return factory;
}

} // namespace

CEngineFactory::CEngineFactory() {
    instance = this;
}

// A destroyed factory must not stay the instance: the default takes over again.
CEngineFactory::~CEngineFactory() {
    // Destroying an older factory leaves a newer one in place.
    if (instance == this) instance = nullptr;
}

CEngineFactory* CEngineFactory::getInstance() {
    if (!instance) instance = &defaultFactory();
    return instance;
}

boost::intrusive_ptr<io::IFileSystem> CEngineFactory::createFileSystem(twf::Fs& fs) {
    // The new object's count starts at 0; converting it to the returned intrusive_ptr takes the
    // first reference.
    return new io::CTwfFileSystem(fs);
}

boost::intrusive_ptr<scene::CSceneManager>
CEngineFactory::createSceneManager(const boost::intrusive_ptr<video::IVideoDriver>& driver,
                                   const boost::intrusive_ptr<io::IFileSystem>& fileSystem) {
    return new scene::CSceneManager(driver, fileSystem, new scene::CSceneGraphCuller());
}

std::unique_ptr<collada::detail::ISkinTechnique>
CEngineFactory::createSoftwareSkinTechnique(const collada::SSkinData* skin, collada::SSkinningState* state) {
    return std::make_unique<collada::detail::CSoftwareSkinTechnique>(skin, state);
}

std::unique_ptr<collada::detail::ISkinTechnique>
CEngineFactory::createHardwareSkinTechnique(const collada::SSkinData* skin, collada::SSkinningState* state) {
    return std::make_unique<collada::detail::CHardwareMatrixSkinTechnique>(skin, state);
}

boost::intrusive_ptr<scene::ITimelineController> CEngineFactory::createTimelineController() {
    return new collada::CTimelineController();
}

} // namespace lumora
