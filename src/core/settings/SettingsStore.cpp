/*
 * Keeps the settings in a map in memory and mirrors them in one enciphered file per store. The
 * constructor loads the file; Set and Remove change the map and then rewrite the whole file, all
 * under one lock. Text passes through FormatSettingsText and EncipherText on the way out, and
 * through DecipherText and ParseSettingsText on the way in, with the same key. A store whose file
 * has no name still works in memory.
 */
#include "core/settings/SettingsStore.h"

#include "core/cipher/EncipheredText.h"
#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsText.h"
#include "core/strings/PathStrings.h"

#include "twf/fs/FileStream.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// The stores' files: the main store's and the timestamps'.
constexpr ConstantId kStoreFiles[] = {ConstantId::SettingsFileName, ConstantId::TimestampsFileName};
// A save writes the store's file under its name with this ending first.
constexpr char kTemporaryEnding[] = ".tmp";

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    twf::FileStream file;
    if (!file.open(path.c_str(), twf::FILE_MODE_WRITE | twf::FILE_MODE_TRUNCATE | twf::FILE_MODE_CREATE))
        return false;
    // An empty buffer counts as written without a call to write; a short write counts as a
    // failure, so Save does not put a partial file in place.
    const int32_t length = int32_t(bytes.size());
    const bool written = length == 0 || file.write(bytes.data(), length) == length;
    file.close();
    return written;
}

} // namespace

SettingsStore::SettingsStore(ConstantId fileId) : fileId_(fileId) {
    // During construction the virtual call reaches this class's Load, even when a derived store is
    // being made.
    Load();
}

SettingsStore& SettingsStore::GetInstance() {
    static SettingsStore store(ConstantId::SettingsFileName);
    return store;
}

bool SettingsStore::IsStoreFile(const std::string& name) {
    for (const ConstantId file : kStoreFiles) {
        const std::string stored = ConstantsTable::GetInstance().Get(file).GetString();
        // Without the empty check, a nameless constant would claim the empty name and a bare
        // ".tmp".
        if (!stored.empty() && (name == stored || name == stored + kTemporaryEnding)) return true;
    }
    return false;
}

std::string SettingsStore::GetPath() const {
    const twf::Fs* fs = twf::Fs::get();
    const std::string documents = fs ? fs->getDocumentsPath() : "";
    const std::string name = ConstantsTable::GetInstance().Get(fileId_).GetString();
    // Tested before joining, since an empty name would otherwise yield the path of the folder
    // itself.
    if (name.empty()) return std::string();
    // Lexically, so the path works before the documents folder exists.
    return std::filesystem::path(documents + strings::kCachesDir + name).lexically_normal().string();
}

bool SettingsStore::Has(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    return entries_.count(key) != 0;
}

std::string SettingsStore::Get(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    const auto found = entries_.find(key);
    return found == entries_.end() ? std::string() : found->second;
}

void SettingsStore::Set(const std::string& key, const std::string& value) {
    // Save locks the same mutex again on this thread, which is why the mutex is recursive.
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    entries_[key] = value;
    Save();
}

void SettingsStore::Remove(const std::string& key) {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    entries_.erase(key);
    Save();
}

std::string SettingsStore::GetUsablePath() const {
    const std::string path = GetPath();
    if (path.empty())
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "The settings file of constant %d has no name: it is neither read nor written\n",
                  static_cast<int>(fileId_));
    return path;
}

void SettingsStore::Reset() {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    const std::string path = GetUsablePath();
    if (!path.empty()) twf::Fs::remove(path.c_str());
    // Nothing is saved here, so the file stays absent until the next Set or Remove.
    entries_.clear();
}

void SettingsStore::Load() {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    const std::string path = GetUsablePath();
    if (path.empty()) return;
    twf::FileStream file;
    if (!file.open(path.c_str(), twf::FILE_MODE_READ)) return;
    std::vector<uint8_t> bytes(size_t(file.getSize()));
    const int32_t length = int32_t(bytes.size());
    const bool read = length == 0 || file.read(bytes.data(), length) == length;
    file.close();
    // Entries from the file replace those with equal keys; keys found only in memory stay.
    if (read) ParseSettingsText(DecipherText(bytes.data(), bytes.size(), SettingsKey()), entries_);
}

void SettingsStore::Save() {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    const std::string path = GetUsablePath();
    if (path.empty()) return;
    // Beside the final file, so the rename stays within one folder and needs no copying.
    const std::string temporary = path + kTemporaryEnding;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // The rename comes after a complete, closed write; until then the old file is untouched.
    if (writeFile(temporary, EncipherText(FormatSettingsText(entries_), SettingsKey())) &&
        std::rename(temporary.c_str(), path.c_str()) == 0)
        return;
    twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Could not write the settings file %s\n",
              path.c_str());
    twf::Fs::remove(temporary.c_str());
}
