#pragma once

#include "game/goals/RequirementBase.h"

#include <string>

// Counting requirements with a subject (a template, need, mission or bonus id, or "ANY").
class SubjectCountRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;

    // subject = p1, target = p2.
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    std::string GetSubject() const override { return subject_; }

protected:
    // Any set, or the event's first parameter is the subject.
    bool Matches(const RequirementEvent& event) const;
    bool IsAnySubject() const { return any_; }

private:
    std::string subject_;
    bool any_ = false;
};

// One-shot form: the first event naming the subject completes it.
class SubjectRequirement : public RequirementBase {
public:
    using RequirementBase::RequirementBase;

    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    std::string GetSubject() const override { return subject_; }

protected:
    bool IsAnySubject() const { return any_; }

private:
    std::string subject_;
    bool any_ = false;
};

// Adds the amount collected (param2) from the subject coin maker.
class CoinMakerCollectRequirement : public SubjectCountRequirement {
public:
    using SubjectCountRequirement::SubjectCountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
};

class LotteryPlayRequirement : public SubjectCountRequirement {
public:
    using SubjectCountRequirement::SubjectCountRequirement;
};

// Keeps the largest single experience gain of the subject need.
class NeedXpRequirement : public SubjectCountRequirement {
public:
    using SubjectCountRequirement::SubjectCountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
};

// Counts wins at locations whose key begins with the subject ("ANY" only as a prefix).
class LocationWinRequirement : public SubjectCountRequirement {
public:
    using SubjectCountRequirement::SubjectCountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
};

// The island's items of the subject template.
class OwnBuildingRequirement : public SubjectCountRequirement {
public:
    using SubjectCountRequirement::SubjectCountRequirement;
    void Refresh() override;
};

// The placed items of one building category; "ANY" counts every placed item.
class BuildingCategoryRequirement : public SubjectCountRequirement {
public:
    using SubjectCountRequirement::SubjectCountRequirement;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;
    int32_t GetCategory() const { return category_; }
    // The shop category that sells the building category.
    std::string GetShopCategory() const;

private:
    void Recount();
    int32_t category_ = 0;
};

// The placed decorations granting the subject bonus (all of them with "ANY").
class DecorationTypeRequirement : public SubjectCountRequirement {
public:
    using SubjectCountRequirement::SubjectCountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;

private:
    void Recount();
};

// The most occupied monster slots on one item of the subject template.
class MonstersOnHabitatRequirement : public SubjectCountRequirement {
public:
    using SubjectCountRequirement::SubjectCountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;

private:
    void Recount();
};

// The subject mission has been passed.
class MissionWinRequirement : public SubjectRequirement {
public:
    using SubjectRequirement::SubjectRequirement;
    void Refresh() override;
};

// A monster ate while a decoration of the subject stands on the island.
class FeedNearDecorationRequirement : public SubjectRequirement {
public:
    using SubjectRequirement::SubjectRequirement;
    bool OnMatch(const RequirementEvent& event) override;
};
