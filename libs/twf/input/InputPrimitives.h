#pragma once

#include <atomic>
#include <cstdint>

namespace twf {

// A button: bit 15 down now, bit 14 down at the last end of frame, bits 0-13 the presses since then.
struct SimpleButton {
    static constexpr uint16_t DOWN = 0x8000;
    static constexpr uint16_t WAS_DOWN = 0x4000;
    static constexpr uint16_t PRESS_COUNT = 0x3FFF;

    bool isDown() const { return (state & DOWN) != 0; }
    uint16_t pressCount() const { return state & PRESS_COUNT; }

    uint16_t state = 0;
};

struct AnalogicStick {
    float x = 0;
    float y = 0;
};

struct ScreenPosition {
    int16_t x = 0;
    int16_t y = 0;
};

// A cursor: bit 0 of the flags inside now, bit 1 inside at the last end of frame.
struct Cursor {
    static constexpr uint8_t INSIDE = 1;
    static constexpr uint8_t WAS_INSIDE = 2;

    uint8_t flags = 0;
    ScreenPosition previous;
    ScreenPosition current;
};

// Prints the out-of-range line the first time `reported` is still clear.
void reportPrimitiveIndexOutOfRange(std::atomic<bool>& reported);

// A device's primitives of one kind: the count and the device's own elements.
template <typename Primitive> class InputPrimitiveArray {
public:
    InputPrimitiveArray() = default;
    InputPrimitiveArray(Primitive* items, int32_t count) : count_(count), items_(items) {}

    int32_t count() const { return count_; }

    // The element, or null for an index the device lacks (reported once per kind for the run).
    Primitive* find(int32_t index) const {
        if (index >= 0 && index < count_) return items_ + index;
        static std::atomic<bool> reported{false};
        reportPrimitiveIndexOutOfRange(reported);
        return nullptr;
    }

    Primitive* begin() const { return items_; }
    Primitive* end() const { return items_ + count_; }

private:
    int32_t count_ = 0;
    Primitive* items_ = nullptr;
};

} // namespace twf
