/*
 * Holds a widget's display state as plain values: each setter overwrites one field, and nothing is
 * drawn, projected or forwarded here. Whoever draws the widget reads the getters, so between two
 * reads only the last value set counts.
 */
#pragma once

#include "engine/ui/WorldWidget.h"
#include "lumora/math/Vector3d.h"

#include <cstdint>
#include <string>

// The floating widget over a monster: a progress bar, an icon and where it floats. It keeps what its
// behaviour set for the movie that draws it.
class FloatingMonsterWidget : public WorldWidget {
public:
    void SetScale(int32_t percent) override { scale_ = percent; }
    // Kept apart from Show and Hide: SetHidden(false) leaves visible_ as it was, so a reader has
    // to look at both flags.
    void SetHidden(bool hidden) override { hidden_ = hidden; }
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }

    // 0 to 1.
    void SetProgress(float progress) { progress_ = progress; }
    float GetProgress() const { return progress_; }
    void SetIconImage(const std::string& path) { iconImage_ = path; }
    const std::string& GetIconImage() const { return iconImage_; }
    void SetIconVisible(bool visible) { iconVisible_ = visible; }
    bool IsIconVisible() const { return iconVisible_; }
    void SetBarVisible(bool visible) { barVisible_ = visible; }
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
    // The bar starts out shown, while the icon and the widget itself start out not visible.
    bool barVisible_ = true;
    lumora::core::vector3df offset_;
    int32_t scale_ = 0;
    bool hidden_ = false;
    bool visible_ = false;
};
