#pragma once

#include "engine/templates/EntityTemplate.h"
#include "game/data/templates/Placement.h"

#include <memory>
#include <string>
#include <vector>

// What a monster throws or shoots in a fight: its flight's speed along the ground and gravity, and
// the effects carried along.
class ProjectileTemplate : public EntityTemplate {
public:
    explicit ProjectileTemplate(const std::string& type) : EntityTemplate(type) {}

    static std::shared_ptr<ProjectileTemplate> Create(const std::string& type);
    // A prototype's copy: the type, speed and gravity; no effects, sounds or model path.
    std::shared_ptr<ProjectileTemplate> CreateCopy() const;

    // The model path from the file's folder and the type, then the file. False when the root has no
    // "attributes": without a flight the template is not to be used.
    bool Load(const std::string& infoPath);

    float GetHorizontalSpeed() const { return horizontalSpeed_; }
    float GetGravity() const { return gravity_; }
    const std::vector<Placement>& GetEffects() const { return effects_; }

private:
    friend class ProjectileTemplateReader;

    std::vector<Placement> effects_;
    float horizontalSpeed_ = 0.0f;
    float gravity_ = 0.0f;
};
