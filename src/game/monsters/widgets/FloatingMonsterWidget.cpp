/*
 * Drives the progress and icon tag of a monster. The setters first record the value in the widget
 * and then pass it on, the icon's only while a clip is held, so the getters never need the clip.
 * OnAttach acquires and binds the clip, after which OnUpdate moves it and sets its bar frame.
 */
#include "game/monsters/widgets/FloatingMonsterWidget.h"

#include "engine/objects/GameObject3D.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/monsters/widgets/MonsterTagClip.h"

namespace {

constexpr char kFloatingAnimTemplate[] = "swfanim_monsterinfo";
// Turns progress into a frame by truncation: 0.25 gives frame 25, 0.999 gives 99 and 1 gives 100.
constexpr float kBarFrames = 100.0f;

} // namespace

void FloatingMonsterWidget::SetScale(int32_t percent) {
    scale_ = percent;
    FloatingWidget::SetScale(percent);
}

void FloatingMonsterWidget::SetHidden(bool hidden) {
    hidden_ = hidden;
    FloatingWidget::SetHidden(hidden);
}

void FloatingMonsterWidget::Show() {
    visible_ = true;
    FloatingWidget::Show();
}

void FloatingMonsterWidget::Hide() {
    visible_ = false;
    FloatingWidget::Hide();
}

void FloatingMonsterWidget::SetIconImage(const std::string& path) {
    iconImage_ = path;
    if (SwfAnim* anim = GetAnim()) anim->SetIconImage(path.c_str());
}

void FloatingMonsterWidget::SetIconVisible(bool visible) {
    iconVisible_ = visible;
    if (SwfAnim* anim = GetAnim()) anim->SetIconVisible(visible);
}

void FloatingMonsterWidget::SetBarVisible(bool visible) {
    barVisible_ = visible;
    FloatingWidget::SetBarVisible(visible);
}

void FloatingMonsterWidget::OnAttach() {
    progress_ = 0.0f;
    AcquireAnim(kFloatingAnimTemplate);
    SwfAnim* anim = GetAnim();
    if (!anim) return;
    BindMonsterTag(*anim, "blue_health", GetObject());
    // BindMonsterTag hides the bar and icon on the clip itself, past this widget's setters, so the
    // records are brought in line here. Otherwise IsBarVisible could still report true.
    barVisible_ = false;
    iconVisible_ = false;
    Show();
}

void FloatingMonsterWidget::OnUpdate(float seconds) {
    SwfAnim* anim = GetAnim();
    GameObject3D* object = GetObject();
    if (!anim || !object || !object->GetSceneNodeRef()) return;
    // Below one percent the bar keeps the frame it had.
    const int32_t frame = int32_t(progress_ * kBarFrames);
    if (frame >= 1) anim->SetBarFrame(frame);
    PlaceMonsterTag(*anim, MonsterTagAnchor(*object) + offset_);
    UpdatePulse(seconds);
    anim->SetVisible(true);
}
