#pragma once

#include "engine/ui/FloatingWidget.h"
#include "lumora/math/Vector3d.h"

#include <cstdint>
#include <string>

// The tag over a monster while one of its behaviours runs: a progress bar and an icon on a clip of
// the HUD's pool, kept every frame over the monster's position plus the offset. What the behaviour
// sets is also kept here, so that it reads back the same while no clip is held.
class FloatingMonsterWidget : public FloatingWidget {
public:
    void SetScale(int32_t percent) override;
    void SetHidden(bool hidden) override;
    void Show() override;
    void Hide() override;
    void OnAttach() override;
    void OnDetach() override { Hide(); }
    void OnUpdate(float seconds) override;

    // 0 to 1; the bar shows it in whole percent, unclamped.
    void SetProgress(float progress) { progress_ = progress; }
    float GetProgress() const { return progress_; }
    void SetIconImage(const std::string& path);
    const std::string& GetIconImage() const { return iconImage_; }
    void SetIconVisible(bool visible);
    bool IsIconVisible() const { return iconVisible_; }
    void SetBarVisible(bool visible);
    bool IsBarVisible() const { return barVisible_; }
    void SetOffset(const lumora::core::vector3df& offset) { offset_ = offset; }
    const lumora::core::vector3df& GetOffset() const { return offset_; }
    int32_t GetScale() const { return scale_; }
    bool IsHidden() const { return hidden_; }
    bool IsVisible() const { return visible_; }

private:
    float progress_ = 0.0f;
    std::string iconImage_;
    bool iconVisible_ = false;
    bool barVisible_ = true;
    lumora::core::vector3df offset_;
    int32_t scale_ = 0;
    bool hidden_ = false;
    bool visible_ = false;
};
