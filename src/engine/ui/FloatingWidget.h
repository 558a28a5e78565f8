#pragma once

#include "engine/ui/WorldWidget.h"

#include <cstdint>

class SwfAnim;
namespace lumora::scene {
class ISceneNode;
}

// A world widget that shows one clip taken from the HUD's pool of world clips; while its pulse is on,
// the clip's icon pulses in alpha. Every forwarding does nothing while it has no clip.
class FloatingWidget : public WorldWidget {
public:
    FloatingWidget() = default;
    // The clip goes back hidden to the HUD's pool.
    ~FloatingWidget() override;
    FloatingWidget(const FloatingWidget&) = delete;
    FloatingWidget& operator=(const FloatingWidget&) = delete;

    SwfAnim* GetAnim() const { return anim_; }
    // A clip of the HUD template, hidden, in place of the one held; none without the HUD or template.
    void AcquireAnim(const char* templateName);
    bool IsBarVisible() const;
    void SetBarVisible(bool visible);
    // The icon's alpha for the frame: pulsing while the pulse is on and the icon shows, else 1.
    void UpdatePulse(float seconds);
    // The icon and the clip shown or hidden together.
    void SetIconAndAnimVisible(bool visible);

    void SetScale(int32_t percent) override;
    void SetHidden(bool hidden) override;
    void OnUpdate(float seconds) override { UpdatePulse(seconds); }
    void Show() override;
    void Hide() override;

protected:
    // The HUD's monster-info clip with its texts, bar and icon bound, the bar and icon hidden.
    void AcquireInfoAnim();
    // The clip goes where the camera sees the point the height above the node.
    void PlaceAbove(const lumora::scene::ISceneNode& node, float height);

    bool pulseEnabled = false;

private:
    void ReleaseAnim();

    float pulseTime_ = 0.0f;
    SwfAnim* anim_ = nullptr;
};

// The pulse's alpha after a pulse time: lo + (sin(time × π × frequency) + 1) × 0.5 × (hi − lo), in
// single precision.
float WidgetPulseAlpha(float pulseTime, float frequency, float low, float high);
