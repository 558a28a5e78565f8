/*
 * Hangs decor models on a loaded model and gives them their own effects. PlaceStaticDecors reaches
 * templates, model files and effects only through the functions in DecorServices, which
 * FromRegistry binds to the game's managers. Each placement goes through anchor, template, scene,
 * parent, position and effects in that order; a failure before the parent step is logged and the
 * next placement follows.
 */
#include "game/data/templates/StaticDecorPlacement.h"

#include "engine/scene/ColladaSceneLoader.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/templates/StaticDecorTemplate.h"

#include "lumora/collada/RootSceneNode.h"

#include "twf/log/Log.h"

DecorServices DecorServices::FromRegistry(ManagerRegistry& managers, const ColladaSceneLoader& loader,
                                          WorldEffects& effects) {
    // Three of the four functions capture the arguments by reference, so the services must not
    // outlive the registry, loader or effects.
    DecorServices services;
    services.findDecor = [&managers](const std::string& name) -> std::shared_ptr<EntityTemplate> {
        // The manager is fetched on each call, so one set after the services were built is still
        // found.
        const std::shared_ptr<TemplateManager> decors = managers.GetStaticDecorManager();
        if (!decors) return nullptr;
        const auto found = decors->templates.find(name);
        return found == decors->templates.end() ? nullptr : found->second;
    };
    services.loadScene = [&loader](const std::string& path) -> NodePtr {
        return LoadColladaScene(loader, path.c_str());
    };
    services.decorEffects = [](const EntityTemplate& decor) -> const PlacementList* {
        // A template of another type casts to null and so counts as having no effects.
        const auto* staticDecor = dynamic_cast<const StaticDecorTemplate*>(&decor);
        return staticDecor && !staticDecor->GetEffects().empty() ? &staticDecor->GetEffects() : nullptr;
    };
    services.attachEffects = [&effects](lumora::scene::ISceneNode& node, const PlacementList& placements) {
        // The wrapper takes its own count for the call, so the node must already be owned
        // elsewhere, or releasing the wrapper would destroy it.
        AttachPlacementEffects(NodePtr(&node), placements, effects);
    };
    return services;
}

void PlaceStaticDecors(lumora::scene::ISceneNode& model, const std::vector<Placement>& decors,
                       const DecorServices& services, UnmatchedDecorNode unmatched, const char* ownerLabel) {
    // These two are required, and without them nothing is placed or logged; the two effect
    // functions may be left empty.
    if (!services.findDecor || !services.loadScene) return;
    for (const Placement& placement : decors) {
        DecorServices::NodePtr anchor;
        if (!placement.nodeName.empty()) anchor = model.getSceneNodeFromName(placement.nodeName.c_str());
        // If the name "hook" matches nothing, Skip leaves out the template lookup and ends in the
        // warning below, while HangUnderModel goes on with a null anchor. An empty name is never
        // skipped.
        const bool skipped = !placement.nodeName.empty() && !anchor && unmatched == UnmatchedDecorNode::Skip;
        const std::shared_ptr<EntityTemplate> decor =
            skipped ? nullptr : services.findDecor(placement.templateName);
        const DecorServices::NodePtr node = decor ? services.loadScene(decor->GetModelPath()) : nullptr;
        if (!node) {
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "%s decor %s: not placed\n",
                      ownerLabel, placement.templateName.c_str());
            continue;
        }
        if (anchor) {
            anchor->addChild(node);
        } else {
            model.addChild(node);
            model.refreshAbsolutePosition(true);
        }
        node->setPosition(placement.position);
        // The list lives inside the decor template, which the local shared pointer keeps alive
        // until this pass ends.
        const DecorServices::PlacementList* effects =
            services.decorEffects ? services.decorEffects(*decor) : nullptr;
        if (effects && services.attachEffects) services.attachEffects(*node, *effects);
    }
}
