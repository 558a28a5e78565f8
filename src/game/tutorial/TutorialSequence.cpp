#include "game/tutorial/TutorialSequence.h"

#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"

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
    GameServices* game = GameServices::Get();
    if (holdsSaveLock_ || !game) return;
    holdsSaveLock_ = true;
    game->LockSave();
}

void TutorialSequence::Finish() {
    GameServices* game = GameServices::Get();
    if (!holdsSaveLock_ || !game) return;
    holdsSaveLock_ = false;
    game->UnlockSave();
}
