#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class PackDownloadThread;
class SaveArchive;

// Which content packs exist (from data.bin), which must be present before play (startup) and which
// are fetched in the background, which pack carries the languages 6 to 9, and whether a pack is
// available here. The lists are guarded: the download thread copies them while the main thread
// changes them.
class PackManager {
public:
    using PackList = std::vector<std::string>;
    enum PackState : uint32_t { MISSING = 0, DOWNLOADING = 1, DOWNLOADED = 2, AVAILABLE = 3 };
    static constexpr int32_t kNoLanguage = 10;

    // Reads the pack records of "data.bin"; false when the file is missing or damaged (the records
    // before the damage are kept).
    bool LoadFromDataBin();

    PackList GetStartupPacks() const;
    PackList GetBackgroundPacks() const;
    // The device configuration's packs go first.
    void AddBackgroundPackFirst(const std::string& name);
    std::string GetLanguagePackName() const;
    int32_t GetPendingLanguage() const;

    // True when the language can be used now; otherwise the language pack joins the startup packs
    // (once) and the first language that asked for it waits for it.
    bool RequestLanguagePack(int32_t language);
    void CancelLanguagePack();
    // After each installed pack: the waiting language is announced when its pack came.
    void OnPackInstalled(const std::string& name);
    static void PostDownloadFailed(const std::string& name);
    static void PostDownloaded(const std::string& name);

    // The pack whose download thread tells which pack it is fetching; null for none.
    void SetDownloadThread(const PackDownloadThread* thread) { downloadThread_ = thread; }
    // 3 available, 2 file present but not installed, 1 being downloaded, 0 missing. A name that no
    // list of data.bin holds is missing, whatever files exist.
    PackState GetPackState(const std::string& name) const;
    bool IsPackAvailable(const std::string& name) const { return GetPackState(name) == AVAILABLE; }
    // The same without asking the download thread (so it can be asked from there): 3, 2 or 0.
    static PackState GetFileState(const std::string& name);
    // An installed pack's name is a key of the main settings store, its SHA-256 the value.
    static bool IsInstalled(const std::string& name);

    // The save game's list (stream 1): the startup then the background packs, without the language
    // pack and, while downloads are on, without the packs not installed. Loading reads past it.
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);
    // The non-empty names of another player's list.
    static PackList ReadPackList(SaveArchive& archive);
    // True when every pack of the friend's list is available here; the first one that is not is
    // kept as the missing friend pack. A report goes to the console.
    bool CompareWithFriend(SaveArchive& archive);
    std::string GetMissingFriendPack() const;
    bool HasMissingFriendPack() const;

private:
    PackList SaveList() const;
    bool IsListed(const std::string& name) const;

    mutable std::mutex mutex_;
    PackList startupPacks_;
    PackList backgroundPacks_;
    std::string languagePack_;
    std::string missingFriendPack_;
    int32_t pendingLanguage_ = kNoLanguage;
    const PackDownloadThread* downloadThread_ = nullptr;
};
