/*
 * Counts events whose monster and element both pass the filters set by SetParameters, then lets
 * the counting base decide on completion.
 */
#include "game/goals/SocialActionRequirement.h"

#include "core/events/RequirementEvent.h"
#include "game/goals/RequirementParameters.h"

SocialActionRequirement::SocialActionRequirement(int32_t kind, bool namesMonster)
    : SubjectCountRequirement(kind), namesMonster_(namesMonster), anyMonster_(!namesMonster) {}

void SocialActionRequirement::SetElement(const std::string& text) {
    if (requirements::IsAny(text))
        anyElement_ = true;
    else
        element_ = requirements::ReadInt(text);
}

void SocialActionRequirement::SetParameters(const std::string& p1, const std::string& p2,
                                            const std::string& p3) {
    // The target goes straight to CountRequirement because SubjectCountRequirement would read it
    // from the second parameter. With a monster, "ANY", "3", "5" means any monster, element 3,
    // five times; without one, "3", "5" means the same.
    if (namesMonster_) {
        subject_ = p1;
        SetElement(p2);
        CountRequirement::SetParameters(p3, {}, {});
    } else {
        SetElement(p1);
        CountRequirement::SetParameters(p2, {}, {});
    }
    if (requirements::IsAny(subject_)) anyMonster_ = true;
}

bool SocialActionRequirement::OnMatch(const RequirementEvent& event) {
    if ((anyMonster_ || event.param1.text == subject_) && (anyElement_ || event.param2.number == element_))
        AddProgress(1);
    CompleteWhenReached();
    return false;
}
