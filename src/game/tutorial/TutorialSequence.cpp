#include "game/tutorial/TutorialSequence.h"

#include "core/game/Game.h"
#include "core/memory/GameNew.h"

namespace {

TutorialSequence* instance = nullptr;

} // namespace

TutorialSequence& TutorialSequence::GetInstance() {
    if (!instance) instance = GAME_NEW TutorialSequence();
    return *instance;
}

void TutorialSequence::Destroy() {
    delete instance;
    instance = nullptr;
}

bool TutorialSequence::IsRunning() {
    return instance && instance->currentStep_ >= 0 && instance->currentStep_ < instance->stepCount_;
}

TutorialSequence::~TutorialSequence() {
    Finish();
}

void TutorialSequence::Start() {
    Game* game = Game::GetInstance();
    if (holdsSaveLock_ || !game) return;
    holdsSaveLock_ = true;
    game->LockSave();
}

void TutorialSequence::Finish() {
    Game* game = Game::GetInstance();
    if (!holdsSaveLock_ || !game) return;
    holdsSaveLock_ = false;
    game->UnlockSave();
}
