#pragma once

#include "game/goals/SubjectRequirements.h"

// Care gestures on monsters of visited islands, limited to a monster template and an element or not.
class SocialActionRequirement : public SubjectCountRequirement {
public:
    SocialActionRequirement(int32_t kind, bool namesMonster);

    // Without a monster: element or "ANY", target; with one: monster, element or "ANY", target.
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    std::string GetSubject() const override { return subject_; }

private:
    void SetElement(const std::string& text);

    bool namesMonster_;
    std::string subject_;
    bool anyMonster_;
    int32_t element_ = 0;
    bool anyElement_ = false;
};
