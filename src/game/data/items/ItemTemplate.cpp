/*
 * Builds an item template from the folder of its info file and makes animation players for its
 * model. Load derives the model and layout paths from folder and type, lets the info reader fill
 * the template, then reads the layout into the template's own grid. CreateAnimationPlayer works
 * later, on a loaded model node, and joins that model's animations with a fixed set of two clips.
 */
#include "game/data/items/ItemTemplate.h"

#include "core/memory/GameNew.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/data/items/ItemInfoReader.h"
#include "game/data/items/ItemLayoutReader.h"
#include "twf/app/App.h"
#include "twf/fs/Fs.h"

#include "lumora/collada/ISceneNodeAnimator.h"

namespace {

// Without an App instance the answer is false, so Load skips the layout as if the file were
// absent.
bool existsInBundle(const std::string& path) {
    twf::App* app = twf::App::getInstance();
    return app && app->getFs().existsInBundle(path.c_str());
}

// The clips every item model names: "idle" and "action", one choice each.
class ItemClipSet : public AnimationSet {
public:
    // Both lists are filled here because Load does nothing for this set.
    ItemClipSet() {
        GetList(ItemTemplate::kIdleClipKey) = AttackDescriptor::MakeSingleList("", "idle");
        GetList(ItemTemplate::kActionClipKey) = AttackDescriptor::MakeSingleList("", "action");
    }
    // Built in code; items have no clip file of their own.
    void Load(const std::string&) override {}
};

} // namespace

std::shared_ptr<ItemTemplate> ItemTemplate::Create(const std::string& type) {
    return std::shared_ptr<ItemTemplate>(GAME_NEW ItemTemplate(type));
}

void ItemTemplate::Load(const std::string& infoPath) {
    const std::string folder = InfoFolder(infoPath);
    // The parts are joined without a separator, so the folder must end in its own slash:
    // "items/tree/" and type "tree" give "items/tree/tree.bdae".
    SetModelPath(folder + GetType() + ".bdae");
    ItemInfoReader(infoPath).Read(*this);
    const std::string layoutPath = folder + GetType() + ".layer";
    if (existsInBundle(layoutPath)) ItemLayoutReader(layoutPath, layout_).Load();
}

std::shared_ptr<AnimationPlayer> ItemTemplate::CreateAnimationPlayer(lumora::scene::ISceneNode& model) const {
    const auto& animators = model.getAnimators();
    const auto* own = animators.empty()
                          ? nullptr
                          : dynamic_cast<const lumora::collada::ISceneNodeAnimator*>(animators.front().get());
    // No animator, a first animator of another class and one without a set all end here with a
    // null player.
    if (!own || !own->getAnimationSet()) return nullptr;
    auto library =
        std::make_shared<AnimationLibrary>(std::make_shared<ItemClipSet>(), own->getAnimationSet());
    return std::make_shared<AnimationPlayer>(AnimationController::Create(library));
}

// The match is exact and case-sensitive, and IC_NEED_ITEM is never returned.
int32_t ParseBuildingCategory(const std::string& name) {
    if (name == "BDGCAT_HABITAT") return IC_HABITAT;
    if (name == "BDGCAT_DECORATION") return IC_DECORATION;
    if (name == "BDGCAT_COINMAKER") return IC_COIN_MAKER;
    return IC_NONE;
}
