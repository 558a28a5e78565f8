/*
 * Plays one named track over and over and lets an interlude take its place for a while. The track
 * begins through Start, which looks its event up in the sound manager, fades the old emitter out
 * and the new one in. Update, given the seconds passed, then restarts a finished track and ends
 * the interlude. The state, the two emitters and the two countdowns carry everything between
 * calls.
 */
#include "core/audio/MusicPlayer.h"

#include "core/audio/MusicGroup.h"
#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"

MusicPlayer::MusicPlayer(SoundManager& sounds)
    : sounds_(sounds),
      fadeSeconds_(ConstantsTable::GetInstance().Get(ConstantId::MusicFadeSeconds).GetFloat()) {}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::Play(const std::string& track) {
    if (track == track_ && state_ != kStopped) return;
    track_ = track;
    Start();
}

zel::DataHandle MusicPlayer::LookUp(const std::string& name) {
    zel::DataHandle data = sounds_.GetData(name.c_str(), true);
    // A refused interval or a failed draw asks again without the interval; a second miss means the
    // event is unknown or its data failed, and asking again would never end.
    if (!sounds_.IsDataValid(data)) data = sounds_.GetData(name.c_str(), false);
    return data;
}

void MusicPlayer::Start() {
    const zel::DataHandle data = LookUp(track_);
    pause_ = sounds_.GetEventRandomValue(track_.c_str());
    // The old emitter fades out even when the new event has no data, so an unknown name silences
    // the track and leaves the state stopped.
    sounds_.StopEmitter(main_, fadeSeconds_);
    if (!sounds_.IsDataValid(data)) {
        state_ = kStopped;
        return;
    }
    main_ = sounds_.PlayData(data, false, nullptr, fadeSeconds_);
    // A track begun during an interlude is paused at once, so that Update can resume it when the
    // interlude's time is up.
    if (interludeActive_) {
        sounds_.PauseEmitter(main_, 0.0f);
        state_ = kInterrupted;
    } else {
        state_ = kPlaying;
    }
}

void MusicPlayer::Stop() {
    state_ = kStopped;
    sounds_.StopEmitter(main_, fadeSeconds_);
}

void MusicPlayer::SetState(const char* state) {
    sounds_.SetEmitterMusicState(main_, state);
}

void MusicPlayer::CrossFadeTo(const std::string& interlude) {
    // When one interlude follows another the track is already paused, so just the interlude's
    // emitter and time left are replaced.
    if (state_ == kPlaying) {
        sounds_.PauseEmitter(main_, fadeSeconds_);
        state_ = kInterrupted;
    }
    sounds_.StopEmitter(interlude_, fadeSeconds_);
    const zel::DataHandle data = LookUp(interlude);
    if (!sounds_.IsDataValid(data)) return;
    interlude_ = sounds_.PlayData(data, false, nullptr, fadeSeconds_);
    interludeLeft_ = sounds_.GetDataDuration(data);
    interludeActive_ = true;
}

void MusicPlayer::Update(float seconds) {
    if (state_ == kStopped && !interludeActive_) return;
    if (state_ == kPlaying && !sounds_.IsEmitterPlaying(main_)) {
        if (quickRestart_) {
            Restart();
        } else {
            // With a pause of 2 seconds and updates of 0.5, the track starts again on the fourth
            // update that finds it ended.
            if (pause_ > 0.0f) pause_ -= seconds;
            if (pause_ <= 0.0f) Restart();
        }
    }
    if (interludeActive_) {
        interludeLeft_ -= seconds;
        if (interludeLeft_ <= 0.0f) {
            // A track stopped in the meantime stays stopped.
            if (state_ == kInterrupted) {
                sounds_.ResumeEmitter(main_, fadeSeconds_);
                state_ = kPlaying;
            }
            interludeActive_ = false;
        }
    }
}

void MusicPlayer::Duck() {
    ducked_ = true;
    if (auto group = sounds_.GetGroupVolume(musicGroup()))
        group->Duck(fadeSeconds_, ConstantsTable::GetInstance().Get(ConstantId::MusicDuckVolume).GetFloat());
}

void MusicPlayer::Unduck() {
    ducked_ = false;
    if (auto group = sounds_.GetGroupVolume(musicGroup())) group->Unduck();
}
