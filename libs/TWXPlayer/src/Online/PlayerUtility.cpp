#include "TWXPlayer/src/Online/PlayerUtility.h"

#include "twf/log/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

std::string DataDirectoryPrefix;

namespace PlayerUtility {
namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int32_t kMinBase = 2;
constexpr int32_t kMaxBase = 36;
constexpr size_t kMessageLimit = 81920 - 1;
constexpr int32_t kDecimal = 10;

std::FILE* files[kFileHandles] = {};
std::string documentsDirectory;
std::atomic<TimeSource> timeSource{nullptr};
int32_t gameId = 0;
std::string gameVersion;

std::FILE* fileOf(int32_t handle) {
    return handle >= 1 && handle <= kFileHandles ? files[handle - 1] : nullptr;
}

} // namespace

void Log(const char* format, ...) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string line = "[" + std::to_string(local.tm_hour) + ":" + std::to_string(local.tm_min) + ":" +
                       std::to_string(local.tm_sec) + "]\t";
    std::string message;
    va_list arguments;
    va_start(arguments, format);
    for (const char* at = format; at && *at; ++at) {
        if (*at != '%') {
            message.push_back(*at);
            continue;
        }
        if (!*++at) break;
        if (*at == 's') {
            const char* text = va_arg(arguments, const char*);
            if (text) message += text;
        } else if (*at == 'd') {
            std::string digits;
            message += IntToString(va_arg(arguments, int32_t), digits, kDecimal);
        } else {
            message.push_back(*at);
        }
    }
    va_end(arguments);
    if (message.size() > kMessageLimit) message.resize(kMessageLimit);
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, (line + message).c_str());
}

const std::string& IntToString(int32_t value, std::string& output, int32_t base) {
    output.clear();
    if (base < kMinBase || base > kMaxBase) base = kDecimal;
    int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    do {
        output.insert(output.begin(), kDigits[magnitude % base]);
        magnitude /= base;
    } while (magnitude > 0);
    if (value < 0) output.insert(output.begin(), '-');
    return output;
}

int32_t GetField(const char* text, std::string& output, int32_t field, char separator) {
    output.clear();
    int32_t start = -1;
    for (int32_t i = 0; text && text[i]; ++i) {
        if (text[i] == separator) {
            --field;
            continue;
        }
        if (field < 0) break;
        if (field == 0) {
            if (start < 0) start = i;
            output.push_back(text[i]);
        }
    }
    return output.empty() ? -1 : start;
}

int32_t ReadField(const char* text, std::string& output, int32_t field, char separator) {
    GetField(text, output, field, separator);
    return 0;
}

uint32_t GetTimeMs() {
    if (TimeSource source = timeSource.load()) return source();
    timeval now{};
    gettimeofday(&now, nullptr);
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_usec) / 1000u);
}

void SetTimeSource(TimeSource source) {
    timeSource = source;
}

int32_t FileOpen(const char* path, const char* mode) {
    for (int32_t slot = 0; slot < kFileHandles; ++slot) {
        if (files[slot]) continue;
        files[slot] = path && mode ? std::fopen(path, mode) : nullptr;
        return files[slot] ? slot + 1 : 0;
    }
    return 0;
}

size_t FileRead(void* buffer, size_t size, size_t count, int32_t handle) {
    std::FILE* file = fileOf(handle);
    return file ? std::fread(buffer, size, count, file) : 0;
}

size_t FileWrite(const void* buffer, size_t size, size_t count, int32_t handle) {
    std::FILE* file = fileOf(handle);
    return file ? std::fwrite(buffer, size, count, file) : 0;
}

void FileClose(int32_t handle) {
    if (std::FILE* file = fileOf(handle)) {
        std::fclose(file);
        files[handle - 1] = nullptr;
    }
}

int64_t FileSize(int32_t handle) {
    std::FILE* file = fileOf(handle);
    if (!file || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(file);
    std::rewind(file);
    return size < 0 ? 0 : size;
}

std::string GetDocumentPath(const char* name) {
    return documentsDirectory + "/" + (name ? name : "");
}

void SetDocumentsDirectory(const std::string& directory) {
    documentsDirectory = directory;
}

const std::string& GetDocumentsDirectory() {
    return documentsDirectory;
}

std::string GetResourcePath(const char* name) {
    return DataDirectoryPrefix + (name ? name : "");
}

int32_t GetGameId() {
    return gameId;
}

void SetGameId(int32_t id) {
    gameId = id;
}

const std::string& GetGameVersion() {
    return gameVersion;
}

void SetGameVersion(const std::string& version) {
    gameVersion = version;
}

} // namespace PlayerUtility
