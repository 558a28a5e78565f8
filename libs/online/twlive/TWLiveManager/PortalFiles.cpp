/*
 * Reads and writes the portal's files in Documents and turns the trophy list into records. Profile
 * and trophy files are fixed-size byte images, built in memory and written whole, each kind under
 * its own lock. Trophies pass through several calls: NotifyTrophy() sets flags,
 * BindTrophyAccount() gives the file its owner, LoadTrophyData() returns the flags to that owner
 * only, and FlaggedTrophyIds() matches them with the list from ParseTrophyList().
 */
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "platform/keychain/Keychain.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace twlive {
namespace {

constexpr char kProfilePasswordItem[] = "TWLiveProfilePassword";
// One byte of each 16-byte field stays zero, so a name or password has at most 15 characters
// there.
constexpr size_t kProfileTextLimit = kProfileFieldBytes - 1;
constexpr size_t kRecordLimit = 255;
constexpr size_t kFieldLimit = 127;
// The header takes 31 bytes, which puts the flag at 31, the name at 32, the password field at 48
// and the end at 64.
constexpr size_t kRememberOffset = kProfileHeaderBytes;
constexpr size_t kNameOffset = kRememberOffset + 1;
constexpr size_t kPasswordOffset = kNameOffset + kProfileFieldBytes;

using TrophyBytes = std::array<uint8_t, kTrophyFileBytes>;

std::mutex& profileLock() {
    static std::mutex lock;
    return lock;
}

std::mutex& trophyLock() {
    static std::mutex lock;
    return lock;
}

// unique_ptr does not call this for a null pointer, so a failed open needs no special case.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File open(const std::string& name, const char* mode) {
    return File(std::fopen(GetDocumentsPath(name).c_str(), mode));
}

// The text of a zero-padded field, at most the limit.
std::string fieldText(const uint8_t* field, size_t limit) {
    const auto* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, limit));
}

void copyText(const std::string& text, char* buffer, size_t size) {
    // The size must be at least 1, or the subtraction wraps; LoadProfile() refuses empty buffers
    // first.
    const size_t copied = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
}

// trophy.sav's bytes, the rest zero; false when it cannot be opened.
bool readTrophies(TrophyBytes& bytes) {
    bytes.fill(0);
    File file = open(kTrophyFile, "rb");
    if (!file) return false;
    // A short file leaves its missing tail zero and still counts as read; the header check tells
    // whether the content is usable.
    std::fread(bytes.data(), 1, bytes.size(), file.get());
    return true;
}

bool hasTrophyHeader(const TrophyBytes& bytes) {
    return std::memcmp(bytes.data(), kTrophyHeader, kTrophyHeaderBytes) == 0;
}

void stamp(TrophyBytes& bytes, int32_t account) {
    std::memcpy(bytes.data(), kTrophyHeader, kTrophyHeaderBytes);
    const uint32_t value = uint32_t(account);
    // Lowest byte first whatever the machine's byte order: account 258 is stored as 2, 1, 0, 0.
    // accountOf() reads it back the same way.
    for (size_t i = 0; i < sizeof value; ++i)
        bytes[kTrophyHeaderBytes + i] = uint8_t(value >> (8 * i));
}

int32_t accountOf(const TrophyBytes& bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < sizeof value; ++i)
        value |= uint32_t(bytes[kTrophyHeaderBytes + i]) << (8 * i);
    return int32_t(value);
}

