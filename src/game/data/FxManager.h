#pragma once

#include "game/data/TemplateManagers.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <string>

class FxInstance;
class FxTemplate;

// The FX templates by name, and the live FX instances by instance name.
struct FxManager : TemplateManager {
    using TemplateManager::TemplateManager;

    // The FX template of the name; empty when there is none (or the entry is of another kind).
    std::shared_ptr<FxTemplate> FindTemplate(const std::string& name) const;
    // Files the instance under its name; an entry of that name stays as it is.
    void AddLiveInstance(const boost::intrusive_ptr<FxInstance>& instance);
    // Drops the entry of the name; false when there is none.
    bool RemoveLiveInstance(const std::string& name);
};
