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

// SOUNDINFO: how a sound plays; the points and the envelope are kept, not applied.
struct sound_info {
    bool noMultiple = false;
    bool stopPlayback = false;
    bool hasEnvelope = false;
    bool hasLoops = false;
    bool hasOutPoint = false;
    bool hasInPoint = false;
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    int loopCount = 0;
    array<sound_envelope> envelopes;

    void read(Stream* in);
};

// StartSound: plays or stops a sample when its frame runs.
class start_sound_tag : public ExecuteTag {
public:
    // Reads the SOUNDINFO after the sound id.
    void read(Stream* in, int tagCode, MovieDefinitionSub* movie, SoundSample* sample);
    void execute(Character* clip) override;

private:
    uint16_t soundId_ = 0;
    sound_info info_;
};

// The sample a movie defined under an id, or null.
SoundSample* findSoundSample(MovieDefinitionSub* movie, int id);
// The rate in Hz of a 2-bit rate field.
inline int soundRate(int index) {
    static const int rates[] = {5512, 11025, 22050, 44100};
    return rates[index & 3];
}
// The bytes of the open tag after the position, read in pieces: a tag may claim more than the file holds.
void readRestOfTag(Stream* in, array<uint8_t>* data);
// DefineSound (14), StartSound (15), the stream-sound heads (18, 45) and blocks (19).
void defineSoundLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void startSoundLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void soundStreamHeadLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void soundStreamBlockLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
// Registers them over the loaders that read sounds past.
void registerSoundLoaders();

} // namespace plume
