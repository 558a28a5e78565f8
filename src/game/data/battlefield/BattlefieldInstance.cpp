#include "game/data/battlefield/BattlefieldInstance.h"

#include "engine/scene/ColladaSceneLoader.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/battlefield/BattlefieldTemplate.h"
#include "game/data/templates/StaticDecorTemplate.h"

#include "lumora/collada/RootSceneNode.h"

#include "twf/log/Log.h"

#include <utility>

BattlefieldServices BattlefieldServices::FromRegistry(ManagerRegistry& managers,
                                                      const ColladaSceneLoader& loader) {
    BattlefieldServices services;
    services.findDecor = [&managers](const std::string& name) -> std::shared_ptr<EntityTemplate> {
        const std::shared_ptr<TemplateManager> decors = managers.GetStaticDecorManager();
        if (!decors) return nullptr;
        const auto found = decors->templates.find(name);
        return found == decors->templates.end() ? nullptr : found->second;
    };
    services.loadScene = [&loader](const std::string& path) -> NodePtr {
        return LoadColladaScene(loader, path.c_str());
    };
    services.decorEffects = [](const EntityTemplate& decor) -> const PlacementList* {
        const auto* staticDecor = dynamic_cast<const StaticDecorTemplate*>(&decor);
        return staticDecor && !staticDecor->GetEffects().empty() ? &staticDecor->GetEffects() : nullptr;
    };
    services.attachEffects = [](lumora::scene::ISceneNode& node, const PlacementList& effects) {
        AttachPlacementEffects(NodePtr(&node), effects);
    };
    return services;
}

BattlefieldInstance::BattlefieldInstance(const std::shared_ptr<BattlefieldTemplate>& battlefield,
                                         const lumora::core::matrix4& transform, BattlefieldServices services)
    : GameObject3D(transform), template_(battlefield), services_(std::move(services)) {}

BattlefieldInstance::~BattlefieldInstance() = default;

void BattlefieldInstance::Refresh() {
    lumora::scene::ISceneNode* model = GetSceneNodeRef().get();
    if (!model || !template_) return;
    if (services_.attachEffects) services_.attachEffects(*model, template_->GetEffects());
    PlaceStaticDecors();
}

void BattlefieldInstance::PlaceStaticDecors() {
    lumora::scene::ISceneNode* model = GetSceneNodeRef().get();
    if (!model || !template_ || !services_.findDecor || !services_.loadScene) return;
    for (const Placement& placement : template_->GetStaticDecors()) {
        const std::shared_ptr<EntityTemplate> decor = services_.findDecor(placement.templateName);
        const BattlefieldServices::NodePtr node =
            decor ? services_.loadScene(decor->GetModelPath()) : nullptr;
        if (!node) {
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Battlefield decor %s: not placed\n",
                      placement.templateName.c_str());
            continue;
        }
        BattlefieldServices::NodePtr anchor;
        if (!placement.nodeName.empty()) anchor = model->getSceneNodeFromName(placement.nodeName.c_str());
        if (anchor) {
            anchor->addChild(node);
        } else {
            model->addChild(node);
            model->refreshAbsolutePosition(true);
        }
        node->setPosition(placement.position);
        const BattlefieldServices::PlacementList* effects =
            services_.decorEffects ? services_.decorEffects(*decor) : nullptr;
        if (effects && services_.attachEffects) services_.attachEffects(*node, *effects);
    }
}
