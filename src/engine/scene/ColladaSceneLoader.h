#pragma once

#include "lumora/video/IVideoDriver.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace collada {
class CColladaFactory;
class CRootSceneNode;
} // namespace collada
} // namespace lumora

class DefaultColladaFactory;
class FilteringColladaFactory;

// The application's service that builds the game's model files through the game's factories, with
// the video driver of the device; usable between Init and Reset.
class ColladaSceneLoader {
public:
    ColladaSceneLoader() = default;
    ColladaSceneLoader(const ColladaSceneLoader&) = delete;
    ColladaSceneLoader& operator=(const ColladaSceneLoader&) = delete;

    // Always true.
    bool Init(const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver);
    void Reset() { driver_.reset(); }
    lumora::video::IVideoDriver* GetVideoDriver() const { return driver_.get(); }

private:
    boost::intrusive_ptr<lumora::video::IVideoDriver> driver_;
};

// The path of the sky's model, which keeps every shader define.
inline constexpr char kSkyboxScenePath[] = "./data/3D/staticDecors/skybox/skybox.bdae";

// The factory a plain scene load builds with: the define-filtering one while static batching is on,
// except for the skybox (its path exactly), else the default one.
lumora::collada::CColladaFactory& ChooseSceneFactory(const char* path);

using SceneRootPtr = boost::intrusive_ptr<lumora::collada::CRootSceneNode>;

// The scene of the file built through the factory, not attached anywhere; empty when the file cannot
// be loaded. The file stays loaded while the scene is built.
SceneRootPtr LoadColladaSceneWithFactory(lumora::video::IVideoDriver* driver, const char* path,
                                         uint32_t flags, lumora::collada::CColladaFactory& factory);
// Through the factory ChooseSceneFactory picks, with an animator when the file has animations.
SceneRootPtr LoadColladaScene(const ColladaSceneLoader& loader, const char* path);
// Through the layered factory; then mesh, skinned, modular and particle nodes get the layer.
SceneRootPtr LoadColladaSceneWithLayers(const ColladaSceneLoader& loader, const char* path, int32_t layer);
// Through the modular factory; then only the modular skinned mesh nodes get the layer.
SceneRootPtr LoadColladaSceneModular(const ColladaSceneLoader& loader, const char* path, int32_t layer);
// Through the pickup factory.
SceneRootPtr LoadColladaScenePlain(const ColladaSceneLoader& loader, const char* path);

// The one factory of each kind, made on first use and kept for the whole run.
DefaultColladaFactory& GetDefaultColladaFactory();
FilteringColladaFactory& GetFilteringColladaFactory();
