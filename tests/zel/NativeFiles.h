#pragma once

// Native interactive-music files for the tests: a cursor on one, and the small files most tests share.
#include "ZelTestFiles.h"
#include "sampledata/ZlnWriter.h"
#include "zel/native/DecoderNative.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zeltest {

using sampledata::ZlnWriter;

class NativeCursor : public DecodingCursor {
public:
    explicit NativeCursor(const std::string& file)
        : DecodingCursor(file, zel::CreateDecoderNative(nullptr)) {}
    zel::DecoderNativeCursor* native() const { return static_cast<zel::DecoderNativeCursor*>(operator->()); }
    // The decoder's tables, parsed by the cursor's creation.
    const zel::NativeTables* tables() const {
        return static_cast<zel::DecoderNative*>(operator->()->decoder)->Tables(nullptr);
    }
    // Decode calls of `frames` until `total` frames came or the data ended.
    std::vector<int16_t> DecodeFrames(int32_t total, int32_t frames) {
        std::vector<int16_t> all;
        const int32_t channels = operator->()->format.channels > 0 ? operator->()->format.channels : 1;
        while (static_cast<int32_t>(all.size()) < total * channels) {
            const std::vector<int16_t> piece =
                Decode(std::min(frames, total - static_cast<int32_t>(all.size()) / channels));
            if (piece.empty()) break;
            all.insert(all.end(), piece.begin(), piece.end());
        }
        return all;
    }
};

inline ZlnWriter::Format PcmFormat(uint16_t channels, uint32_t rate) {
    ZlnWriter::Format format;
    format.channels = channels;
    format.sampleRate = rate;
    format.blockAlign = static_cast<uint16_t>(2 * channels);
    return format;
}

// One state per segment level, each state's playlist one endless element of its segment; the
// transitions between them all take the rule (or none with -1).
struct LevelStates {
    std::vector<int16_t> levels;
    uint32_t frames = 20000;
    int32_t rule = -1;
    std::map<std::pair<int32_t, int32_t>, int32_t> ruleFor; // (from, to) pairs with another rule
    std::vector<ZlnWriter::Rule> rules;
    int32_t playCount = 0;
    uint32_t rate = 1000;

    ZlnWriter writer() const {
        ZlnWriter zln;
        zln.format(PcmFormat(1, rate));
        const auto count = static_cast<int32_t>(levels.size());
        for (int32_t n = 0; n < count; ++n) {
            zln.segment(ZlnWriter::Level(frames, 1, levels[static_cast<size_t>(n)]), frames);
            zln.state(n, std::string(1, static_cast<char>('a' + n)));
            zln.playlist(0, -1);
            zln.group(ZlnWriter::Group{n, false, -1, -1, -1});
            ZlnWriter::Element element;
            element.playlist = n;
            element.segment = n;
            element.playCount = playCount;
            zln.element(element);
        }
        for (int32_t from = 0; from < count; ++from)
            for (int32_t to = 0; to < count; ++to)
                zln.transition(from, to,
                               ruleFor.count({from, to}) ? ruleFor.at({from, to})
                               : from == to              ? -1
                                                         : rule);
        for (const ZlnWriter::Rule& r : rules)
            zln.rule(r);
        return zln;
    }
};

// Two states "a" and "b" of the levels, a second of frames each at the rate; a change between them
// takes a rule without fades, so the new level follows at once.
inline std::string TwoLevelsSwitchedAtOnce(int16_t a, int16_t b, uint32_t rate) {
    LevelStates states;
    states.levels = {a, b};
    states.frames = rate;
    states.rate = rate;
    states.rule = 0;
    states.rules = {ZlnWriter::Rule{}};
    return states.writer().finish();
}

} // namespace zeltest
