#include "core/constants/Constant.h"

#include <cstring>

namespace {

constexpr uint32_t kScramble = 0x6D2B79F5u;

uint32_t scramble(uint32_t plain) {
    const uint32_t mixed = plain ^ kScramble;
    return mixed << 11 | mixed >> 21;
}

uint32_t unscramble(uint32_t stored) {
    return (stored >> 11 | stored << 21) ^ kScramble;
}

} // namespace

Constant::Constant() : type_(None), word_(scramble(0)) {}

int32_t Constant::GetInt() const {
    return int32_t(unscramble(word_));
}

float Constant::GetFloat() const {
    const uint32_t bits = unscramble(word_);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void Constant::SetInt(int32_t value) {
    type_ = Int;
    word_ = scramble(uint32_t(value));
    text_.clear();
}

void Constant::SetFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    type_ = Float;
    word_ = scramble(bits);
    text_.clear();
}

void Constant::SetString(const std::string& value) {
    type_ = String;
    word_ = scramble(0);
    text_ = value;
}
