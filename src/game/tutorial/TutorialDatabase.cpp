/*
 * Turns one step record into a TutorialStep, adding its commands in the record's order, and
 * appends it to the sequence.
 */
#include "game/tutorial/TutorialDatabase.h"

#include "engine/pack/GoalRecords.h"
#include "game/tutorial/TutorialSequence.h"

namespace tutorial {

void AddStep(TutorialSequence& sequence, const TutorialStepRecord& record) {
    auto step = std::make_unique<TutorialStep>(record.name, record.textKey, sequence);
    for (const RequirementFields& command : record.startCommands)
        step->AddStartCommand(command.name, command.p1, command.p2, command.p3);
    const RequirementFields& requirement = record.requirement;
    step->SetRequirement(requirement.name, requirement.p1, requirement.p2, requirement.p3);
    for (const RequirementFields& command : record.endCommands)
        step->AddEndCommand(command.name, command.p1, command.p2, command.p3);
    // Ownership passes to the sequence here, so the step is filled in completely first; afterwards
    // the local pointer is empty.
    sequence.AddStep(std::move(step));
}

} // namespace tutorial
