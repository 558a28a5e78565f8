// The island's layout file read into a registry: items of a known template, static decors of a
// known template as plain nodes.
#include "FuzzInput.h"
#include "IslandTemplates.h"

#include "game/data/IslandLayout.h"
#include "game/data/templates/StaticDecorTemplate.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/EncipheredFiles.h"

#include <memory>
#include <string>

namespace {

constexpr char kLayoutPath[] = "data/world/fuzz_island.xml";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gametest::InstalledEncipheredFiles files;
    files.Put(kLayoutPath, fuzzsupport::inputText(data, size));
    ManagerRegistry registry;
    fuzzsupport::addIslandTemplates(registry);
    // Layouts find the decor under the map key "rock01"; "rock" is just the name given to Create.
    registry.GetStaticDecorManager()->templates.emplace("rock01", StaticDecorTemplate::Create("rock"));
    IslandLayoutServices services;
    // An id without a template gives null. The lambda holds the registry by reference, which works
    // because services is declared after the registry and so destroyed before it.
    services.decors.findDecor = [&registry](const std::string& id) -> std::shared_ptr<EntityTemplate> {
        const auto& decors = registry.GetStaticDecorManager()->templates;
        const auto found = decors.find(id);
        return found == decors.end() ? nullptr : found->second;
    };
    // The scene name is ignored: each call returns a new empty node, so a decor needs no model
    // file whatever name the input leads to.
    services.decors.loadScene = [](const std::string&) -> DecorServices::NodePtr {
        return new lumora::scene::CEmptySceneNode(0);
    };
    registry.LoadIslandLayout(kLayoutPath, services);
    registry.ClearInstances();
    return 0;
}
