#pragma once

#include "core/constants/ConstantId.h"

#include <map>
#include <mutex>
#include <string>

// Small persistent settings: text keys with text values, one store per enciphered file in the
// caches folder. The file is loaded when the store is made and rewritten after every change. Each
// operation holds the store's lock: the pack download thread reads the installed packs' keys.
class SettingsStore {
public:
    // `fileId` names the string constant that holds the file's name.
    explicit SettingsStore(ConstantId fileId);
    virtual ~SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The main store (file SettingsFileName), loaded on first use.
    static SettingsStore& GetInstance();
    // Whether the name, relative to the caches folder, is one of the stores' files or the temporary
    // file a store's save writes first: nothing else may write them.
    static bool IsStoreFile(const std::string& name);

    bool Has(const std::string& key) const;
    // Empty when the key is absent.
    std::string Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
    void Remove(const std::string& key);

    // Deletes the file and empties the store.
    virtual void Reset();
    // Adds the file's entries to the store; a missing or undecipherable file adds none.
    virtual void Load();
    // Rewrites the whole file through a temporary file, so a failed write keeps the old one.
    virtual void Save();

    // The caches folder beside the documents folder ("../Library/Caches/" from it), then the file's
    // name (the string constant `fileId`); empty when that name is empty.
    std::string GetPath() const;

private:
    // The path, or empty after a line on the error output.
    std::string GetUsablePath() const;

    ConstantId fileId_;
    mutable std::recursive_mutex mutex_;
    std::map<std::string, std::string> entries_;
};
