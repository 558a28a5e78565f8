#pragma once

#include <cstddef>
#include <string>

class Achievement;

// The achievements as the screens, the portal and the tutorial use them, in record order.
class AchievementAccess {
public:
    virtual size_t GetCount() const = 0;
    virtual Achievement* GetAt(size_t index) const = 0;
    virtual void ActivateAll() = 0;
    // The online number of every completed achievement, in order, each followed by ",".
    virtual std::string GetCompletedNumbers() const = 0;

protected:
    ~AchievementAccess() = default;
};
