// The stream-sound tags: a movie's stream goes to the sound handler as one sound that grows by block.
#include "plume/base/Stream.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/sound/SoundHandler.h"
#include "plume/sound/SoundSample.h"

namespace plume {

namespace {

// The same value as SoundHandler::FORMAT_MP3; compared with the raw 4-bit format field.
constexpr int kMp3 = 2;

} // namespace

void soundStreamHeadLoader(Stream* in, int, MovieDefinitionSub* movie) {
    in->readU8(); // playback settings
    const int format = int(in->readUInt(4));
    const int rate = soundRate(int(in->readUInt(2)));
    in->readUInt(1);
    const bool stereo = in->readBool();
    const int sampleCount = in->readU16();
    // MP3 heads carry one more 16-bit field, read past here.
    if (format == kMp3) in->readS16();
    SoundHandler* handler = getSoundHandler();
    if (!handler) return;
    // Created with no data; the block loader appends to it through the handle kept in the movie.
    movie->streamSoundHandle = handler->createSound(nullptr, 0, sampleCount, format, rate, stereo);
    movie->streamSoundFormat = format;
}

void soundStreamBlockLoader(Stream* in, int, MovieDefinitionSub* movie) {
    // A negative handle means there is no sound to append to, so the block is left unread.
    if (movie->streamSoundHandle < 0) return;
    // Set by the first block and kept by later ones.
    if (movie->streamSoundStartFrame < 0) movie->streamSoundStartFrame = movie->getLoadingFrame();
    if (movie->streamSoundFormat == kMp3) {
        // An MP3 block opens with two 16-bit fields that must not reach the handler as sound data.
        in->readU16();
        in->readS16();
    }
    SoundHandler* handler = getSoundHandler();
    if (!handler) return;
    array<uint8_t> data;
    readRestOfTag(in, &data);
    handler->appendSound(movie->streamSoundHandle, data.data(), data.size());
}

} // namespace plume
