#pragma once

#include "engine/templates/EntityTemplate.h"
#include "game/data/templates/Placement.h"

#include <memory>
#include <string>
#include <vector>

// A model placed through the "staticDecors" lists of battlefields, items and island sections, with
// the effects its info.xml hangs on it.
class StaticDecorTemplate : public EntityTemplate {
public:
    explicit StaticDecorTemplate(const std::string& type) : EntityTemplate(type) {}

    static std::shared_ptr<StaticDecorTemplate> Create(const std::string& type);
    std::shared_ptr<StaticDecorTemplate> CreateEmpty() const { return Create(GetType()); }

    // The model path from the file's folder and the type; then the "effects" list when there is one.
    void Load(const std::string& infoPath);

    const std::vector<Placement>& GetEffects() const { return effects_; }

private:
    std::vector<Placement> effects_;
};
