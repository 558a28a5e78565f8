// Seeds of the audio engine's readers: WAV files of each format, Ogg Vorbis and Musepack files from
// their encoders, sound banks with and without their index, and sounds of each kind for mixing through
// the engine, from the sample-data and test-support writers; and the damaged files that once broke them.
#include "MixerInput.h"
#include "SeedFolders.h"

#include "sampledata/ShaderPack.h"
#include "sampledata/SoundBank.h"
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "support/VorbisHeaderWriter.h"
#include "support/ZipWriter.h"

#include <stdexcept>

namespace fuzzseeds {
namespace {

using fuzzsupport::MixerInput;

// A short tone of the row's kind, through the encoder the sound bank uses.
std::string encoded(const std::string& format, uint16_t channels, uint32_t rate) {
    constexpr double kTone = 330.0;
    constexpr double kSeconds = 0.25;
    constexpr double kLevel = 0.5;
    // The encoder works in this folder; the result is returned in a string, so nothing depends on
    // the folder once it is gone.
    const testsupport::TempDir work;
    const sampledata::SoundRow row{format, {kTone}, kSeconds, kLevel, channels, rate, format};
    std::string bytes;
    std::string error;
    // Throwing stops the run, so a failed encoder can't leave an empty file behind as a seed.
    if (!sampledata::EncodeSound(row, work.path(), format, bytes, error)) throw std::runtime_error(error);
    return bytes;
}

// Packs the playing settings and a sound file into one mixer input. The callers pass decoder 0 for
// raw samples, 1 for WAV, 2 for Vorbis and 3 for Musepack; pitch, gain and place are the same for
// all inputs.
std::string mixerInput(uint8_t decoder, uint8_t load, uint8_t bank, const std::string& file) {
    MixerInput input;
    input.decoder = decoder;
    input.load = load;
    input.bank = bank;
    input.pitch = 47;  // 3/4
    input.gain = 0x9c; // 12/15 on the first aux bus, sought
    input.place = 3;
    input.file = file;
    return input.encode();
}

} // namespace

// Builds each sound once and uses it twice: alone for the reader of its format, and wrapped by
// mixerInput for playing through the engine. The locals at the top, such as the tone, the two
// ADPCM formats and the damaged WAV files, are therefore used again far below, and changing one
// changes the inputs of both targets. Banks and sound packs follow at the end and share nothing
// with the rest but the WAV writer.
void writeSoundSeeds(const SeedFolders& folders) {
    using sampledata::WavWriter;
    const std::vector<int16_t> tone = WavWriter::Tone(440.0, 0.5, 600, 2, 8000);
    folders.seed("zel_wav", "pcm-stereo.wav", WavWriter::Pcm16(2, 8000, tone));
    WavWriter::Format ima;
    // Tag 17 is IMA ADPCM. A mono block of 36 bytes has a 4-byte header with the first sample and
    // 64 nibbles, so it gives 65 frames; the 144 bytes of data below are four whole blocks.
    ima.tag = 17;
    ima.channels = 1;
    ima.blockAlign = 36;
    ima.bitsPerSample = 4;
    folders.seed("zel_wav", "ima-mono.wav",
                 WavWriter().fmt(ima).fact(130).data(std::string(144, '\x5a')).finish());
    WavWriter::Format ms;
    // Tag 2 is Microsoft ADPCM. In a stereo block of 64 bytes the headers take 2 * 7 = 14, and the
    // other 50 hold 50 nibbles for each channel. With the two samples in the header that is 52
    // frames, the 0x34 in the extension, and two blocks give the 104 of the fact chunk.
    ms.tag = 2;
    ms.channels = 2;
    ms.blockAlign = 64;
    ms.bitsPerSample = 4;
    ms.extension = std::string("\x0a\x00\x34\x00\x02\x00\x00\x01\x00\x00\x00\x02\x00\xff", 14);
    std::string block(64, '\x37');
    // The first two bytes are the coefficient index of each channel; 1 picks the second and last
    // of the two pairs.
    block[0] = block[1] = 1;
    folders.seed("zel_wav", "ms-stereo.wav", WavWriter().fmt(ms).fact(104).data(block + block).finish());
    // A mono block of one coefficient pair whose step a run of +7 nibbles grows past 32 bits.
    WavWriter::Format monoMs = ms;
    monoMs.channels = 1;
    // 57 bytes after the 7-byte header are 114 nibbles, and two header samples make 116 = 0x74
    // frames.
    monoMs.extension = std::string("\x04\x00\x74\x00\x01\x00\x00\x01\x00\x00", 10);
    // The step starts at 0x3E80 = 16000. A nibble of 7 multiplies it by 614/256, about 2.4, so
    // some fifteen of the 114 nibbles are enough to pass 2^32.
    const std::string growing = std::string("\x00\x80\x3e\x00\x00\x00\x00", 7) + std::string(57, '\x77');
    folders.regression("zel_wav", "ms-step-past-32-bits.wav",
                       WavWriter().fmt(monoMs).fact(116).data(growing).finish());
    // Looping, the chunk holds no whole block to go back to.
    WavWriter::Format wide;
    wide.blockAlign = 4;
    // Two bytes of data against a block of four: rounded down to whole blocks, the length is 0.
    const std::string shortLoop = WavWriter().fmt(wide).data(std::string("\x58\x1b", 2)).finish();
    folders.regression("zel_wav", "loop-of-data-shorter-than-its-block-align.wav", shortLoop);
    // A stereo frame of 16-bit samples is 4 bytes, so 2^30 frames a second make 2^32 bytes a
    // second, which becomes 0 in 32 bits.
    const std::string fastest = WavWriter::Pcm16(2, 0x40000000, tone);
    folders.regression("zel_wav", "stereo-rate-of-two-to-the-30.wav", fastest);
    folders.regression("zel_wav", "stereo-ima-of-block-align-four.wav",
                       WavWriter()
                           .fmt([&] {
                               WavWriter::Format narrow = ima;
                               narrow.channels = 2;
                               // Stereo IMA needs a 4-byte header for each channel, 8 bytes in
                               // all, so a block of 4 can't even hold its headers and the space
                               // left for samples comes out negative.
                               narrow.blockAlign = 4;
                               return narrow;
                           }())
                           .fact(100)
                           .data(std::string(64, '\x11'))
                           .finish());

    const std::string vorbis = encoded("vorbis", 2, 22050);
    folders.seed("zel_vorbis", "stereo.ogg", vorbis);
    folders.seed("zel_vorbis", "mono.ogg", encoded("vorbis", 1, 8000));
    const std::string musepack = encoded("mpc", 2, 44100);
    folders.seed("zel_musepack", "stereo.mpc", musepack);
    folders.seed("zel_musepack", "mono.mpc", encoded("mpc", 1, 32000));
    // Every damaged header file goes to the Vorbis reader alone and also into the mixer, where the
    // same bytes arrive through the engine's loading.
    for (const testsupport::DamagedVorbisHeaders& damaged : testsupport::damagedVorbisHeaders()) {
        folders.regression("zel_vorbis", damaged.name, damaged.file);
        // Drops the extension so that the mixer input can end in .bin; a name without a dot is
        // kept whole, since substr takes npos as "to the end".
        const std::string stem = damaged.name.substr(0, damaged.name.rfind('.'));
        folders.regression("zel_mixer", stem + ".bin", mixerInput(2, 0, 0x08, damaged.file));
    }
    constexpr size_t kFirstBytes = 200;
    folders.regression("zel_vorbis", "cut-in-its-headers.ogg", vorbis.substr(0, kFirstBytes));
    // Half of the file keeps the headers readable, so the data runs out while sound is being
    // decoded.
    folders.regression("zel_vorbis", "cut-in-its-audio.ogg", vorbis.substr(0, vorbis.size() / 2));
    folders.regression("zel_musepack", "cut-in-its-headers.mpc", musepack.substr(0, kFirstBytes));
    folders.regression("zel_musepack", "cut-in-its-audio.mpc", musepack.substr(0, musepack.size() / 2));

    const char* const mixer = "zel_mixer";
    folders.seed(mixer, "pcm-looping-two-voices.bin",
                 mixerInput(1, 0, 0x0d, WavWriter::Pcm16(2, 8000, tone)));
    folders.seed(
        mixer, "ima-decoded.bin",
        mixerInput(1, 3, 0x01, WavWriter().fmt(ima).fact(130).data(std::string(144, '\x5a')).finish()));
    folders.seed(mixer, "ms-to-memory-as-raw.bin",
                 mixerInput(1, 6, 0x0a, WavWriter().fmt(ms).fact(104).data(block + block).finish()));
    folders.seed(mixer, "vorbis.bin", mixerInput(2, 1, 0x0e, vorbis));
    folders.seed(mixer, "musepack.bin", mixerInput(3, 0, 0x07, musepack));
    // Bare samples without a WAV header, so nothing in the file tells its rate or channels.
    folders.seed(mixer, "raw.bin", mixerInput(0, 0, 0x08, WavWriter::Samples16(tone)));
    folders.regression(mixer, "loop-of-data-shorter-than-its-block-align.bin",
                       mixerInput(1, 0, 0x08, shortLoop));
    folders.regression(mixer, "stereo-rate-of-two-to-the-30.bin", mixerInput(1, 0, 0, fastest));
    // Decoded whole, the count it claims once sized a block of 512 MB.
    folders.regression(
        mixer, "ima-claiming-2-to-the-28-frames-decoded.bin",
        mixerInput(1, 3, 0x01,
                   WavWriter().fmt(ima).fact(0x10000082).data(std::string(144, '\x5a')).finish()));

    const std::string wav = WavWriter::Pcm16(1, 8000, WavWriter::Tone(200.0, 0.5, 50, 1, 8000));
    // Two entries with the same sound, one of them in a subfolder, so names with a path are
    // covered.
    const std::string archive = sampledata::FormatShaderPack({{"a.wav", wav}, {"dir/b.wav", wav}});
    folders.seed("zel_bank", "scanned.zip", archive);
    folders.seed("zel_bank", "indexed.zip", sampledata::WithBankIndex(archive));
    testsupport::ZipWriter descriptors;
    // With a data descriptor the sizes come after the data, so a scan can't rely on the local
    // header to find the next entry.
    descriptors.addStored("a.wav", wav, true);
    descriptors.addStored("Door.wav", wav, true);
    folders.regression("zel_bank", "data-descriptors.zip", descriptors.finish());
    // Eight bytes follow the archive: the tag and a little-endian 8, which is just the size of
    // these two fields.
    folders.regression("zel_bank", "index-of-no-bytes.zip",
                       archive + "ZET_" + std::string("\x08\x00\x00\x00", 4));

    // The declared sizes agree with the elements, and the lists in "value" are separated by spaces
    // in some events and by commas in another.
    folders.seed(
        "zel_soundpack", "pack.xml",
        "<soundpack><sounds size=\"2\"><sound uid=\"0\" label=\"a\" format=\"pcm\" group=\"1\" "
        "customparam=\"1;2\" customparamqty=\"2\"/><sound uid=\"1\" filename=\"b.ogg\" "
        "mingainmod=\"0.5\"/></sounds><groups size=\"1\"><group uid=\"1\" pos3d=\"rel\" bus=\"aux1\"/>"
        "</groups><groupmasks><groupmask label=\"all\" mask=\"-1\"/></groupmasks><banks size=\"1\">"
        "<bank uid=\"1\" maxplaybacks=\"2\" behaviour=\"steal oldest\"/></banks><events size=\"3\">"
        "<event uid=\"0\" label=\"E\" type=\"random\" value=\"0 1\" params=\"1;90\" "
        "customparam=\"0.5\" customparamqty=\"1\"/><event uid=\"1\" type=\"pl_random\" "
        "value=\"1,0\"/><event uid=\"2\" type=\"playlist\" value=\"5 -3 0\"/></events></soundpack>");
    // Uids 7 and -2 fall on either side of a table of one entry. The event names sound 9 and a
    // number past 32 bits, and claims 100000 parameters where one is given.
    folders.regression(
        "zel_soundpack", "uids-past-the-tables.xml",
        "<soundpack><sounds size=\"1\"><sound uid=\"7\"/><sound uid=\"-2\"/></sounds>"
        "<events size=\"1\"><event uid=\"0\" type=\"random\" value=\"9 99999999999\" "
        "customparam=\"x\" customparamqty=\"100000\"/></events><groups size=\"-5\"/></soundpack>");
    // At four bytes an entry, 2147483647 entries already pass 32 bits, so a table size worked out
    // from the attribute can wrap.
    folders.regression("zel_soundpack", "huge-table-sizes.xml",
                       "<soundpack><sounds size=\"2147483647\"/><banks size=\"2147483647\"/>"
                       "<events size=\"1137777664\"><event uid=\"0\"/></events></soundpack>");
}

} // namespace fuzzseeds
