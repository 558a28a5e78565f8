/*
 * Builds a need instance from a template looked up by id and registers it with the need manager.
 */
#include "game/behaviors/NeedInstance.h"

#include "core/memory/GameNew.h"
#include "game/data/TemplateManagers.h"
#include "game/data/templates/NeedTemplate.h"

NeedInstance::NeedInstance(std::shared_ptr<NeedTemplate> needTemplate) : template_(std::move(needTemplate)) {
    // The parameter has been moved from by now, so the member is read.
    if (template_) SetSoundEvents(*template_);
}

NeedInstancePtr NeedInstance::Create(TemplateManager& needs, const std::string& needId) {
    const auto found = needs.templates.find(needId);
    // An entry that is not a NeedTemplate counts as not found.
    std::shared_ptr<NeedTemplate> needTemplate =
        found == needs.templates.end() ? nullptr : std::dynamic_pointer_cast<NeedTemplate>(found->second);
    NeedInstancePtr made(GAME_NEW NeedInstance(std::move(needTemplate)));
    needs.instances.emplace(made->GetName(), made);
    return made;
}
