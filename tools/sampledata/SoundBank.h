#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// A row of the sample sounds' table: a sine of the tone, or a melody of several (WavWriter::Melody),
// written in the row's format.
struct SoundRow {
    std::string name;          // its entry in the bank, folders included
    std::vector<double> tones; // hertz; 0 a rest, in a melody
    double seconds = 0.0;
    double level = 0.0; // of full scale
    uint16_t channels = 0;
    uint32_t rate = 0;
    std::string format; // pcm, ima, ms, vorbis or mpc
    uint32_t Frames() const;
};

// False with a message for an unreadable table or a row with a bad field.
bool ReadSoundRows(const std::string& path, std::vector<SoundRow>& rows, std::string& error);

// The archive with its "ZET_" index block behind it: per stored entry its name, data position, flags,
// method and sizes; then "ZET_" and the block's length + 8. The archive's local headers follow each
// other from its start (as the shader pack's do).
std::string WithBankIndex(const std::string& archive);

// The row's sound in its format, encoded in the work folder (which must exist) under the file stem;
// false with a message when the encoder fails.
bool EncodeSound(const SoundRow& row, const std::string& workFolder, const std::string& stem,
                 std::string& bytes, std::string& error);

// Writes every sound in a work folder (ADPCM through sox, Vorbis through oggenc, Musepack through mpcenc)
// and stores them, and the files given by name, in a bank with its "ZET_" index at the path.
bool WriteSoundBank(const std::vector<SoundRow>& rows,
                    const std::vector<std::pair<std::string, std::string>>& files,
                    const std::string& workFolder, const std::string& path, std::string& error);

} // namespace sampledata
