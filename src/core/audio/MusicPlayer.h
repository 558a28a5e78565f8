#pragma once

#include "zel/core/Handle.h"

#include <string>

class SoundManager;

// The game's music: one track, played again after a pause its event bounds, and interludes over it.
class MusicPlayer {
public:
    enum State { kPlaying = 0, kInterrupted = 1, kStopped = 2 };

    explicit MusicPlayer(SoundManager& sounds);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // A new name, or any name while stopped, starts it; the playing name again does nothing.
    void Play(const std::string& track);
    virtual void Start();
    virtual void Stop();
    virtual void Restart() { Start(); }
    virtual void NoOperation() {}
    // Pauses the track for the interlude, which plays once over it.
    virtual void CrossFadeTo(const std::string& interlude);
    virtual void Update(float seconds);
    // The music group falls to the duck volume, and climbs back, at the fade's rate.
    virtual void Duck();
    virtual void Unduck();
    bool IsDucked() const { return ducked_; }
    // The main track, when it is interactive music, moves to the named state.
    void SetState(const char* state);

    void SetQuickRestart(bool quick) { quickRestart_ = quick; }
    const std::string& GetCurrent() const { return track_; }
    int GetState() const { return state_; }
    float GetPause() const { return pause_; }
    bool IsInterludeActive() const { return interludeActive_; }
    const zel::EmitterHandle& GetMainEmitter() const { return main_; }
    const zel::EmitterHandle& GetInterludeEmitter() const { return interlude_; }

private:
    // The event's data; an unknown event or one whose data failed gives none (nothing plays).
    zel::DataHandle LookUp(const std::string& name);

    SoundManager& sounds_;
    float pause_ = 0.0f;
    std::string track_;
    bool quickRestart_ = false;
    zel::EmitterHandle main_;
    int state_ = kStopped;
    zel::EmitterHandle interlude_;
    float interludeLeft_ = 0.0f;
    bool interludeActive_ = false;
    bool ducked_ = false;
    float fadeSeconds_;
};
