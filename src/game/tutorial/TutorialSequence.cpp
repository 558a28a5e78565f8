#include "game/tutorial/TutorialSequence.h"

namespace {

TutorialSequence* instance = nullptr;

} // namespace

TutorialSequence& TutorialSequence::GetInstance() {
    if (!instance) instance = new TutorialSequence();
    return *instance;
}

void TutorialSequence::Destroy() {
    delete instance;
    instance = nullptr;
}

bool TutorialSequence::IsRunning() {
    return instance && instance->currentStep_ >= 0 && instance->currentStep_ < instance->stepCount_;
}
