// Post effects, fog, clouds and the fog technique maps of the island scene.
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "engine/postfx/PostEffects.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/video/IVideoDriver.h"

namespace {

constexpr int32_t kIslandPostEffect = 7;

// Sets a driver-wide parameter when the driver has it.
void SetGlobal(lumora::video::IVideoDriver& driver, const char* name, const lumora::video::SColorf& value) {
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
    for (const char* name : {"Fog_Color", "Fog_Tweak", "Fog_StartEnd"})
        driver->getGlobalMaterialParameters().addParameter(name);
    ResetFog();
}

void Game::ResetFog() {
    lumora::video::IVideoDriver* driver = GetVideoDriver();
    if (!driver) return;
    const lumora::video::SColorf zero(0.0f, 0.0f, 0.0f, 0.0f);
    SetGlobal(*driver, "Fog_StartEnd", zero);
    SetGlobal(*driver, "Fog_Color", zero);
    SetGlobal(*driver, "Fog_Tweak", zero);
}

// The driver's global parameters hold colours only, so "Could_Map" (a texture) is never among them.
void Game::InitClouds() {
    Log("Loading clouds");
    ResetClouds();
    if (lumora::video::IVideoDriver* driver = GetVideoDriver())
        driver->getTextureManager().getTexture("/shaders/postProcess/cloud.tga");
}

void Game::ResetClouds() {
    if (lumora::video::IVideoDriver* driver = GetVideoDriver())
        SetGlobal(*driver, "Cloud_Control", lumora::video::SColorf(1.0f, 1.0f, 100.0f, 0.0f));
}

// The driver reads no technique maps yet: every fog map id stays -1 and no material is remapped.
bool Game::LoadTechniqueMap() {
    Log("Loading technique map");
    for (int32_t& id : fogMapIds)
        id = -1;
    fogWave = ConstantsTable::GetInstance().Get(ConstantId::FogWave).GetInt() > 0;
    return true;
}

void Game::SelectFogTechniqueMap(bool combat, bool wave) {
    activeFogMap = fogMapIds[combat ? (wave ? 0 : 1) : (wave ? 2 : 3)];
}
