/*
 * Looks effects up by name in two tables: templates, cast to FxTemplate on the way out, and live
 * instances, where the first holder of a name keeps it.
 */
#include "game/data/FxManager.h"

#include "game/data/FxInstance.h"
#include "game/data/templates/FxTemplate.h"

std::shared_ptr<FxTemplate> FxManager::FindTemplate(const std::string& name) const {
    const auto found = templates.find(name);
    return found == templates.end() ? nullptr : std::dynamic_pointer_cast<FxTemplate>(found->second);
}

void FxManager::AddLiveInstance(const boost::intrusive_ptr<FxInstance>& instance) {
    instances.emplace(instance->GetName(), instance);
}

bool FxManager::RemoveLiveInstance(const std::string& name) {
    return instances.erase(name) != 0;
}
