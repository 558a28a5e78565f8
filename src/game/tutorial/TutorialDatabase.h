#pragma once

class TutorialSequence;
struct TutorialStepRecord;

namespace tutorial {

// Appends the step of a game database record to the tutorial, with its commands and requirement.
void AddStep(TutorialSequence& sequence, const TutorialStepRecord& record);

} // namespace tutorial
