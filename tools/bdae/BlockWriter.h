#pragma once

#include "bdae/ImageWriter.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace bdae {

// Writes the data of a streamed block: references are offsets from their own word, and every such
// word is listed for the relocation entries. It offers the image writer's record operations, so one
// record layout serves both.
class CBlockWriter {
public:
    SPlace reserve(uint32_t bytes) {
        const SPlace place{SPlace::EP_DATA, 0, static_cast<uint32_t>(data_.size())};
        data_.append((bytes + 3) & ~3u, '\0');
        return place;
    }
    void setU8(SPlace at, uint8_t value) { data_[at.offset] = static_cast<char>(value); }
    void setU16(SPlace at, uint16_t value) { put(at, &value, sizeof(value)); }
    void setU32(SPlace at, uint32_t value) { put(at, &value, sizeof(value)); }
    void setI32(SPlace at, int32_t value) { put(at, &value, sizeof(value)); }
    void setF32(SPlace at, float value) { put(at, &value, sizeof(value)); }
    void setReference(SPlace at, SPlace target) {
        setI32(at, static_cast<int32_t>(target.offset) - static_cast<int32_t>(at.offset));
        words_.push_back(at.offset);
    }
    // A reference to the NUL-terminated text, or 0 for an empty one.
    void setText(SPlace at, const std::string& text) {
        if (text.empty()) return;
        const SPlace place = reserve(static_cast<uint32_t>(text.size()) + 1);
        put(place, text.data(), text.size());
        setReference(at, place);
    }
    // The count and a reference to count zeroed records of the size.
    SPlace setList(SPlace at, size_t count, uint32_t size) {
        setI32(at, static_cast<int32_t>(count));
        if (count == 0) return SPlace();
        const SPlace first = reserve(static_cast<uint32_t>(count) * size);
        setReference(at + 4, first);
        return first;
    }

    // The relocation entries, then the data.
    std::string finish(uint32_t& dataSize, uint32_t& relocationCount) const {
        const uint32_t n = static_cast<uint32_t>(words_.size());
        std::string entries(4 * size_t{n}, '\0');
        for (uint32_t i = 0; i < n; ++i) {
            // An entry counts from its own place in the file to its word.
            const int32_t value = static_cast<int32_t>(4 * n + words_[i] - 4 * i);
            std::memcpy(&entries[4 * size_t{i}], &value, sizeof(value));
        }
        dataSize = static_cast<uint32_t>(data_.size());
        relocationCount = n;
        return entries + data_;
    }

private:
    void put(SPlace at, const void* bytes, size_t size) { std::memcpy(&data_[at.offset], bytes, size); }

    std::string data_;
    std::vector<uint32_t> words_;
};

} // namespace bdae
