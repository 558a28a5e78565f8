/*
 * Small helpers for time, splitting text, encoding requests, reading numbers and building file
 * paths. The text helpers keep no state; the two path prefixes are shared by the process behind a
 * lock and stay empty until SetPathPrefixes() is called, so that call belongs before the first
 * path is built.
 */
#include "online/twlive/TWLiveManager/PlayerTools.h"

#include "platform/app/RunLoop.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace twlive {
namespace {

constexpr char kBlobAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
constexpr unsigned kSextetBits = 6;
constexpr unsigned kSextetMask = 0x3F;
constexpr double kMsPerSecond = 1000.0;

struct Prefixes {
    std::mutex lock;
    std::string resource;
    std::string documents;
};

Prefixes& prefixes() {
    static Prefixes shared;
    return shared;
}

} // namespace

int64_t GetTimeMs() {
    return int64_t(std::floor(platform::RunLoop::main().now() * kMsPerSecond));
}

// In "a//b" split at "/", field 2 starts at 3, while field 1 is present but empty and gives -1
// like a missing one.
int32_t CopyFieldAt(const std::string& text, size_t n, char separator, std::string& field) {
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        start = text.find(separator, start);
        if (start == std::string::npos) {
            field.clear();
            return -1;
        }
        // This may reach the text's length after a trailing separator; find() and substr() accept
        // that and give an empty field.
        ++start;
    }
    const size_t end = text.find(separator, start);
    field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return field.empty() ? -1 : int32_t(start);
}

std::string CopyField(const std::string& text, size_t n, char separator) {
    std::string field;
    CopyFieldAt(text, n, separator, field);
    return field;
}

std::string String2Blob(const std::string& text) {
    std::string out;
    out.reserve((text.size() * 8 + kSextetBits - 1) / kSextetBits);
    uint32_t bits = 0;
    unsigned held = 0;
    for (unsigned char byte : text) {
        // Fewer than six bits are left over from the byte before, so the new byte goes above them.
        // For "abc", 97 gives 33 ("H") and leaves 1; 98 shifted by 2 makes 393, which gives 9
        // ("j").
        bits |= uint32_t(byte) << held;
        held += 8;
        while (held >= kSextetBits) {
            out += kBlobAlphabet[bits & kSextetMask];
            bits >>= kSextetBits;
            held -= kSextetBits;
        }
    }
    // Left-over bits make a last character with zeros on top, without padding: "a" gives "Hb".
    if (held > 0) out += kBlobAlphabet[bits & kSextetMask];
    return out;
}

int32_t DecimalValue(const std::string& text) {
    // strtoll() stops at the first non-digit and cuts huge numbers to its own limits, which the
    // checks below then cut to 32 bits.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

void SetPathPrefixes(const std::string& resourcePrefix, const std::string& documentsPrefix) {
    std::lock_guard<std::mutex> hold(prefixes().lock);
    prefixes().resource = resourcePrefix;
    prefixes().documents = documentsPrefix;
}

std::string GetResourcePath(const std::string& name) {
    std::lock_guard<std::mutex> hold(prefixes().lock);
    // The parts are joined without a separator, so the prefix must end with its own "/".
    return prefixes().resource + name;
}

std::string GetDocumentsPath(const std::string& name) {
    std::lock_guard<std::mutex> hold(prefixes().lock);
    return prefixes().documents + name;
}

} // namespace twlive
