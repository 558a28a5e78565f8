/*
 * Keeps an animated info tag placed on a monster during combat. Attaching acquires the template
 * animation and binds its text, bar and icon fields; each update then projects a point on the
 * monster to the screen and moves the animation there. Both rely on the base class for the
 * animation and the object.
 */
#include "game/ui/widgets/CombatMonsterWidget.h"

#include "core/services/GameServices.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

namespace {

constexpr char kAnimTemplate[] = "swfanim_monsterinfo";
constexpr int32_t kBarBackgroundFrame = 1;
constexpr uint32_t kFirstAdultLevel = 2;

} // namespace

void CombatMonsterWidget::OnAttach() {
    AcquireAnim(kAnimTemplate);
    SwfAnim* anim = GetAnim();
    if (!anim) return;
    anim->BindText("tf");
    anim->BindSecondText("tf2");
    anim->BindBar(barName_, "bg");
    anim->SetBarBackgroundFrame(kBarBackgroundFrame);
    anim->SetBarVisible(false);
    anim->BindIcon("icon", "icon.icon_to_switch");
    anim->SetIconVisible(false);
    if (GameObject3D* object = GetObject()) anim->SetId(object->GetName());
    anim->SetType(0);
    Show();
}

void CombatMonsterWidget::OnUpdate(float seconds) {
    SwfAnim* anim = GetAnim();
    auto* monster = dynamic_cast<MonsterInstance*>(GetObject());
    // Any object that is not a MonsterInstance ends here too, and the tag then keeps its last
    // place and visibility.
    if (!anim || !monster || !monster->GetSceneNodeRef()) return;
    anim->SetBarVisible(false);
    lumora::core::vector3df point = monster->GetPosition();
    // The young ones are tagged from the ground, whatever their node's height.
    if (monster->GetEvolutionLevel() < kFirstAdultLevel) point.Y = 0.0f;
    // Despite its name the offset is added to the height, and after the flattening: at Y 50 with
    // an offset of 10, a level 1 monster is tagged at 10, a level 2 one at 60.
    point.Y += monster->GetTemplate()->GetCareModeHorizontalOffset();
    lumora::core::vector2di screen;
    if (GameServices* game = GameServices::Get()) game->WorldToScreen(screen, point);
    anim->SetScreenPosition(screen.X, screen.Y);
    anim->SetText("");
    anim->SetSecondText("");
    UpdatePulse(seconds);
    anim->SetVisible(true);
}
