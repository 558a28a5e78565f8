/*
 * Synthesizes the sounds of a table, encodes them and stores them in one archive that carries an
 * index of itself at its end. Rows are read and checked by ReadSoundRows; WriteSoundBank then
 * takes each through EncodeSound, which writes a PCM file and, for the other formats, runs an
 * external encoder on it. The encoded sounds and the caller's extra files become one archive, and
 * WithBankIndex derives the index by walking the finished archive's headers, so positions and
 * sizes come from the bytes really written.
 */
#include "sampledata/SoundBank.h"

#include "sampledata/DataFile.h"
#include "sampledata/LangFile.h"
#include "sampledata/ShaderPack.h"
#include "sampledata/WavWriter.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sampledata {
namespace {

constexpr size_t kColumns = 7;
// The signature that opens a ZIP local file header: the bytes "PK", 3, 4 read as a little-endian
// number.
constexpr uint32_t kBankLocalHeader = 0x04034b50;
// The fixed part of a local header; the entry's name, its extra field and its data follow in that
// order.
constexpr size_t kLocalHeaderSize = 30;

// Little-endian, taken from the highest byte down: 01 02 00 00 gives 0x0201, or 513. The caller
// must make sure that four bytes exist at the position. The cast to uint8_t keeps a byte above
// 0x7F from being sign-extended into the higher bits.
uint32_t ReadU32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int n = 3; n >= 0; --n)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(n)]);
    return value;
}

uint16_t ReadU16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// An entry of the index block: its name, data position, flags, method and sizes.
struct BankIndexEntry {
    std::string name;
    // Counted from the archive's start to the first data byte, past the name and the extra field.
    uint32_t dataPosition = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t extraLength = 0;
};

bool IsFormat(const std::string& format) {
    return format == "pcm" || format == "ima" || format == "ms" || format == "vorbis" || format == "mpc";
}

// The encoder's command line from the PCM file to the row's format; empty for PCM itself.
std::string EncodeCommand(const std::string& format, const std::string& in, const std::string& out) {
    // The quotes keep a path with blanks one word for the shell.
    const std::string quotedIn = "'" + in + "'";
    const std::string quotedOut = "'" + out + "'";
    if (format == "ima") return "sox " + quotedIn + " -e ima-adpcm " + quotedOut;
    if (format == "ms") return "sox " + quotedIn + " -e ms-adpcm " + quotedOut;
    if (format == "vorbis") return "oggenc -Q -o " + quotedOut + " " + quotedIn;
    if (format == "mpc")
        return "mpcenc --silent --overwrite " + quotedIn + " " + quotedOut + " > /dev/null 2>&1";
    return "";
}

// The encoders choose the container by the extension.
std::string FileExtension(const std::string& format) {
    if (format == "vorbis") return ".ogg";
    if (format == "mpc") return ".mpc";
    return ".wav";
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    bytes = text.str();
    // The state of the input stream decides: a file that did not open gives false, while an empty
    // one only sets the fail bit of the text stream and gives true with no bytes.
    return static_cast<bool>(in);
}

// The number at the very end covers the block, the four-byte tag and itself, so a reader can start
// from the last four bytes and step back to the block. One entry with a five-letter name makes a
// block of 4 + 27 = 31 bytes and a final number of 39.
std::string FormatBankIndex(const std::vector<BankIndexEntry>& entries) {
    std::string block;
    PutU32(block, static_cast<uint32_t>(entries.size()));
    for (const BankIndexEntry& entry : entries) {
        PutU32(block, static_cast<uint32_t>(entry.name.size()));
        block += entry.name;
        PutU32(block, entry.dataPosition);
        PutU16(block, entry.flags);
        PutU16(block, entry.method);
        PutU32(block, entry.compressedSize);
        PutU32(block, entry.uncompressedSize);
        PutU16(block, entry.extraLength);
    }
    std::string trailer = block + "ZET_";
    PutU32(trailer, static_cast<uint32_t>(block.size() + 8));
    return trailer;
}

