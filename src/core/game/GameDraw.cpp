// Drawing the frame: the loading screen while loading, then the sky-blue clear, the 3D scene, the
// HUD and the menus; and where the scene's camera shows a world position.
#include "core/game/Game.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/modes/GameMode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"

namespace {

constexpr uint32_t kClearColourAndDepth = lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH;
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
    driver->clearBuffers(kClearColourAndDepth);
    bool drawScene = true;
    if (fullScreenMenus >= 1) {
        if (menuManager && menuManager->GetNumMenusInStack() == 0) {
            fullScreenMenus = 0;
        } else {
            if (menuManager && !hideFlashUi) menuManager->Render();
            drawScene = false;
        }
    }
    if (drawScene) {
        driver->beginScene(0);
        lumora::scene::CSceneManager* scene = GetSceneManager();
        if (IsBatchUpdateRequested()) {
            if (auto* game = dynamic_cast<GameSceneManager*>(scene)) game->UpdateStaticBatch();
            ClearBatchUpdateRequest();
        }
        if (scene) scene->drawAll(nullptr, false, true);
        if (gameMode) {
            gameMode->DrawOverlay();
            gameMode->DrawScene();
        }
        driver->endScene();
        if (hud && !hideFlashUi) hud->Render();
        if (menuManager && !hideFlashUi) menuManager->Render();
    }
    driver->swapBuffers(0);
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
