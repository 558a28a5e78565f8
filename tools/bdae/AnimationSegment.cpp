#include "bdae/AnimationSegment.h"

#include <cstring>

namespace bdae {
namespace {

constexpr uint32_t kSegmentWord = 4;
constexpr uint32_t kBufferRecord = 8;

void putWord(std::string& bytes, uint32_t at, uint32_t value) {
    std::memcpy(&bytes[at], &value, sizeof(value));
}

} // namespace

std::string animationSegmentBlock(const std::vector<std::string>& buffers, uint32_t& relocationCount) {
    const uint32_t count = static_cast<uint32_t>(buffers.size());
    std::string data(kSegmentWord + kBufferRecord * count, '\0');
    putWord(data, 0, count);
    std::vector<uint32_t> dataWords;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = kSegmentWord + kBufferRecord * i;
        const uint32_t dataWord = record + kSegmentWord;
        putWord(data, record, static_cast<uint32_t>(buffers[i].size()));
        putWord(data, dataWord, static_cast<uint32_t>(data.size()) - dataWord);
        dataWords.push_back(dataWord);
        data += buffers[i];
        data.resize((data.size() + kSegmentWord - 1) / kSegmentWord * kSegmentWord, '\0');
    }
    relocationCount = count;
    // Entry i counts from its own place: the word lies at entry + 4 i - 4 n in the data.
    std::string entries(kSegmentWord * count, '\0');
    for (uint32_t i = 0; i < count; ++i)
        putWord(entries, kSegmentWord * i, dataWords[i] + kSegmentWord * count - kSegmentWord * i);
    return entries + data;
}

} // namespace bdae
