/*
 * Loads defined sounds into the sound handler and queues tags that start or stop them. Defining a
 * sound passes its data to the handler and adds a SoundSample holding the returned id to the
 * movie. StartSound looks that sample up, copies its id into an execute tag and reads the play
 * settings; the handler is called when the tag runs. A sound must therefore be defined before a
 * tag refers to it.
 */
#include "plume/sound/SoundSample.h"

#include "plume/base/Log.h"
#include "plume/base/Stream.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/movie/TagLoaders.h"
#include "plume/script/ClassIds.h"
#include "plume/sound/Adpcm.h"
#include "plume/sound/SoundHandler.h"

namespace plume {

namespace {

constexpr int kDefineSound = 14;
constexpr int kStartSound = 15;
constexpr int kBitsPerByte = 8;
constexpr int kCopyPiece = 64 * 1024;
constexpr int kStreamHead = 18;
constexpr int kStreamHead2 = 45;
constexpr int kStreamBlock = 19;

} // namespace

void readRestOfTag(Stream* in, array<uint8_t>* data) {
    data->resize(0);
    // A tag of 150000 bytes is read as 65536, 65536 and 18928. The array grows by one piece at a
    // time, so a false length costs at most one piece beyond the data present.
    for (int left = in->getTagBytesLeft(); left > 0; left = in->getTagBytesLeft()) {
        const int at = data->size();
        const int take = left < kCopyPiece ? left : kCopyPiece;
        data->resize(at + take);
        const int got = in->readBytes(data->data() + at, take);
        // Cuts the array back to the bytes that arrived, so a short read leaves no filler at the
        // end.
        data->resize(at + got);
        if (got < take) break;
    }
}

SoundSample::~SoundSample() {
    if (SoundHandler* handler = getSoundHandler()) handler->deleteSound(soundId_);
}

bool SoundSample::is(int classId) const {
    return classId == CLASS_SOUND_SAMPLE || CharacterDef::is(classId);
}

void sound_info::read(Stream* in) {
    in->readUInt(2);
    stopPlayback = in->readBool();
    noMultiple = in->readBool();
    hasEnvelope = in->readBool();
    hasLoops = in->readBool();
    hasOutPoint = in->readBool();
    hasInPoint = in->readBool();
    // The optional fields follow in this fixed order, which differs from that of their flags; each
    // must be read when its flag is set, or the later ones are taken from the wrong place.
    if (hasInPoint) inPoint = in->readU32();
    if (hasOutPoint) outPoint = in->readU32();
    if (hasLoops) loopCount = in->readU16();
    if (!hasEnvelope) return;
    const int count = in->readU8();
    // The count is a claim of the file, so reading also stops when the tag has no bytes left.
    for (int i = 0; i < count && in->getTagBytesLeft() > 0; ++i) {
        sound_envelope point;
        point.mark44 = in->readU32();
        point.leftLevel = in->readU16();
        point.rightLevel = in->readU16();
        envelopes.push_back(point);
    }
}

void start_sound_tag::read(Stream* in, int, MovieDefinitionSub*, SoundSample* sample) {
    soundId_ = uint16_t(sample->getSoundId());
    info_.read(in);
}

void start_sound_tag::execute(Character*) {
    // Looked up when the tag runs, because the handler may have been closed or removed since
    // loading.
    SoundHandler* handler = getSoundHandler();
    if (!handler) return;
    // The stop flag wins over any loop count read with it.
    if (info_.stopPlayback)
        handler->stopSound(soundId_);
    else
        handler->playSound(soundId_, info_.loopCount);
}

SoundSample* findSoundSample(MovieDefinitionSub* movie, int id) {
    CharacterDef* found = movie->getCharacterDef(id);
    return found && found->is(CLASS_SOUND_SAMPLE) ? static_cast<SoundSample*>(found) : nullptr;
}

void defineSoundLoader(Stream* in, int, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    const int format = int(in->readUInt(4));
    const int rate = soundRate(int(in->readUInt(2)));
    const bool sixteenBits = in->readBool();
    const bool stereo = in->readBool();
    const uint32_t sampleCount = in->readU32();
    SoundHandler* handler = getSoundHandler();
    // With no open handler nothing is added, so the id stays undefined for later StartSound tags.
    if (!handler) return;
    int soundId = 0;
    if (format == SoundHandler::FORMAT_ADPCM) {
        array<int16_t> samples;
        decodeAdpcm(in, int64_t(in->getTagBytesLeft()) * kBitsPerByte, sampleCount, stereo, &samples);
        // Counted from the output and not taken from the tag, since a short tag decodes to fewer
        // samples than it declares. In stereo, 2000 values are 1000 samples.
        const int decoded = samples.size() / (stereo ? 2 : 1);
        soundId = handler->createSound(samples.data(), samples.size() * int(sizeof(int16_t)), decoded,
                                       SoundHandler::FORMAT_NATIVE16, rate, stereo);
    } else {
        array<uint8_t> data;
        readRestOfTag(in, &data);
        // Format 3 with 16-bit samples is passed as 7; with 8-bit samples it stays 3, and other
        // formats keep their own code.
        const int code = format == SoundHandler::FORMAT_UNCOMPRESSED && sixteenBits
                             ? SoundHandler::FORMAT_NATIVE16
                             : format;
        soundId = handler->createSound(data.data(), data.size(), int(sampleCount), code, rate, stereo);
    }
    movie->addCharacter(id, new SoundSample(soundId));
}

void startSoundLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    SoundSample* sample = findSoundSample(movie, id);
    if (!sample) {
        // Logged only while a handler is open: without one, defineSoundLoader adds no samples and
        // a miss is expected.
        if (getSoundHandler()) logMsg("start_sound_loader: sound_id %d is not defined\n", id);
        return;
    }
    start_sound_tag* tag = new start_sound_tag;
    tag->read(in, tagCode, movie, sample);
    movie->addExecuteTag(tag);
}

void registerSoundLoaders() {
    registerTagLoader(kDefineSound, defineSoundLoader);
    registerTagLoader(kStartSound, startSoundLoader);
    registerTagLoader(kStreamHead, soundStreamHeadLoader);
    registerTagLoader(kStreamHead2, soundStreamHeadLoader);
    registerTagLoader(kStreamBlock, soundStreamBlockLoader);
}

} // namespace plume
