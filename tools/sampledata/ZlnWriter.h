#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sampledata {

// Writes native interactive-music files: the format, segments of any audio, cues, states, transitions,
// rules, playlists, groups and their elements, each table with entries of any size.
class ZlnWriter {
public:
    static constexpr uint16_t kPcm = 1;
    static constexpr uint16_t kMsAdpcm = 2;
    static constexpr uint16_t kImaAdpcm = 17;

    struct Format {
        uint16_t tag = kPcm;
        uint16_t channels = 1;
        uint32_t sampleRate = 44100;
        uint16_t blockAlign = 2;
        uint16_t bitsPerSample = 16;
    };
    struct Rule {
        uint32_t mode = 0;
        uint32_t syncType = 0;
        uint32_t startFrom = 0;
        uint32_t endSelect = 0;
        float fadeIn = 0.0f; // seconds
        float fadeInEnd = 0.0f;
        float fadeOut = 0.0f;
        float fadeOutDelay = 0.0f;
    };
    struct Group {
        int32_t playlist = 0;
        bool random = false;
        int32_t history = -1;
        int32_t loopCount = 1;
        int32_t pickCount = -1;
    };
    struct Element {
        int32_t playlist = 0;
        int32_t group = 0;
        int32_t segment = 0;
        int32_t startFrom = 0;
        int32_t tail = 0;
        int32_t playCount = 1;
        int32_t weight = 1;
        int32_t elementIndex = -1; // -1: the element's own position in its playlist
    };
    // The audio of an ADPCM WAV file (as sox writes them) for a native file.
    struct WavAudio {
        Format format;
        uint16_t samplesPerBlock = 0;
        std::vector<std::pair<int16_t, int16_t>> coefficients;
        std::string data;
        uint32_t frames = 0; // from "fact", else from the blocks
    };

    ZlnWriter& format(const Format& format);
    ZlnWriter& msInfo(uint16_t samplesPerBlock, const std::vector<std::pair<int16_t, int16_t>>& pairs);
    // Appends the audio bytes and returns the segment's index.
    int32_t segment(const std::string& audio, uint32_t frames);
    ZlnWriter& cue(int32_t segment, int32_t frame);
    ZlnWriter& state(int32_t playlist, const std::string& name);
    // Entries are written in the order given; within a from-state, that order gives the to-state.
    ZlnWriter& transition(int32_t from, int32_t to, int32_t rule, int32_t restart = 0);
    ZlnWriter& rule(const Rule& rule);
    ZlnWriter& playlist(int32_t order, int32_t loopCount);
    ZlnWriter& group(const Group& group);
    ZlnWriter& element(const Element& element);
    // Every entry of the table padded with zeros or cut to the size.
    ZlnWriter& entrySize(const std::string& id, uint32_t bytes);
    // A chunk written after the tables, as it stands.
    ZlnWriter& chunk(const std::string& id, const std::string& body);

    std::string finish() const;
    // Where the chunk area begins and the header's data offset field lies.
    static constexpr size_t kChunkAreaStart = 24;
    static constexpr size_t kDataOffsetField = 20;

    // Mono or interleaved 16-bit audio whose every sample is the frame's index (mod 32768), plus the base.
    static std::string Ramp(uint32_t frames, uint16_t channels, int32_t base = 0);
    // Audio of one level throughout.
    static std::string Level(uint32_t frames, uint16_t channels, int16_t level);
    // False when the WAV file has no "fmt " or "data" chunk.
    static bool FromWav(const std::string& wav, WavAudio& audio);

private:
    void entry(const std::string& id, const std::string& bytes);
    std::string table(const std::string& id) const;

    Format format_;
    bool hasFormat_ = false;
    std::string msInfo_;
    std::string audio_;
    int32_t segments_ = 0;
    std::map<int32_t, int32_t> elementsPerPlaylist_;
    std::map<std::string, std::vector<std::string>> entries_;
    std::map<std::string, uint32_t> entrySizes_;
    std::string extraChunks_;
};

} // namespace sampledata