bool writeTrophies(const TrophyBytes& bytes) {
    // Opening empties the old file, so callers pass the complete image and not just the changed
    // bytes.
    File file = open(kTrophyFile, "wb");
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

std::string lowerCase(std::string name) {
    // Only ASCII letters change, independent of the locale, so a name maps to the same file on
    // each call.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

} // namespace

int SaveProfile(uint8_t remember, const char* name, const char* password) {
    std::lock_guard<std::mutex> hold(profileLock());
    std::array<uint8_t, kProfileBytes> bytes{};
    std::memcpy(bytes.data(), kProfileHeader, kProfileHeaderBytes);
    bytes[kRememberOffset] = remember;
    // A null name is saved as an empty one, and the cut name is also what goes to the keychain.
    const std::string user = name ? std::string(name).substr(0, kProfileTextLimit) : std::string();
    std::memcpy(bytes.data() + kNameOffset, user.data(), user.size());
    File file = open(kProfileFile, "wb+");
    if (!file) {
        logLine("SaveProfile(), Error   file %s \n", kProfileFile);
        return 0;
    }
    // The keychain changes only once the file is open, so a failed open leaves the stored password
    // as it was. The file's own password field stays zero.
    if (remember)
        platform::storeKeychainItem(kProfilePasswordItem, {user, password ? password : ""});
    else
        platform::resetKeychainItem(kProfilePasswordItem);
    return std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() ? 1 : 0;
}

int LoadProfile(char* name, size_t nameSize, char* password, size_t passwordSize) {
    // Up to the header check each failure returns with both buffers untouched.
    if (!name || !password || nameSize == 0 || passwordSize == 0) return 0;
    std::lock_guard<std::mutex> hold(profileLock());
    File file = open(kProfileFile, "rb");
    if (!file) {
        logLine("LoadProfile(), File %s not found \n", kProfileFile);
        return 0;
    }
    std::array<uint8_t, kProfileBytes> bytes{};
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // At least one byte beyond the header is required, so the remember flag was really read;
    // anything missing after it counts as zero.
    if (read <= kProfileHeaderBytes || std::memcmp(bytes.data(), kProfileHeader, kProfileHeaderBytes) != 0)
        return 0;
    std::memset(name, 0, nameSize);
    std::memset(password, 0, passwordSize);
    copyText(fieldText(bytes.data() + kNameOffset, kProfileTextLimit), name, nameSize);
    if (bytes[kRememberOffset]) {
        std::string stored = fieldText(bytes.data() + kPasswordOffset, kProfileTextLimit);
        // A password in the file comes first. SaveProfile() leaves that field empty, so for its
        // files the keychain supplies the password, cut only by the caller's buffer.
        if (stored.empty()) stored = platform::keychainItem(kProfilePasswordItem).secret;
        copyText(stored, password, passwordSize);
    }
    return 1;
}

int NotifyTrophy(int32_t index) {
    logLine("[NotifyTrophy]\n");
    // The sign is tested first because a negative index would turn into a huge size_t.
    if (index < 0 || size_t(index) >= kTrophyCount) return 0;
    std::lock_guard<std::mutex> hold(trophyLock());
    TrophyBytes bytes;
    if (!readTrophies(bytes)) logLine("[NotifyTrophy] No trophy profile, Create a new profile!\n");
    // A file that could not be opened reads as zeros and fails this check too, so a missing and a
    // damaged file both start afresh.
    if (!hasTrophyHeader(bytes)) {
        logLine("[NotifyTrophy] Header check failed! Clear ALL RECORD!\n");
        bytes.fill(0);
        stamp(bytes, kNoAccount);
    }
    // Only this flag changes; the other flags and the account are written back as read. Trophy 0
    // is at byte 19, trophy 1004 at byte 1023.
    bytes[kTrophyFlagOffset + size_t(index)] = 1;
    if (!writeTrophies(bytes)) {
        logLine("SaveTrophyData(), Error creating file %s \n", kTrophyFile);
        return 0;
    }
    logLine("[NotifyTrophy] end!\n");
    return 1;
}

int BindTrophyAccount(int32_t account) {
    std::lock_guard<std::mutex> hold(trophyLock());
    TrophyBytes bytes;
    // The result is not needed: without a file the bytes are zero, and the account is stamped on
    // an empty set of flags.
    readTrophies(bytes);
    stamp(bytes, account);
    if (!writeTrophies(bytes)) {
        logLine("BindTrophyAccount(), Error creating file %s \n", kTrophyFile);
        return 0;
    }
    return 1;
}

std::optional<std::vector<uint8_t>> LoadTrophyData(int32_t account) {
    std::lock_guard<std::mutex> hold(trophyLock());
    TrophyBytes bytes;
    // A file started by NotifyTrophy() belongs to account -1, so a real account gets nothing until
    // BindTrophyAccount() has run.
    if (!readTrophies(bytes) || !hasTrophyHeader(bytes) || accountOf(bytes) != account) return std::nullopt;
    return std::vector<uint8_t>(bytes.begin() + kTrophyFlagOffset, bytes.end());
}

std::vector<TrophyInfo> ParseTrophyList(const char* text, size_t length) {
    std::vector<TrophyInfo> list;
    if (!text || length == 0) return list;
    const std::string reply(text, strnlen(text, length));
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(reply.find('|', start), reply.size());
        // What a record has beyond 255 characters is dropped, and parsing goes on after the next
        // "|".
        const std::string record = reply.substr(start, std::min(end - start, kRecordLimit));
        auto field = [&record](size_t n) { return CopyField(record, n, '^').substr(0, kFieldLimit); };
        // The value is field 3, between the texts: "7^a^b^50^c" gives id 7, value 50 and the texts
        // "a", "b" and "c". Missing fields give 0 or an empty text.
        list.push_back({DecimalValue(field(0)), DecimalValue(field(3)), field(1), field(2), field(4)});
        if (end == reply.size()) break;
        start = end + 1;
    }
    return list;
}

std::vector<int32_t> FlaggedTrophyIds(const std::vector<TrophyInfo>& list,
                                      const std::vector<uint8_t>& flags) {
    std::vector<int32_t> ids;
    // List position and flag index must mean the same trophy: ids 11, 12, 13 with flags 1, 0, 1
    // give 11 and 13. The shorter of the two ends the loop.
    for (size_t i = 0; i < list.size() && i < flags.size(); ++i)
        if (flags[i]) ids.push_back(list[i].id);
    return ids;
}

int SaveFile(const std::string& name, const char* data, int64_t length) {
    // An empty file cannot be saved; zero length counts as an error.
    if (!data || length <= 0) {
        logLine("[TWLiveState]SaveFile(), Error data!\n");
        return 0;
    }
    File file = open(lowerCase(name), "wb+");
    if (!file || std::fwrite(data, 1, size_t(length), file.get()) != size_t(length)) {
        logLine("[TWLiveState]SaveFile(), Error creating file %s \n", name.c_str());
        return 0;
    }
    return 1;
}

std::optional<std::string> LoadFile(const std::string& name) {
    // This mode does not create a file, but it needs write permission as well. An existing empty
    // file gives an empty text, not none.
    File file = open(lowerCase(name), "rb+");
    if (!file) {
        logLine("LoadFile(), Error creating file %s \n", name.c_str());
        return std::nullopt;
    }
    std::string content;
    char piece[4096];
    size_t count;
    while ((count = std::fread(piece, 1, sizeof piece, file.get())) > 0)
        content.append(piece, count);
    return content;
}

} // namespace twlive
