#pragma once

#include "engine/objects/GameObject3D.h"
#include "game/data/templates/StaticDecorPlacement.h"

#include <memory>

class BattlefieldTemplate;

using BattlefieldServices = DecorServices;

// The battlefield of one battle: its model with the template's decors and effects placed on it.
class BattlefieldInstance : public GameObject3D {
public:
    BattlefieldInstance(const std::shared_ptr<BattlefieldTemplate>& battlefield,
                        const lumora::core::matrix4& transform, BattlefieldServices services);
    ~BattlefieldInstance() override;

    const std::shared_ptr<BattlefieldTemplate>& GetTemplate() const { return template_; }

    // Needs the model as the scene node: hangs the template's effects on it, then its decors.
    void Refresh() override;
    // Each decor hangs under the model's node of its placement's node name (the model itself when the
    // name is empty or names no node) at the placement's position, with its own effects. A decor
    // without template or model is skipped.
    void PlaceStaticDecors();

private:
    std::shared_ptr<BattlefieldTemplate> template_;
    BattlefieldServices services_;
};
