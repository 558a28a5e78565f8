#include "online/nexa/Twuid.h"

#include "platform/app/Bundle.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/Device.h"
#include "platform/device/Uuid.h"
#include "platform/keychain/Keychain.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

namespace nexa {
namespace {

constexpr char kDefaultsKey[] = "TARNWICK_TWUID";
constexpr uint32_t kDelta = 0x9E3779B9u;
constexpr uint32_t kPasswordLetters = 25;
constexpr size_t kKeyWords = 4;
constexpr size_t kGroupBytes = 4;
constexpr float kBatteryPercent = 100.0f;
constexpr int kSpreadFactor = 25;
const char kHexDigits[] = "0123456789abcdef";

std::mutex deviceMutex;
std::unique_ptr<TWUID> deviceTwuid;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool storedBlock(const std::string& text, std::vector<uint8_t>& bytes) {
    return !text.empty() && TWUID::ParseDescription(text, bytes);
}

std::string keychainText() {
    return platform::keychainItem(platform::mainBundleIdentifier()).secret;
}

void storeInKeychain(const std::string& text) {
    platform::KeychainItem item = platform::keychainItem(platform::mainBundleIdentifier());
    item.secret = text;
    platform::storeKeychainItem(platform::mainBundleIdentifier(), item);
}

void storeInDefaults(const std::string& text) {
    platform::setUserDefaultsString(kDefaultsKey, text);
    platform::synchronizeUserDefaults();
}

// A new UUID's text, enciphered twice with throw-away keys.
std::vector<uint8_t> newBlock() {
    const std::string uuid = platform::newUuidText();
    std::vector<uint8_t> block(uuid.begin(), uuid.end());
    std::vector<uint32_t> words(block.size() / sizeof(uint32_t));
    std::memcpy(words.data(), block.data(), words.size() * sizeof(uint32_t));
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t key[kKeyWords];
        TWUID::GenerateKeyWords(key);
        TWUID::EncipherXXTEA(words.data(), int32_t(words.size()), key);
    }
    std::memcpy(block.data(), words.data(), words.size() * sizeof(uint32_t));
    return block;
}

} // namespace

uint32_t TWUID::Word(size_t index) const {
    uint32_t word = 0;
    std::memcpy(&word, bytes + index * sizeof(word), sizeof(word));
    return word;
}

void TWUID::CreatePassword() {
    password.clear();
    for (size_t i = 0; i < kTwuidSize / sizeof(uint32_t); ++i)
        password += char('a' + Word(i) % kPasswordLetters);
}

void TWUID::GenerateKeyWords(uint32_t (&words)[4]) {
    std::srand(unsigned(std::time(nullptr)));
    std::fill(std::begin(words), std::end(words), 0u);
    const float battery = platform::deviceFacts().batteryLevel;
    std::unique_ptr<char> probe(new char);
    const uint32_t material[kKeyWords] = {
        battery < 0 ? uint32_t(std::rand()) : uint32_t(battery * kBatteryPercent),
        uint32_t(platform::deviceFacts().objectHash),
        uint32_t(reinterpret_cast<uintptr_t>(probe.get())),
        uint32_t(std::rand()) + uint32_t(std::rand()) * uint32_t(std::rand() % kSpreadFactor),
    };
    for (uint32_t value : material) {
        size_t picked = 0;
        do
            picked = size_t(std::rand()) % kKeyWords;
        while (words[picked] != 0);
        words[picked] = value;
    }
}

void TWUID::EncipherXXTEA(uint32_t* v, int32_t count, const uint32_t (&key)[4]) {
    if (!v || count < 2) return;
    const uint32_t n = uint32_t(count);
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        for (uint32_t p = 0; p < n; ++p) {
            const uint32_t y = v[(p + 1) % n];
            z = v[p] +=
                (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
        }
    }
}

std::string TWUID::DescriptionText(const uint8_t* data, size_t count) {
    std::string text = "<";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && i % kGroupBytes == 0) text += ' ';
        text += kHexDigits[data[i] >> 4];
        text += kHexDigits[data[i] & 0x0F];
    }
    return text + ">";
}

bool TWUID::ParseDescription(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    if (text.size() < 2 || text.front() != '<' || text.back() != '>') return false;
    int high = -1;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (high >= 0) return false; // a pair is never split
            continue;
        }
        const int value = hexValue(c);
        if (value < 0) return false;
        if (high < 0) {
            high = value;
        } else {
            out.push_back(uint8_t(high << 4 | value));
            high = -1;
        }
    }
    return high < 0;
}

TWUID TWUID::LoadOrCreate() {
    std::lock_guard<std::mutex> hold(deviceMutex);
    if (deviceTwuid) return *deviceTwuid;
    const std::string defaultsText = platform::userDefaultsString(kDefaultsKey);
    const std::string keychain = keychainText();
    std::vector<uint8_t> fromDefaults, fromKeychain, block;
    const bool inDefaults = storedBlock(defaultsText, fromDefaults);
    const bool inKeychain = storedBlock(keychain, fromKeychain);
    if (inKeychain) {
        block = fromKeychain;
        if (!inDefaults || fromDefaults != fromKeychain) storeInDefaults(keychain);
    } else if (inDefaults) {
        block = fromDefaults;
        storeInKeychain(defaultsText);
    } else {
        block = newBlock();
        const std::string text = DescriptionText(block.data(), block.size());
        storeInDefaults(text);
        storeInKeychain(text);
    }
    auto twuid = std::make_unique<TWUID>();
    std::memcpy(twuid->bytes, block.data(), std::min(block.size(), kTwuidSize));
    twuid->CreatePassword();
    deviceTwuid = std::move(twuid);
    return *deviceTwuid;
}

void TWUID::ForgetDeviceTWUID() {
    std::lock_guard<std::mutex> hold(deviceMutex);
    deviceTwuid.reset();
}

} // namespace nexa
