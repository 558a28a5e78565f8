#include "bdae/AnimationSegment.h"

#include <cstring>

namespace bdae {
namespace {

constexpr uint32_t kWord = 4;
constexpr uint32_t kBufferRecord = 8;

void putWord(std::string& bytes, uint32_t at, uint32_t value) {
    std::memcpy(&bytes[at], &value, sizeof(value));
}

} // namespace

std::string animationSegmentBlock(const std::vector<std::string>& buffers, uint32_t& relocationCount) {
    const uint32_t count = static_cast<uint32_t>(buffers.size());
    std::string data(kWord + kBufferRecord * count, '\0');
    putWord(data, 0, count);
    std::vector<uint32_t> dataWords;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = kWord + kBufferRecord * i;
        const uint32_t dataWord = record + kWord;
        putWord(data, record, static_cast<uint32_t>(buffers[i].size()));
        putWord(data, dataWord, static_cast<uint32_t>(data.size()) - dataWord);
        dataWords.push_back(dataWord);
        data += buffers[i];
        data.resize((data.size() + kWord - 1) / kWord * kWord, '\0');
    }
    relocationCount = count;
    // Entry i counts from its own place: the word lies at entry + 4 i - 4 n in the data.
    std::string entries(kWord * count, '\0');
    for (uint32_t i = 0; i < count; ++i)
        putWord(entries, kWord * i, dataWords[i] + kWord * count - kWord * i);
    return entries + data;
}

} // namespace bdae
