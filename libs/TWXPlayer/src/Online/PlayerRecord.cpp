#include "TWXPlayer/src/Online/PlayerRecord.h"

namespace {

constexpr char kSeparator = '|';
constexpr char kFunctionKey[] = "f";

} // namespace

PlayerRecord::PlayerRecord(int functionId) : functionId_(functionId) {
    Number(kFunctionKey, functionId);
}

void PlayerRecord::Add(const char* key, const std::string& value, const std::string& logged, bool closed) {
    if (value.find(kSeparator) != std::string::npos) valid_ = false;
    const std::string head = std::string(key) + kSeparator;
    const std::string tail = closed ? std::string(1, kSeparator) : std::string();
    wire_ += head + value + tail;
    logged_ += head + logged + tail;
}

PlayerRecord& PlayerRecord::Number(const char* key, int value) {
    const std::string text = std::to_string(value);
    Add(key, text, text, true);
    return *this;
}

PlayerRecord& PlayerRecord::Text(const char* key, const std::string& value) {
    Add(key, value, value, true);
    return *this;
}

PlayerRecord& PlayerRecord::Secret(const char* key, const std::string& value) {
    secret_ = true;
    Add(key, value, "", true);
    return *this;
}

PlayerRecord& PlayerRecord::OpenText(const char* key, const std::string& value) {
    Add(key, value, value, false);
    return *this;
}
