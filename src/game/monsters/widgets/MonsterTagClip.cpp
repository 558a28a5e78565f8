/*
 * Holds the clip handling shared by the combat and floating monster tags: bind once when the clip
 * is acquired, then compute an anchor and place the clip on every update.
 */
#include "game/monsters/widgets/MonsterTagClip.h"

#include "core/services/GameServices.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/monsters/MonsterInstance.h"

namespace {

constexpr int32_t kBarBackgroundFrame = 1;
constexpr uint32_t kFirstAdultLevel = 2;

} // namespace

void BindMonsterTag(SwfAnim& anim, const char* barName, const GameObject3D* object) {
    anim.BindText("tf");
    anim.BindSecondText("tf2");
    anim.BindBar(barName, "bg");
    anim.SetBarBackgroundFrame(kBarBackgroundFrame);
    anim.SetBarVisible(false);
    anim.BindIcon("icon", "icon.icon_to_switch");
    anim.SetIconVisible(false);
    if (object) anim.SetId(object->GetName());
    anim.SetType(0);
}

lumora::core::vector3df MonsterTagAnchor(const GameObject3D& object) {
    const auto& node = object.GetSceneNode();
    // An object without a node gets a default point instead of a null access.
    lumora::core::vector3df anchor = node ? node->getAbsolutePosition() : lumora::core::vector3df();
    const auto* monster = dynamic_cast<const MonsterInstance*>(&object);
    // Levels 0 and 1, the egg and the baby, lose only their height; X and Z still follow the node.
    if (monster && monster->GetEvolutionLevel() < kFirstAdultLevel) anchor.Y = 0.0f;
    return anchor;
}

void PlaceMonsterTag(SwfAnim& anim, const lumora::core::vector3df& point) {
    lumora::core::vector2di screen;
    // Without game services the screen point keeps its default value, and the clip is still
    // placed.
    if (GameServices* game = GameServices::Get()) game->WorldToScreen(screen, point);
    anim.SetScreenPosition(screen.X, screen.Y);
    anim.SetText("");
    anim.SetSecondText("");
}
