#pragma once

#include "plume/base/Array.h"
#include "plume/display/CharacterDef.h"
#include "plume/movie/ExecuteTag.h"

#include <cstdint>

namespace plume {

class MovieDefinitionSub;
class Stream;

// A DefineSound's sound in the handler; class id 17. The handler's sound goes with it.
class SoundSample : public CharacterDef {
public:
    explicit SoundSample(int soundId) : soundId_(soundId) {}
    ~SoundSample() override;

    bool is(int classId) const override;
    int getSoundId() const { return soundId_; }

private:
    int soundId_;
};

// One envelope point of a sound's play settings; kept, not applied.
struct sound_envelope {
    uint32_t mark44 = 0;
    uint16_t leftLevel = 0;
    uint16_t rightLevel = 0;
};

// StartSound: plays or stops a sample when its frame runs.
class start_sound_tag : public ExecuteTag {
public:
    // Reads the SOUNDINFO after the sound id.
    void read(Stream* in, int tagCode, MovieDefinitionSub* movie, SoundSample* sample);
    void execute(Character* clip) override;

    bool stops() const { return stop_; }
    int loopCount() const { return loopCount_; }

private:
    uint16_t soundId_ = 0;
    int loopCount_ = 0;
    bool stop_ = false;
    array<sound_envelope> envelopes_;
};

// The sample a movie defined under an id, or null.
SoundSample* findSoundSample(MovieDefinitionSub* movie, int id);
// DefineSound (14) and StartSound (15).
void defineSoundLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void startSoundLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void registerSoundLoaders();

} // namespace plume