// Steps from header to header by the sizes each one states, so those must be filled in the local
// header itself. The walk ends at the first position without the signature or without room for a
// header. With a five-byte name, no extra field and 100 data bytes, the entry at 0 has its data at
// 35 and the next header is looked for at 135.
std::vector<BankIndexEntry> IndexLocalHeaders(const std::string& archive) {
    std::vector<BankIndexEntry> entries;
    size_t at = 0;
    while (at + kLocalHeaderSize <= archive.size() && ReadU32(archive, at) == kBankLocalHeader) {
        BankIndexEntry entry;
        entry.flags = ReadU16(archive, at + 6);
        entry.method = ReadU16(archive, at + 8);
        entry.compressedSize = ReadU32(archive, at + 18);
        entry.uncompressedSize = ReadU32(archive, at + 22);
        const uint16_t nameLength = ReadU16(archive, at + 26);
        entry.extraLength = ReadU16(archive, at + 28);
        entry.name = archive.substr(at + kLocalHeaderSize, nameLength);
        entry.dataPosition = static_cast<uint32_t>(at + kLocalHeaderSize + nameLength + entry.extraLength);
        at = entry.dataPosition + entry.compressedSize;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

uint32_t SoundRow::Frames() const {
    // Frames count once for both channels. Rounding to the nearest keeps a product just below a
    // whole number from losing a frame; 0.5 s at 44100 Hz is 22050.
    return static_cast<uint32_t>(std::lround(seconds * rate));
}

// Good rows are appended as they are read, so after a failure the vector still holds those before
// the bad line.
bool ReadSoundRows(const std::string& path, std::vector<SoundRow>& rows, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    for (const SourceLine& line : lines) {
        std::vector<std::string> fields;
        std::stringstream text(line.text);
        for (std::string field; std::getline(text, field, '\t');)
            fields.push_back(field);
        SoundRow row;
        char* end = nullptr;
        bool good = fields.size() == kColumns;
        if (good) {
            row.name = fields[0];
            good = ReadTones(fields[1], row.tones);
            // Text that is no number converts to 0, which the range checks below refuse for each
            // of the four numeric fields.
            row.seconds = std::strtod(fields[2].c_str(), &end);
            row.level = std::strtod(fields[3].c_str(), &end);
            row.channels = static_cast<uint16_t>(std::strtoul(fields[4].c_str(), &end, 10));
            row.rate = static_cast<uint32_t>(std::strtoul(fields[5].c_str(), &end, 10));
            row.format = fields[6];
            good = good && !row.name.empty() && row.seconds > 0 && row.level > 0 && row.level <= 1 &&
                   (row.channels == 1 || row.channels == 2) && row.rate > 0 && IsFormat(row.format);
        }
        if (!good) {
            error = path + ":" + std::to_string(line.number) + ": a sound needs " + std::to_string(kColumns) +
                    " valid tab-separated fields";
            return false;
        }
        rows.push_back(row);
    }
    return true;
}

std::string WithBankIndex(const std::string& archive) {
    return archive + FormatBankIndex(IndexLocalHeaders(archive));
}

bool EncodeSound(const SoundRow& row, const std::string& workFolder, const std::string& stem,
                 std::string& bytes, std::string& error) {
    // The PCM file is written for every format, since the encoders take their input from it.
    const std::string pcmPath = workFolder + "/" + stem + ".wav";
    const std::string pcm =
        WavWriter::Pcm16(row.channels, row.rate,
                         WavWriter::Melody(row.tones, row.level, row.Frames(), row.channels, row.rate));
    if (!WriteBinaryFile(pcmPath, pcm, error)) return false;
    // The "-encoded" part keeps input and output apart: both ADPCM formats also end in ".wav" and
    // would otherwise name the same file.
    const std::string encodedPath = workFolder + "/" + stem + "-encoded" + FileExtension(row.format);
    const std::string command = EncodeCommand(row.format, pcmPath, encodedPath);
    // The result for a "pcm" row, which has no command; for the others ReadWhole replaces it, and
    // only after the encoder has returned 0.
    bytes = pcm;
    if (!command.empty() && (std::system(command.c_str()) != 0 || !ReadWhole(encodedPath, bytes))) {
        error = row.name + ": the encoder failed (" + command + ")";
        return false;
    }
    return true;
}

bool WriteSoundBank(const std::vector<SoundRow>& rows,
                    const std::vector<std::pair<std::string, std::string>>& files,
                    const std::string& workFolder, const std::string& path, std::string& error) {
    // An error is dropped here because the folder may simply exist already; the first sound's file
    // is what needs it next.
    std::error_code ignored;
    std::filesystem::create_directories(workFolder, ignored);
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t n = 0; n < rows.size(); ++n) {
        std::string bytes;
        // The work files are named by row number, so a bank name with folders in it needs no such
        // folders here and two rows of the same name do not share a file.
        if (!EncodeSound(rows[n], workFolder, "sound" + std::to_string(n), bytes, error)) return false;
        entries.emplace_back(rows[n].name, bytes);
    }
    entries.insert(entries.end(), files.begin(), files.end());
    const std::string archive = FormatShaderPack(entries);
    return WriteBinaryFile(path, WithBankIndex(archive), error);
}

} // namespace sampledata
