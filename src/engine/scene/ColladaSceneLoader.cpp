#include "engine/scene/ColladaSceneLoader.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "engine/scene/GameColladaFactories.h"
#include "engine/scene/RenderLayers.h"
#include "engine/scene/SimpleColladaFactory.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/RootSceneNode.h"

#include <cstring>

namespace {

// Never destroyed: scenes may outlive any other owner.
template <typename Factory> Factory& keptFactory() {
    static Factory* const factory = GAME_NEW Factory();
    return *factory;
}

constexpr uint32_t kGameSceneFlags = lumora::collada::CColladaDatabase::kBuildAnimator;

SceneRootPtr loadWith(const ColladaSceneLoader& loader, const char* path,
                      lumora::collada::CColladaFactory& factory) {
    return LoadColladaSceneWithFactory(loader.GetVideoDriver(), path, kGameSceneFlags, factory);
}

} // namespace

bool ColladaSceneLoader::Init(const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver) {
    driver_ = driver;
    return true;
}

lumora::collada::CColladaFactory& ChooseSceneFactory(const char* path) {
    const bool skybox = std::strcmp(path, kSkyboxScenePath) == 0;
    if (ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0 && !skybox)
        return GetFilteringColladaFactory();
    return GetDefaultColladaFactory();
}

DefaultColladaFactory& GetDefaultColladaFactory() {
    return keptFactory<DefaultColladaFactory>();
}

FilteringColladaFactory& GetFilteringColladaFactory() {
    return keptFactory<FilteringColladaFactory>();
}

SceneRootPtr LoadColladaSceneWithFactory(lumora::video::IVideoDriver* driver, const char* path,
                                         uint32_t flags, lumora::collada::CColladaFactory& factory) {
    // Held so that the file stays loaded for the whole build; looked up once, so a missing file is
    // logged once.
    const lumora::collada::CColladaDatabase held(path);
    if (!held) return nullptr;
    return lumora::collada::CColladaDatabase(held.getResFile(), &factory)
        .constructSceneFromDatabase(driver, flags);
}

SceneRootPtr LoadColladaScene(const ColladaSceneLoader& loader, const char* path) {
    return loadWith(loader, path, ChooseSceneFactory(path));
}

SceneRootPtr LoadColladaSceneWithLayers(const ColladaSceneLoader& loader, const char* path, int32_t layer) {
    SceneRootPtr root = loadWith(loader, path, keptFactory<LayeredColladaFactory>());
    if (root) {
        SetRenderLayerOfMeshes(*root, layer);
        SetRenderLayerOfSkinnedMeshes(*root, layer);
        SetRenderLayerOfModularMeshes(*root, layer);
        SetRenderLayerOfGeometries(*root, layer);
    }
    return root;
}

SceneRootPtr LoadColladaSceneModular(const ColladaSceneLoader& loader, const char* path, int32_t layer) {
    SceneRootPtr root = loadWith(loader, path, keptFactory<ModularColladaFactory>());
    if (root) SetRenderLayerOfModularMeshes(*root, layer);
    return root;
}

SceneRootPtr LoadColladaScenePlain(const ColladaSceneLoader& loader, const char* path) {
    return loadWith(loader, path, keptFactory<PickupColladaFactory>());
}
