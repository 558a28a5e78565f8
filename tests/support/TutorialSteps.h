#pragma once

#include "game/tutorial/TutorialSequence.h"

#include <memory>
#include <string>

namespace testsupport {

// Appends a step that waits for the shop button (kind 46), with the start and end commands given.
inline TutorialStep& AddWaitingStep(TutorialSequence& sequence, const std::string& name = "wait",
                                    const std::string& requirement = "Touch_Shopbutton") {
    auto step = std::make_unique<TutorialStep>(name, name + "_TEXT", sequence);
    step->SetRequirement(requirement, "", "", "");
    TutorialStep& added = *step;
    sequence.AddStep(std::move(step));
    return added;
}

} // namespace testsupport
