#pragma once

// The island's ambience, muted while menus cover the world and during loading.
class AmbienceMixer {
public:
    void SetMuted(bool muted) { muted_ = muted; }
    bool IsMuted() const { return muted_; }
    // The island camera's zoom as a share of its range: the zoom-dependent layers follow it.
    void SetZoom(float share) { zoom_ = share; }
    float GetZoom() const { return zoom_; }

private:
    bool muted_ = false;
    float zoom_ = 0.0f;
};
