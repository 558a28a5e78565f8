#pragma once

// The volume of one sound group: the player's volume, or a duck target below it, reached at a rate.
class GroupVolume {
public:
    static constexpr float kDefaultRate = 1.0f; // volume units a second

    // Aims at the lower of the user volume and the target, arriving after the seconds (at once for
    // none); a duck that has nothing to lower keeps the default rate, so later changes still move.
    void Duck(float seconds, float target);
    void Unduck() { ducked_ = false; }
    // Clamped to 0..1; an immediate change lands on the next update.
    void SetVolume(float volume, bool immediate);
    float GetCurrent() const { return current_; }
    float GetUserVolume() const { return user_; }
    float GetRate() const { return rate_; }
    bool IsDucked() const { return ducked_; }
    // True when the current volume changed.
    bool Update(float elapsedSeconds);

private:
    float current_ = 1.0f;
    float user_ = 1.0f;
    float rate_ = kDefaultRate;
    float duckTarget_ = 0.0f;
    bool ducked_ = false;
    bool immediate_ = false;
};

// Clamps to 0..1.
float ClampVolume(float volume);
