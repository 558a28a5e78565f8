// Seeds of the native music reader from its writer: PCM music of two states with fading and synced
// rules, a random playlist, ADPCM segments, and the damaged files the reader once met.
#include "MixerInput.h"
#include "SeedFolders.h"

#include "sampledata/ZlnWriter.h"
#include "support/ByteEdits.h"

#include <limits>

namespace fuzzseeds {
namespace {

using sampledata::ZlnWriter;

// The rate is fixed at 8000 here, so a caller that needs another one sets it on the returned
// format afterwards, as the stereo rate case does. For PCM, blockAlign is the bytes of one frame:
// 1 channel of 16 bits gives 2, and 2 channels give 4.
ZlnWriter::Format Format(uint16_t tag, uint16_t channels, uint16_t blockAlign) {
    ZlnWriter::Format format;
    format.tag = tag;
    format.channels = channels;
    format.sampleRate = 8000;
    format.blockAlign = blockAlign;
    return format;
}

// Three states over three segments, each state's playlist of its own; every change takes a rule.
ZlnWriter::Rule Fade() {
    ZlnWriter::Rule fade;
    fade.fadeIn = 0.01f;
    fade.fadeInEnd = 0.02f;
    fade.fadeOut = 0.05f;
    fade.fadeOutDelay = 0.01f;
    return fade;
}

// The writer comes back unfinished so that a caller can still add to it, as the MS ADPCM seed
// does, before calling finish(). The caller must keep audio, format and frames in step, since
// nothing here checks them against each other.
ZlnWriter Music(const ZlnWriter::Format& format, const std::string& audio, uint32_t frames, bool random,
                const ZlnWriter::Rule& fade = Fade()) {
    ZlnWriter zln;
    zln.format(format);
    for (int32_t n = 0; n < 3; ++n) {
        zln.segment(audio, frames);
        // Cues fall at a quarter and a half of the segment, in whole frames: 400 frames give 100
        // and 200.
        zln.cue(n, static_cast<int32_t>(frames / 4)).cue(n, static_cast<int32_t>(frames / 2));
        zln.state(n, std::string("state") + static_cast<char>('0' + n));
        // The 2 matches the two elements the inner loop adds for each playlist, so change both
        // together.
        zln.playlist(n % 2, 2);
        ZlnWriter::Group group;
        group.playlist = n;
        group.random = random;
        zln.group(group);
        for (int32_t element = 0; element < 2; ++element) {
            ZlnWriter::Element e;
            e.playlist = n;
            // Wrapping by 3 keeps the index within the three segments: playlist 2 plays segment 2,
            // then segment 0.
            e.segment = (n + element) % 3;
            e.startFrom = element;
            e.tail = 1 - element;
            e.playCount = 2;
            e.weight = 1 + element;
            zln.element(e);
        }
    }
    // This is a copy of the rule passed in, so unusual fade times reach two of the three rules,
    // while kept holds its default times.
    ZlnWriter::Rule synced = fade;
    synced.syncType = 6;
    synced.startFrom = 1;
    synced.endSelect = 1;
    ZlnWriter::Rule kept;
    kept.mode = 1;
    kept.syncType = 4;
    zln.rule(fade).rule(synced).rule(kept);
    // The sum modulo 3 picks among the three rules added above: 0 to 1 takes rule 1, 0 to 2 takes
    // rule 2, and 1 to 2 takes rule 0. Staying in a state passes -1 instead of a rule index.
    for (int32_t from = 0; from < 3; ++from)
        for (int32_t to = 0; to < 3; ++to)
            zln.transition(from, to, from == to ? -1 : (from + to) % 3, to == 0);
    return zln;
}

} // namespace

void writeNativeMusicSeeds(const SeedFolders& folders) {
    const std::string pcm =
        Music(Format(ZlnWriter::kPcm, 1, 2), ZlnWriter::Ramp(400, 1), 400, false).finish();
    folders.seed("zel_native", "pcm-states.zln", pcm);
    folders.seed("zel_native", "pcm-random.zln",
                 Music(Format(ZlnWriter::kPcm, 2, 4), ZlnWriter::Ramp(300, 2), 300, true).finish());
    // A mono IMA block of 36 bytes has a 4-byte header that carries one sample, then 32 bytes of
    // two samples each: 1 + 64 = 65 frames. Six blocks therefore make 390.
    folders.seed(
        "zel_native", "ima.zln",
        Music(Format(ZlnWriter::kImaAdpcm, 1, 36), std::string(36 * 6, '\x5a'), 6 * 65, false).finish());
    // A mono MS ADPCM block has a 7-byte header that carries two samples, so 32 bytes give 2 + 25
    // * 2 = 52 frames. The same 52 goes to msInfo, which has to be called before finish().
    ZlnWriter ms = Music(Format(ZlnWriter::kMsAdpcm, 1, 32), std::string(32 * 5, '\x37'), 5 * 52, true);
    ms.msInfo(52, {{256, 0}, {512, -256}});
    folders.seed("zel_native", "ms.zln", ms.finish());
    folders.regression("zel_native", "data-offset-below-header.zln",
                       testsupport::withLE32(pcm, ZlnWriter::kDataOffsetField, 12));
    // The image must be longer than 500 bytes: the unsigned difference would otherwise wrap and
    // substr would keep the whole file.
    folders.regression("zel_native", "cut-segment.zln", pcm.substr(0, pcm.size() - 500));
    // The lowest play count: counting its plays down once overflowed.
    ZlnWriter lowest;
    lowest.format(Format(ZlnWriter::kPcm, 1, 2));
    lowest.segment(ZlnWriter::Ramp(3, 1), 3);
    lowest.state(0, "main").playlist(0, 1).group(ZlnWriter::Group{});
    ZlnWriter::Element endless;
    endless.playCount = std::numeric_limits<int32_t>::min();
    lowest.element(endless);
    folders.regression("zel_native", "lowest-play-count.zln", lowest.finish());
    // Fade times that are no number, or endless: frames made from them were out of range.
    ZlnWriter::Rule noNumber;
    noNumber.fadeOut = std::numeric_limits<float>::quiet_NaN();
    noNumber.fadeIn = std::numeric_limits<float>::infinity();
    noNumber.fadeInEnd = std::numeric_limits<float>::quiet_NaN();
    noNumber.fadeOutDelay = -std::numeric_limits<float>::infinity();
    folders.regression(
        "zel_native", "rule-times-no-number.zln",
        Music(Format(ZlnWriter::kPcm, 1, 2), ZlnWriter::Ramp(400, 1), 400, false, noNumber).finish());
    // Channels times the rate passed 32 bits in the save interval.
    ZlnWriter::Format fastest = Format(ZlnWriter::kPcm, 2, 4);
    // Two channels at 2^30 make 2^31, one more than a signed 32-bit integer can hold.
    fastest.sampleRate = 0x40000000;
    folders.regression("zel_native", "stereo-rate-of-two-to-the-30.zln",
                       Music(fastest, ZlnWriter::Ramp(300, 2), 300, false).finish());
    fuzzsupport::MixerInput music;
    music.decoder = 4;
    music.bank = 0x08; // looping
    music.gain = 0x0f;
    music.file = pcm;
    folders.seed("zel_mixer", "native.bin", music.encode());
    // A stereo IMA block opens with 4 header bytes for each channel, so a block of 4 bytes cannot
    // hold even its 8 bytes of headers.
    folders.regression(
        "zel_native", "stereo-ima-of-block-align-four.zln",
        Music(Format(ZlnWriter::kImaAdpcm, 2, 4), std::string(64, '\x11'), 16, false).finish());
}

} // namespace fuzzseeds
