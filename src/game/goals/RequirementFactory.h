#pragma once

#include <map>
#include <memory>
#include <string>

class RequirementBase;

// Makes requirements by their names in the game database: class, event kind, further kinds, whether
// they count on visits and their locate action. An unknown name (compared exactly) makes nothing. It
// holds no state: its table of names is made once and never changes.
class RequirementFactory {
public:
    using RequirementCreator = std::unique_ptr<RequirementBase> (*)();

    std::unique_ptr<RequirementBase> Create(const std::string& name) const;
    // The registered names in name order.
    static const std::map<std::string, RequirementCreator>& GetRegistry();
};
