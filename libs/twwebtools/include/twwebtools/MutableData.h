#pragma once

#include "twwebtools/Managed.h"

#include <cstddef>
#include <cstdint>

namespace twwt {

// A growable byte buffer whose capacity moves in multiples of its granule: the smallest power of two
// not below the value given, and at least 4.
class MutableData : public NonCopyable {
public:
    explicit MutableData(size_t granule);
    ~MutableData() override;

    // False for no bytes or a count of 0, or when the buffer cannot grow (its contents unchanged).
    bool AppendData(const void* bytes, size_t count);
    // False when the buffer cannot grow to the count.
    bool SetSize(size_t count);
    // Always true; null data while nothing was ever stored.
    bool GetData(const void*& data, size_t& size) const;

    size_t GetCapacity() const { return capacity_; }
    size_t GetGranule() const { return granule_; }

private:
    bool Reserve(size_t count);

    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t granule_;
    uint8_t* bytes_ = nullptr;
};

} // namespace twwt
