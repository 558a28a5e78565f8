#pragma once

// The island's ambience, muted while menus cover the world and during loading.
class AmbienceMixer {
public:
    void SetMuted(bool muted) { muted_ = muted; }
    bool IsMuted() const { return muted_; }

private:
    bool muted_ = false;
};
