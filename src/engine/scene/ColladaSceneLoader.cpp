/*
 * Loads a Collada file into a scene tree, with the factory deciding which node classes and buffers
 * are made. The loader functions differ in the factory they pick and the render layers they set
 * afterwards; they share one path that builds the tree and then clears the ids left from the file.
 * A failed load comes back as a null root through every step.
 */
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
    // One instance per factory type, made at the first call and shared by all later loads;
    // anything stored in a factory would carry over from one scene to the next.
    static Factory* const factory = GAME_NEW Factory();
    return *factory;
}

constexpr uint32_t kGameSceneFlags = lumora::collada::CColladaDatabase::kBuildAnimator;

// The id the file's nodes are made with; picking would take it for every pick bit at once.
constexpr int32_t kFileNodeId = -1;

// Walks the whole tree, also below nodes whose id is kept: ids -1, 5, -1 along a branch become 0,
// 5, 0.
void clearFileIds(lumora::scene::ISceneNode& node) {
    if (node.getID() == kFileNodeId) node.setID(0);
    for (const lumora::scene::ISceneNode& child : node.getChildren())
        clearFileIds(const_cast<lumora::scene::ISceneNode&>(child));
}

// A loaded model's nodes carry no pick bits until the game gives them some.
SceneRootPtr loadWith(const ColladaSceneLoader& loader, const char* path,
                      lumora::collada::CColladaFactory& factory) {
    SceneRootPtr root = LoadColladaSceneWithFactory(loader.GetVideoDriver(), path, kGameSceneFlags, factory);
    if (root) clearFileIds(*root);
    return root;
}

} // namespace

bool ColladaSceneLoader::Init(const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver) {
    driver_ = driver;
    return true;
}

lumora::collada::CColladaFactory& ChooseSceneFactory(const char* path) {
    // An exact, case-sensitive comparison: another spelling of the skybox path counts as an
    // ordinary scene.
    const bool skybox = std::strcmp(path, kSkyboxScenePath) == 0;
    // The constant is read at each load, so a change affects only scenes loaded afterwards. The
    // skybox gets the default factory even with batching on.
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

// Returns the tree as built: a caller that comes here directly gets nodes that still have the
// file's ids, since loadWith does the clearing.
SceneRootPtr LoadColladaSceneWithFactory(lumora::video::IVideoDriver* driver, const char* path,
                                         uint32_t flags, lumora::collada::CColladaFactory& factory) {
    // Held so that the file stays loaded for the whole build; looked up once, so a missing file is
    // logged once.
    const lumora::collada::CColladaDatabase held(path);
    if (!held) return nullptr;
    // A second, temporary database over the same loaded file, this time with the factory, builds
    // the scene.
    return lumora::collada::CColladaDatabase(held.getResFile(), &factory)
        .constructSceneFromDatabase(driver, flags);
}

SceneRootPtr LoadColladaScene(const ColladaSceneLoader& loader, const char* path) {
    return loadWith(loader, path, ChooseSceneFactory(path));
}

SceneRootPtr LoadColladaSceneWithLayers(const ColladaSceneLoader& loader, const char* path, int32_t layer) {
    SceneRootPtr root = loadWith(loader, path, keptFactory<LayeredColladaFactory>());
    if (root) {
        // Each call handles one kind of mesh, so all four are needed to move the whole scene to
        // the layer.
        SetRenderLayerOfMeshes(*root, layer);
        SetRenderLayerOfSkinnedMeshes(*root, layer);
        SetRenderLayerOfModularMeshes(*root, layer);
        SetRenderLayerOfGeometries(*root, layer);
    }
    return root;
}

SceneRootPtr LoadColladaSceneModular(const ColladaSceneLoader& loader, const char* path, int32_t layer) {
    SceneRootPtr root = loadWith(loader, path, keptFactory<ModularColladaFactory>());
    // Only modular meshes receive the layer here; other kinds stay as the factory made them.
    if (root) SetRenderLayerOfModularMeshes(*root, layer);
    return root;
}

SceneRootPtr LoadColladaScenePlain(const ColladaSceneLoader& loader, const char* path) {
    return loadWith(loader, path, keptFactory<PickupColladaFactory>());
}
