#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// The input of the mixing target: a few bytes of how the sound is loaded and played, then the sound
// file. The seeds are written through it too.
struct MixerInput {
    static constexpr size_t kSettingsBytes = 6;
    static constexpr uint8_t kDecoderKinds = 5; // raw, WAV, Vorbis, Musepack, native

    uint8_t decoder = 0; // the engine's decoder type, modulo the kinds
    uint8_t load = 0;    // bits 0-1: at once, or pending with load mode 0-2; bit 2: converted to raw
    uint8_t bank = 0;    // bits 0-1: behaviour; bit 2: a voice limit of 2 instead of 1; bit 3: looping
    uint8_t pitch = 0;   // the pitch in 64ths, less one
    uint8_t gain = 0;    // bits 0-3: the gain in 15ths; bits 4-5: the bus; bit 6: relative; bit 7: a seek
    int8_t place = 0;    // the emitters' distance to the listener's side
    std::string file;

    std::string encode() const {
        return std::string{static_cast<char>(decoder), static_cast<char>(load), static_cast<char>(bank),
                           static_cast<char>(pitch),   static_cast<char>(gain), static_cast<char>(place)} +
               file;
    }

    // False when the input is too short to hold the settings.
    bool decode(const uint8_t* data, size_t size) {
        if (size < kSettingsBytes) return false;
        decoder = static_cast<uint8_t>(data[0] % kDecoderKinds);
        load = data[1];
        bank = data[2];
        pitch = data[3];
        gain = data[4];
        place = static_cast<int8_t>(data[5]);
        file.assign(reinterpret_cast<const char*>(data) + kSettingsBytes, size - kSettingsBytes);
        return true;
    }
};

} // namespace fuzzsupport
