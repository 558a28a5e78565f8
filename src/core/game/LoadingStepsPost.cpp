// Loading steps 0-5: they run after the main list, one per frame, beside the normal game frame.
#include "core/constants/ConstantsTable.h"
#include "core/game/Game.h"
#include "core/input/GestureManager.h"
#include "core/xml/XmlDocumentCache.h"
#include "engine/ui/LoadingScreen.h"
#include "engine/ui/MenuManager.h"
#include "platform/apple/AdsRedirect.h"
#include "platform/apple/NativeBridges.h"

// The loading screen leaves only now, so it covers the whole main list.
bool Game::PopLoadingMenus() {
    if (menuManager) {
        menuManager->PopMenu("menu_loadingScreen");
        menuManager->PopMenu("menu_tutorialScreen");
    }
    return true;
}

// Ends the block set by DisableInputWhileLoading and by ChangeGameState.
bool Game::EnableInputAfterLoading() {
    if (GestureManager* gestures = GetGestureManager()) gestures->EnableInput();
    return true;
}

bool Game::ClearXmlCache() {
    ClearXmlDocumentCache();
    return true;
}

bool Game::UnloadLanguageMenu() {
    if (menuManager) menuManager->RootUnLoadSwf("LanguageMenu");
    return true;
}

bool Game::ReleaseLoadingPictures() {
    // The screen changes to another picture first, so it no longer shows the splash when that
    // bitmap is replaced below.
    SetLoadingScreenSplash("SPACE_SAVER.tga", false);
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    ReplaceBitmapWithPlaceholder(constants.Get(ConstantId::LoadingSplashPicture).GetString().c_str());
    ReplaceBitmapWithPlaceholder(constants.Get(ConstantId::ResourcePath).GetString().c_str());
    return true;
}

bool Game::InitializeAdController() {
    Log("InitializeAdController");
    // The flag is static, so it outlives a reset: the native controller starts once per run of the
    // program, while the free-cash check below is made at each loading.
    static bool adControllerStarted = false;
    if (!adControllerStarted) {
        adControllerStarted = true;
        nativeInitAdController();
    }
    if (AdsRedirect* redirect = AdsRedirect::GetInstance()) redirect->CheckFreeCash();
    return true;
}
