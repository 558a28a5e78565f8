#pragma once

#include <map>
#include <memory>
#include <string>

class RequirementBase;

// Makes requirements by their names in the game database: class, event kind, further kinds, whether
// they count on visits and their locate action. An unknown name (compared exactly) makes nothing.
class RequirementFactory {
public:
    using RequirementCreator = std::unique_ptr<RequirementBase> (*)();

    static RequirementFactory& GetInstance();

    std::unique_ptr<RequirementBase> Create(const std::string& name) const;
    // The registered names in name order.
    static const std::map<std::string, RequirementCreator>& GetRegistry();

private:
    RequirementFactory();
    static void RegisterAll();
};
