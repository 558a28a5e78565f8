/*
 * Keeps the items in a map shared by the whole process and, once a path is set, writes the map to
 * a text file of one line per item. Each public function takes the lock first; readItems and
 * writeItems take none and rely on it being held. A failed write leaves the change in memory and
 * the earlier file in place.
 */
#include "platform/keychain/Keychain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace platform {
namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr char kFieldSeparator = '\t';
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr int kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0xF;

// The lock guards path and items together. It is not recursive, so code that runs under it must
// not call the public functions.
struct Keychain {
    std::mutex lock;
    std::string path; // empty: the process only
    std::map<std::string, KeychainItem> items;
};

Keychain& keychain() {
    static Keychain stored;
    return stored;
}

// Each field in hexadecimal, so that no byte of a secret can break a line.
std::string hexOf(const std::string& bytes) {
    std::string text;
    // unsigned char keeps bytes above 0x7F from becoming negative indexes. A newline, 0x0A, comes
    // out as "0a".
    for (unsigned char byte : bytes) {
        text += kHexDigits[byte >> kNibbleBits];
        text += kHexDigits[byte & kNibbleMask];
    }
    return text;
}

// Takes the lower-case digits hexOf writes; anything else, capitals included, gives -1.
int nibble(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

bool bytesOf(const std::string& text, std::string& bytes) {
    // An even length guarantees that text[i + 1] exists. "4f" gives 4 << 4 | 15, which is 79.
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = nibble(text[i]);
        const int low = nibble(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += char(high << kNibbleBits | low);
    }
    return true;
}

// A damaged line is dropped; the others are kept.
void readItems(Keychain& state) {
    std::ifstream file(state.path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string identifier, account, secret;
        KeychainItem item;
        std::string name;
        // The third field runs to the end of the line, so an extra tab lands in it and fails as
        // hexadecimal.
        if (!std::getline(fields, identifier, kFieldSeparator) ||
            !std::getline(fields, account, kFieldSeparator) || !std::getline(fields, secret) ||
            !bytesOf(identifier, name) || !bytesOf(account, item.account) || !bytesOf(secret, item.secret))
            continue;
        state.items[name] = item;
    }
}

// Written under a temporary name that only the user may read, then moved over the file.
void writeItems(const Keychain& state) {
    if (state.path.empty()) return;
    std::string text;
    for (const auto& [identifier, item] : state.items)
        text += hexOf(identifier) + kFieldSeparator + hexOf(item.account) + kFieldSeparator +
                hexOf(item.secret) + '\n';
    const std::string temporary = state.path + ".tmp";
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
    if (file < 0) return;
    // The mode given to open counts only when it creates the file; a temporary file left from
    // before needs fchmod.
    bool written = fchmod(file, kOwnerOnly) == 0;
    for (size_t done = 0; written && done < text.size();) {
        // write may take only part of the text, so the loop goes on from where it stopped.
        const ssize_t count = write(file, text.data() + done, text.size() - done);
        written = count > 0;
        if (written) done += size_t(count);
    }
    // fsync and close stand before && so that they run even after a failure; the data is flushed
    // before the rename puts it in place.
    written = fsync(file) == 0 && written;
    written = close(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), state.path.c_str()) != 0) std::remove(temporary.c_str());
}

} // namespace

void setKeychainFile(const std::string& path) {
    Keychain& state = keychain();
    std::lock_guard<std::mutex> hold(state.lock);
    state.path = path;
    // Items held until now are dropped, not merged with those of the file.
    state.items.clear();
    readItems(state);
    // A file that others could read is the user's own again.
    chmod(path.c_str(), kOwnerOnly);
}

KeychainItem keychainItem(const std::string& identifier) {
    Keychain& state = keychain();
    std::lock_guard<std::mutex> hold(state.lock);
    auto it = state.items.find(identifier);
    return it == state.items.end() ? KeychainItem() : it->second;
}

void storeKeychainItem(const std::string& identifier, const KeychainItem& item) {
    Keychain& state = keychain();
    std::lock_guard<std::mutex> hold(state.lock);
    state.items[identifier] = item;
    writeItems(state);
}

void resetKeychainItem(const std::string& identifier) {
    Keychain& state = keychain();
    std::lock_guard<std::mutex> hold(state.lock);
    // An unknown identifier changes nothing, so the file is not rewritten.
    if (state.items.erase(identifier) != 0) writeItems(state);
}

void resetKeychain() {
    Keychain& state = keychain();
    std::lock_guard<std::mutex> hold(state.lock);
    state.items.clear();
    // Only the path is forgotten; the file on disk stays as it is.
    state.path.clear();
}

} // namespace platform
