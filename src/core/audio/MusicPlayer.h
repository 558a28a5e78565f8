#pragma once

#include <string>

// Plays one music event at a time.
class MusicPlayer {
public:
    void Play(const std::string& eventName) { current_ = eventName; }
    void Update(float seconds) { playedSeconds_ += seconds; }
    void Stop() { current_.clear(); }

    const std::string& GetCurrent() const { return current_; }

private:
    std::string current_;
    float playedSeconds_ = 0.0f;
};
