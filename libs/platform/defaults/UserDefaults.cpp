/*
 * Holds the defaults in one map guarded by one mutex; each public function locks it for its whole
 * run, so calls from several threads take turns. Reads and changes touch only memory: the file is
 * read when it is named and written when synchronizeUserDefaults is called. Changes made since the
 * last successful synchronize are therefore lost when the process ends.
 */
#include "platform/defaults/UserDefaults.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace platform {
namespace {

// One "key<TAB>value" line per entry.
constexpr char kSeparator = '\t';

struct Defaults {
    std::mutex mutex;
    std::string path;
    std::map<std::string, std::string> values;
};

Defaults& defaults() {
    static Defaults instance;
    return instance;
}

bool isLine(const std::string& text) {
    return text.find_first_of("\r\n") == std::string::npos;
}

} // namespace

void setUserDefaultsFile(const std::string& path) {
    Defaults& state = defaults();
    std::lock_guard<std::mutex> hold(state.mutex);
    state.path = path;
    // Naming a file replaces what was in memory, even when the file cannot be opened and nothing
    // is loaded.
    state.values.clear();
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const std::string::size_type separator = line.find(kSeparator);
        if (separator == std::string::npos || separator == 0) continue; // a damaged line is dropped
        // Only the first tab separates: "name<TAB>a<TAB>b" loads as key "name" with value
        // "a<TAB>b". That is why a tab is refused in a key but allowed in a value.
        state.values[line.substr(0, separator)] = line.substr(separator + 1);
    }
}

std::string userDefaultsString(const std::string& key) {
    Defaults& state = defaults();
    std::lock_guard<std::mutex> hold(state.mutex);
    const auto found = state.values.find(key);
    return found == state.values.end() ? std::string() : found->second;
}

bool setUserDefaultsString(const std::string& key, const std::string& value) {
    if (key.empty() || key.find(kSeparator) != std::string::npos || !isLine(key) || !isLine(value))
        return false;
    Defaults& state = defaults();
    std::lock_guard<std::mutex> hold(state.mutex);
    state.values[key] = value;
    return true;
}

void removeUserDefaultsKey(const std::string& key) {
    Defaults& state = defaults();
    std::lock_guard<std::mutex> hold(state.mutex);
    state.values.erase(key);
}

bool synchronizeUserDefaults() {
    Defaults& state = defaults();
    std::lock_guard<std::mutex> hold(state.mutex);
    // Without a file there is nothing to write, which counts as success.
    if (state.path.empty()) return true;
    const std::string temporary = state.path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        for (const auto& entry : state.values)
            file << entry.first << kSeparator << entry.second << '\n';
        // Flushing first brings out errors of buffered writes, such as a full disk, before the
        // stream is tested. The enclosing block then closes the file ahead of the rename, and a
        // failed write leaves the previous file untouched.
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    return std::rename(temporary.c_str(), state.path.c_str()) == 0;
}

void resetUserDefaults() {
    Defaults& state = defaults();
    std::lock_guard<std::mutex> hold(state.mutex);
    state.path.clear();
    state.values.clear();
}

} // namespace platform
