// Post effects, fog, clouds and the fog technique maps of the island scene.
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "engine/postfx/PostEffects.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/TechniqueMapsReader.h"

namespace {

constexpr int32_t kIslandPostEffect = 7;
constexpr uint8_t kNoSubID = 255;
constexpr char kTechniqueMapFile[] = "../data/FM_TechniqueMap.xml";
// In the order of fogMapIds: combat with waves, combat, waves, neither.
constexpr const char* kFogMapNames[] = {"FOG_WAVE", "FOG_NWAVE", "NFOG_WAVE", "NFOG_NWAVE"};
constexpr size_t kFogMapCount = sizeof(kFogMapNames) / sizeof(kFogMapNames[0]);

// Sets a driver-wide parameter when the driver has it.
template <class Value>
void SetGlobal(lumora::video::IVideoDriver& driver, const char* name, const Value& value) {
    lumora::video::CGlobalMaterialParameterManager& globals = driver.getGlobalMaterialParameters();
    globals.setParameter(globals.getParameterID(name), 0, value);
}

} // namespace

void Game::InitPostEffect() {
    Log("InitPostEffect()");
    if (lumora::io::IFileSystem* files = GetDeviceWrapper().GetFileSystem())
        files->addZipFileArchive("/shaders/postProcess/posteffects_shaders.pak", true, true, 1);
    PostEffects::Create(GetVideoDriver())->SetActiveEffect(kIslandPostEffect);
}

void Game::InitFog() {
    lumora::video::IVideoDriver* driver = GetVideoDriver();
    if (!driver) return;
    lumora::video::CGlobalMaterialParameterManager& globals = driver->getGlobalMaterialParameters();
    globals.addParameter("Fog_Color", lumora::video::ESPT_CONSTANT, lumora::video::ESPVT_FLOAT4, 1, kNoSubID);
    globals.addParameter("Fog_Tweak", lumora::video::ESPT_CONSTANT, lumora::video::ESPVT_FLOAT4, 1, kNoSubID);
    globals.addParameter("Fog_StartEnd", lumora::video::ESPT_CONSTANT, lumora::video::ESPVT_FLOAT2, 1,
                         kNoSubID);
    ResetFog();
}

void Game::ResetFog() {
    lumora::video::IVideoDriver* driver = GetVideoDriver();
    if (!driver) return;
    SetGlobal(*driver, "Fog_StartEnd", lumora::core::vector2df(0.0f, 0.0f));
    SetGlobal(*driver, "Fog_Color", lumora::core::vector4df(0.0f, 0.0f, 0.0f, 0.0f));
    SetGlobal(*driver, "Fog_Tweak", lumora::core::vector4df(0.0f, 0.0f, 0.0f, 0.0f));
}

// "Could_Map" is the cloud texture's global parameter when the shaders declare one.
void Game::InitClouds() {
    Log("Loading clouds");
    ResetClouds();
    lumora::video::IVideoDriver* driver = GetVideoDriver();
    if (!driver) return;
    const boost::intrusive_ptr<lumora::video::ITexture> clouds =
        driver->getTextureManager().getTexture("/shaders/postProcess/cloud.tga");
    SetGlobal(*driver, "Could_Map", clouds.get());
}

void Game::ResetClouds() {
    if (lumora::video::IVideoDriver* driver = GetVideoDriver())
        SetGlobal(*driver, "Cloud_Control", lumora::core::vector3df(1.0f, 1.0f, 100.0f));
}

// A missing map file leaves every fog map id -1, so no material is remapped. The model files its
// renderers name are loaded for it: the world is not loaded yet.
bool Game::LoadTechniqueMap() {
    Log("Loading technique map");
    lumora::video::IVideoDriver* driver = GetVideoDriver();
    const bool loaded = driver && lumora::video::loadTechniqueMaps(driver, kTechniqueMapFile, true);
    for (size_t i = 0; i < kFogMapCount; ++i)
        fogMapIds[i] = loaded ? driver->getMaterialRendererManager().getTechniqueMapID(
                                    kFogMapNames[i], lumora::video::ETMK_MAP)
                              : -1;
    fogWave = ConstantsTable::GetInstance().Get(ConstantId::FogWave).GetInt() > 0;
    return true;
}

void Game::SelectFogTechniqueMap(bool combat, bool wave) {
    activeFogMap = fogMapIds[combat ? (wave ? 0 : 1) : (wave ? 2 : 3)];
    if (lumora::video::IVideoDriver* driver = GetVideoDriver()) driver->setTechniqueMap(activeFogMap);
}
