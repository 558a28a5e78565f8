#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

class SaveArchive;

// The player's and the friends' content-pack lists and the packs' states.
class PackManager {
public:
    enum PackState : uint32_t { NOT_DOWNLOADED = 0, UNAVAILABLE = 1, DOWNLOADING = 2, INSTALLED = 3 };
    using PackList = std::deque<std::string>;

    // The pack list of data.bin; without data.bin the list keeps what the configuration added.
    void InitPackList() {}
    PackState GetPackState(const std::string& name) const;
    void SetPackState(const std::string& name, PackState state) { states_[name] = state; }

    // Languages 6 to 9 need the language pack once downloads are on: without it the pack is queued
    // (once), the language remembered and the answer is no.
    bool IsLanguageAvailable(int32_t language);
    int32_t GetRequestedLanguage() const { return requestedLanguage_; }
    const std::string& GetLanguagePackName() const;

    // The save game's pack list: the player's packs without the language pack and, while downloads
    // are on, without the packs not installed. Loading reads past it (the list comes from data.bin);
    // ReadPackList keeps a friend's non-empty names as the friends' list.
    void Save(SaveArchive& archive) const;
    void Load(SaveArchive& archive);
    void ReadPackList(SaveArchive& archive);

    PackList& GetPlayerPacks() { return playerPacks_; }
    PackList& GetFriendPacks() { return friendPacks_; }
    const PackList& GetDownloadQueue() const { return downloadQueue_; }

private:
    PackList playerPacks_;
    PackList friendPacks_;
    PackList downloadQueue_;
    std::map<std::string, PackState> states_;
    int32_t requestedLanguage_ = 10; // none
};
