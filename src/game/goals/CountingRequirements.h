#pragma once

#include "game/goals/RequirementBase.h"

#include <string>

// Counting requirements without a subject: currency, level, island and battle counts.

// Habitats, decorations and coin makers placed.
class BuildingCollectionRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;

private:
    void Recount();
};

// Adds the amounts of one currency (events 29 and 30: currency kind, amount).
class CurrencyAmountRequirement : public CountRequirement {
public:
    CurrencyAmountRequirement(int32_t kind, int32_t currency) : CountRequirement(kind), currency_(currency) {}
    bool OnMatch(const RequirementEvent& event) override;

private:
    int32_t currency_;
};

class SoftCurrencyEarnedRequirement : public CurrencyAmountRequirement {
public:
    explicit SoftCurrencyEarnedRequirement(int32_t kind);
};

class SoftCurrencySpentRequirement : public CurrencyAmountRequirement {
public:
    explicit SoftCurrencySpentRequirement(int32_t kind);
};

class FriendCurrencyEarnedRequirement : public CurrencyAmountRequirement {
public:
    explicit FriendCurrencyEarnedRequirement(int32_t kind);
};

// The soft currency balance reaches the target.
class SoftCurrencyBalanceRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;
};

// Story missions unlocked.
class StoryMissionRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;
};

// The player's monsters on the island.
class MonsterNumberRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    void Refresh() override;
};

class PlayerLevelRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;
};

// Wins in a row; a lost battle starts again from 0.
class SuccessiveVictoriesRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
};

// Land tiles bought beyond the four starting ones.
class LandExpansionRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;
};

// Monsters that reached a stage.
class EvolvedMonstersRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    void Refresh() override;

private:
    void Recount();
    int32_t stage_ = 0;
};

// Events whose first parameter is the element.
class ElementCountRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    std::string GetSubject() const override { return subject_; }
    int32_t GetElement() const { return element_; }

private:
    std::string subject_;
    int32_t element_ = 0;
};

// Care actions of one need on one monster template, either of them possibly "ANY".
class MonsterNeedRequirement : public CountRequirement {
public:
    using CountRequirement::CountRequirement;
    void SetParameters(const std::string& p1, const std::string& p2, const std::string& p3) override;
    bool OnMatch(const RequirementEvent& event) override;
    std::string GetSubject() const override { return monster_; }

private:
    std::string need_;
    std::string monster_;
    bool anyNeed_ = false;
    bool anyMonster_ = false;
};
