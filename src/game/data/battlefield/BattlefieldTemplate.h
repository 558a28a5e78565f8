#pragma once

#include "engine/templates/EntityTemplate.h"
#include "game/data/templates/Placement.h"

#include "lumora/math/Color.h"
#include "lumora/math/Vector3d.h"

#include <memory>
#include <string>
#include <vector>

namespace ticpp {
class Element;
}

// A battle's scene: its model, the effects and static decors placed on it, one light and the fog,
// read from the battlefield's "info.xml".
class BattlefieldTemplate : public EntityTemplate {
public:
    explicit BattlefieldTemplate(const std::string& type) : EntityTemplate(type) {}

    static std::shared_ptr<BattlefieldTemplate> Create(const std::string& type);
    // A fresh template of the same type.
    std::shared_ptr<BattlefieldTemplate> CreateEmpty() const { return Create(GetType()); }

    // The model sits beside the info.xml, named after the type; then the file's lists, light and fog.
    void Load(const std::string& infoPath);
    // Appends the placements and reads the light and fog that the file has; false when the file gave
    // no document to read.
    bool ReadInfo(const std::string& infoPath);

    const std::vector<Placement>& GetEffects() const { return effects_; }
    const std::vector<Placement>& GetStaticDecors() const { return staticDecors_; }
    const lumora::core::vector3df& GetLightPosition() const { return lightPosition_; }
    const lumora::video::SColorf& GetAmbientColor() const { return ambientColor_; }
    const lumora::video::SColorf& GetDiffuseColor() const { return diffuseColor_; }
    float GetFogStart() const { return fogStart_; }
    float GetFogEnd() const { return fogEnd_; }
    const lumora::video::SColorf& GetFogColor() const { return fogColor_; }
    const lumora::video::SColorf& GetFogTweak() const { return fogTweak_; }

private:
    // A missing child or attribute keeps its value (logged); the colours' alphas become 1 again.
    void ReadLight(const ticpp::Element& light, const std::string& path);
    void ReadFog(const ticpp::Element& fog, const std::string& path);

    std::vector<Placement> effects_;
    std::vector<Placement> staticDecors_;
    lumora::core::vector3df lightPosition_{0.0f, 0.0f, 0.0f};
    lumora::video::SColorf ambientColor_{0.0f, 0.0f, 0.0f, 1.0f};
    lumora::video::SColorf diffuseColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float fogStart_ = 0.0f;
    float fogEnd_ = 0.0f;
    lumora::video::SColorf fogColor_{0.0f, 0.0f, 0.0f, 0.0f};
    lumora::video::SColorf fogTweak_{0.0f, 0.0f, 0.0f, 0.0f};
};
