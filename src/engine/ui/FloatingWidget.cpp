/*
 * Lends a widget one clip from the HUD's pool and passes the widget's calls on to it. AcquireAnim
 * takes a clip, hidden until Show, and ReleaseAnim hides it and hands it back. Scale, hidden state
 * and visibility are stored only in the clip, so values set before a clip is acquired are lost.
 */
#include "engine/ui/FloatingWidget.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/SwfAnimContainer.h"
#include "lumora/scene/ISceneNode.h"
#include "plume/fx/FlashFX.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfWave = 0.5f;
constexpr float kOpaque = 1.0f;
constexpr int32_t kWidgetGrowthStep = 1;
constexpr char kInfoTemplate[] = "swfanim_monsterinfo";
constexpr int32_t kBarBackgroundFrame = 1;

float floatConstant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetFloat();
}

} // namespace

// One full cycle takes 2 / frequency seconds. With low 0.2 and high 1.0 the pulse starts at 0.6,
// the middle, rises to 1.0 where the sine is 1 and falls to 0.2 where it is -1.
float WidgetPulseAlpha(float pulseTime, float frequency, float low, float high) {
    const float wave = std::sin(pulseTime * kPi * frequency);
    return low + (wave + 1.0f) * kHalfWave * (high - low);
}

FloatingWidget::~FloatingWidget() {
    ReleaseAnim();
}

void FloatingWidget::ReleaseAnim() {
    if (!anim_) return;
    anim_->SetVisible(false);
    if (Hud* owner = GetGameHud()) owner->GetAnims().Release(anim_);
    anim_ = nullptr;
}

void FloatingWidget::AcquireAnim(const char* templateName) {
    // The old clip goes back first, so a missing HUD or template leaves the widget with no clip
    // rather than the previous one.
    ReleaseAnim();
    Hud* owner = GetGameHud();
    if (!owner || !templateName) return;
    anim_ = owner->GetAnims().Acquire(templateName, owner->GetMovie(), kWidgetGrowthStep);
    if (anim_) anim_->SetVisible(false);
}

bool FloatingWidget::IsBarVisible() const {
    return anim_ && anim_->IsBarVisible();
}

void FloatingWidget::SetBarVisible(bool visible) {
    if (anim_) anim_->SetBarVisible(visible);
}

void FloatingWidget::UpdatePulse(float seconds) {
    WorldWidget::OnUpdate(seconds);
    if (!anim_) return;
    if (!pulseEnabled || !anim_->IsIconVisible()) {
        // Without this, a pulse switched off halfway would leave the icon partly faded.
        anim_->SetIconAlpha(kOpaque);
        return;
    }
    // The time advances only while the icon pulses and is not reset, so a resumed pulse goes on
    // from where it stopped.
    pulseTime_ += seconds;
    anim_->SetIconAlpha(WidgetPulseAlpha(pulseTime_, floatConstant(ConstantId::WidgetPulseFrequency),
                                         floatConstant(ConstantId::WidgetPulseAlphaLow),
                                         floatConstant(ConstantId::WidgetPulseAlphaHigh)));
}

void FloatingWidget::SetScale(int32_t percent) {
    if (anim_) anim_->SetScale(percent);
}

void FloatingWidget::SetHidden(bool hidden) {
    if (anim_) anim_->SetHidden(hidden);
}

void FloatingWidget::Show() {
    if (anim_) anim_->SetVisible(true);
}

void FloatingWidget::Hide() {
    if (anim_) anim_->SetVisible(false);
}

void FloatingWidget::SetIconAndAnimVisible(bool visible) {
    if (!anim_) return;
    anim_->SetIconVisible(visible);
    anim_->SetVisible(visible);
}

void FloatingWidget::AcquireInfoAnim() {
    AcquireAnim(kInfoTemplate);
    if (!anim_) return;
    // The parts are bound before they are set: the frame and visibility calls below concern the
    // bar and icon named here.
    anim_->BindText("tf");
    anim_->BindSecondText("tf2");
    anim_->BindBar("blue_health", "bg");
    anim_->SetBarBackgroundFrame(kBarBackgroundFrame);
    anim_->SetBarVisible(false);
    anim_->BindIcon("icon", "icon.icon_to_switch");
    anim_->SetIconVisible(false);
}

void FloatingWidget::PlaceAbove(const lumora::scene::ISceneNode& node, float height) {
    GameServices* game = GameServices::Get();
    if (!anim_ || !game) return;
    lumora::core::vector2di screen;
    // The height is added along the world's Y axis before projection, so the gap on screen shrinks
    // as the camera moves away.
    game->WorldToScreen(screen, node.getAbsolutePosition() + lumora::core::vector3df(0.0f, height, 0.0f));
    anim_->SetScreenPosition(screen.X, screen.Y);
}
