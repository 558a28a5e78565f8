/*
 * Binds a pooled clip to a fighting monster on attach, then moves it along with the monster on
 * each update, using the steps shared with the floating tag.
 */
#include "game/monsters/widgets/CombatMonsterWidget.h"

#include "engine/ui/SwfAnimContainer.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/monsters/widgets/MonsterTagClip.h"

namespace {

constexpr char kCombatAnimTemplate[] = "swfanim_monsterinfo";

} // namespace

void CombatMonsterWidget::OnAttach() {
    AcquireAnim(kCombatAnimTemplate);
    SwfAnim* anim = GetAnim();
    if (!anim) return;
    BindMonsterTag(*anim, barName_, GetObject());
    Show();
}

void CombatMonsterWidget::OnUpdate(float seconds) {
    SwfAnim* anim = GetAnim();
    auto* monster = dynamic_cast<MonsterInstance*>(GetObject());
    if (!anim || !monster || !monster->GetSceneNodeRef()) return;
    // Repeated every frame, so a bar shown by other code disappears again at the next update.
    anim->SetBarVisible(false);
    lumora::core::vector3df point = MonsterTagAnchor(*monster);
    if (monster->GetTemplate()) point.Y += monster->GetTemplate()->GetCareModeHorizontalOffset();
    PlaceMonsterTag(*anim, point);
    UpdatePulse(seconds);
    // Comes after the placement, so the clip is not shown before it has its position.
    anim->SetVisible(true);
}
