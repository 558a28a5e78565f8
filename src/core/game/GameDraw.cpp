// Drawing the frame: the loading screen while loading, then the sky-blue clear, the 3D scene, the
// HUD and the menus (the scene kept out from under their opaque fills of the frames before, and the
// frame drawn again without when this frame's differ); and where the scene's camera shows a world
// position.
#include "core/game/Game.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/modes/GameMode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"

namespace {

// The stencil goes with the depth: nothing keeps it from one frame to the next, and the packed buffer is
// cleared whole faster than its depth alone.
constexpr uint32_t kClearFrame =
    lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH | lumora::video::ECB_STENCIL;
const lumora::video::SColor kSkyBlue(4, 169, 243, 255);
// What the collider answers without a camera.
const lumora::core::vector2di kNoCamera(-1000, -1000);

} // namespace

void Game::Draw() {
    if (IsPortalOpen()) return;
    lumora::video::IVideoDriver* driver = GetVideoDriver();
    if (!mainSteps.IsFinished()) {
        if (menuManager) {
            menuManager->Render();
            if (driver) driver->swapBuffers(0);
        }
        return;
    }
    if (!driver) return;
    driver->setClearColor(kSkyBlue);
    driver->clearBuffers(kClearFrame);
    bool drawScene = true;
    if (fullScreenMenus >= 1) {
        if (menuManager && menuManager->GetNumMenusInStack() == 0) {
            fullScreenMenus = 0;
        } else {
            if (menuManager && !hideFlashUi) menuManager->Render();
            drawScene = false;
            worldOcclusion.Forget();
        }
    }
    if (drawScene) {
        auto* game = dynamic_cast<GameSceneManager*>(GetSceneManager());
        // Post effects read the world's pixels before the interface covers them.
        const bool occluded = DrawWorld(!(game && game->ArePostEffectsActive()));
        worldOcclusion.BeginInterface();
        DrawInterface();
        if (worldOcclusion.EndInterface(occluded)) {
            driver->clearBuffers(kClearFrame);
            driver->beginScene(0);
            DrawSceneLists(true, true);
            DrawInterface();
        } else if (occluded && GetSceneManager()) {
            GetSceneManager()->dropRenderLists();
        }
    }
    driver->swapBuffers(0);
}

bool Game::DrawWorld(bool occlude) {
    lumora::video::IVideoDriver* driver = GetVideoDriver();
    driver->beginScene(0);
    if (IsBatchUpdateRequested()) {
        if (auto* game = dynamic_cast<GameSceneManager*>(GetSceneManager())) game->UpdateStaticBatch();
        ClearBatchUpdateRequest();
    }
    const bool occluded = occlude && worldOcclusion.DrawBeforeWorld(*driver);
    // Drawn over the occluders, the scene's lists stay for the frame drawn again without them.
    DrawSceneLists(false, !occluded);
    return occluded;
}

void Game::DrawSceneLists(bool again, bool clearLists) {
    if (lumora::scene::CSceneManager* scene = GetSceneManager()) scene->drawAll(nullptr, again, clearLists);
    if (gameMode) {
        gameMode->DrawOverlay();
        gameMode->DrawScene();
    }
    GetVideoDriver()->endScene();
}

void Game::DrawInterface() {
    if (hud && !hideFlashUi) hud->Render();
    if (menuManager && !hideFlashUi) menuManager->Render();
}

void Game::WorldToScreen(lumora::core::vector2di& out, const lumora::core::vector3df& position) {
    lumora::scene::CSceneManager* scene = GetSceneManager();
    if (!scene) {
        out = kNoCamera;
        return;
    }
    const boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera(scene->getActiveCamera());
    out = scene->getSceneCollisionManager()->projectToScreen(position, camera.get());
}
