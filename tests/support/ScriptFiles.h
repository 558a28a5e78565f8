#pragma once

#include "core/cipher/EncipheredText.h"
#include "game/scripting/ScriptFileCache.h"
#include "game/scripting/ScriptFileSource.h"
#include "lumora/io/MemoryReadFile.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// Script files held in memory, read as the game's script files while they live. Sources are
// enciphered with the script key as the sample-data tool does; they are deciphered into a cache of
// their own.
class ScriptFiles : public ScriptFileSource {
public:
    ScriptFiles() { SetScriptFileSource(this); }
    ~ScriptFiles() { SetScriptFileSource(nullptr); }
    ScriptFiles(const ScriptFiles&) = delete;
    ScriptFiles& operator=(const ScriptFiles&) = delete;

    void Put(const std::string& name, const std::string& source) {
        PutBytes(name, EncipherText(source, ScriptKey()));
    }
    void PutBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::lock_guard<std::mutex> hold(mutex_);
        files_[name] = bytes;
    }

    lumora::io::ReadFilePtr Open(const char* name) override {
        std::lock_guard<std::mutex> hold(mutex_);
        const auto found = files_.find(name);
        if (found == files_.end()) return nullptr;
        const std::vector<uint8_t>& bytes = found->second;
        char* copy = new char[bytes.size() + 1];
        std::copy(bytes.begin(), bytes.end(), copy);
        return new lumora::io::CMemoryReadFile(copy, int32_t(bytes.size()), name, true);
    }
    bool Exists(const char* name) override {
        std::lock_guard<std::mutex> hold(mutex_);
        return files_.count(name) != 0;
    }
    // The name reads as one that a symbolic link in a data folder leads to.
    void MarkLinked(const std::string& name) {
        std::lock_guard<std::mutex> hold(mutex_);
        linked_.insert(name);
    }
    bool ReachedThroughLink(const char* name) override {
        std::lock_guard<std::mutex> hold(mutex_);
        return linked_.count(name) != 0;
    }
    ScriptFileCache& GetCache() override { return cache_; }

private:
    std::mutex mutex_;
    std::map<std::string, std::vector<uint8_t>> files_;
    std::set<std::string> linked_;
    ScriptFileCache cache_;
};

} // namespace testsupport
