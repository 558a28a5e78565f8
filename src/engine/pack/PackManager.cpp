/*
 * Keeps the pack lists, works out each pack's state and tracks the one language that waits for its
 * pack. The lists come from data.bin; a language request adds to the startup list, and a cancel or
 * the finished install takes the pack out again. A pack's state is put together from the settings
 * store, the caches folder and the download thread's current name. The mutex is not recursive, so
 * a method that holds it must not call another one that locks it. Save and CompareWithFriend use
 * the same filtered list and the same archive layout.
 */
#include "engine/pack/PackManager.h"

#include "core/files/DlcSwitch.h"
#include "core/settings/SettingsStore.h"
#include "engine/gameLoader/PackDownloadThread.h"
#include "engine/pack/DataBinLoader.h"
#include "engine/pack/PackEvent.h"
#include "engine/pack/PackFiles.h"
#include "engine/save/SaveArchive.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <filesystem>

namespace {

// Both ends are included. kNoLanguage (10) lies outside the range, so a request for it returns
// true and is not stored as waiting.
constexpr int32_t kFirstPackLanguage = 6;
constexpr int32_t kLastPackLanguage = 9;
constexpr char kDataBin[] = "data.bin";
constexpr char kSeparator[] = "\n\n\n\n\n\n\n\n========================================";

bool contains(const PackManager::PackList& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void printList(const char* label, const PackManager::PackList& list) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s (%i):\n", label, int(list.size()));
    for (const std::string& name : list)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "\t[%s]\n", name.c_str());
}

} // namespace

bool PackManager::LoadFromDataBin() {
    // The file is read into locals before the lock is taken, so other threads are not held up by
    // the reading and see the old lists or the new ones, not a mix. The members are replaced even
    // when the read reports failure.
    PackList background, startup;
    std::string language;
    const bool read = DataBinLoader::ReadPackList(kDataBin, background, startup, language);
    std::lock_guard<std::mutex> hold(mutex_);
    backgroundPacks_ = std::move(background);
    startupPacks_ = std::move(startup);
    languagePack_ = std::move(language);
    return read;
}

// Returns a copy made under the lock, so the caller can walk it while another thread changes the
// list.
PackManager::PackList PackManager::GetStartupPacks() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return startupPacks_;
}

PackManager::PackList PackManager::GetBackgroundPacks() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return backgroundPacks_;
}

void PackManager::AddBackgroundPackFirst(const std::string& name) {
    std::lock_guard<std::mutex> hold(mutex_);
    // The latest addition leads: adding "a" and then "b" gives b, a and then the older packs.
    backgroundPacks_.insert(backgroundPacks_.begin(), name);
}

std::string PackManager::GetLanguagePackName() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return languagePack_;
}

int32_t PackManager::GetPendingLanguage() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return pendingLanguage_;
}

bool PackManager::RequestLanguagePack(int32_t language) {
    // Fetched before the lock below because the getter locks the same mutex.
    const std::string pack = GetLanguagePackName();
    // True also for a language that needs no pack and while downloads are off, since there is
    // nothing to wait for then.
    if (language < kFirstPackLanguage || language > kLastPackLanguage || !IsDlcEnabled() || IsInstalled(pack))
        return true;
    std::lock_guard<std::mutex> hold(mutex_);
    // A pack that is already listed leaves pendingLanguage_ alone: when 7 is asked for and then 8,
    // language 7 stays the waiting one.
    if (contains(startupPacks_, pack)) return false;
    startupPacks_.push_back(pack);
    pendingLanguage_ = language;
    return false;
}

void PackManager::CancelLanguagePack() {
    std::lock_guard<std::mutex> hold(mutex_);
    // The pack is taken out whether a request or data.bin put it there; when it is not listed,
    // only the waiting language is reset.
    auto it = std::find(startupPacks_.begin(), startupPacks_.end(), languagePack_);
    if (it != startupPacks_.end()) startupPacks_.erase(it);
    pendingLanguage_ = kNoLanguage;
}

void PackManager::OnPackInstalled(const std::string& name) {
    int32_t language = kNoLanguage;
    {
        // The inner block ends the lock before Post is called. Clearing pendingLanguage_ under the
        // same lock as the test makes sure one request is announced once, even if the pack is
        // reported again.
        std::lock_guard<std::mutex> hold(mutex_);
        if (name != languagePack_ || pendingLanguage_ == kNoLanguage) return;
        language = pendingLanguage_;
        pendingLanguage_ = kNoLanguage;
        auto it = std::find(startupPacks_.begin(), startupPacks_.end(), languagePack_);
        if (it != startupPacks_.end()) startupPacks_.erase(it);
    }
    PackEvent::Post(PackEvent::LANGUAGE_INSTALLED, name, uint32_t(language));
}

void PackManager::PostDownloadFailed(const std::string& name) {
    PackEvent::Post(PackEvent::DOWNLOAD_FAILED, name, PackEvent::kNoLanguage);
}

void PackManager::PostDownloaded(const std::string& name) {
    PackEvent::Post(PackEvent::DOWNLOADED, name, PackEvent::kNoLanguage);
}

bool PackManager::IsInstalled(const std::string& name) {
    // The presence of the key decides; the stored hash is not compared with anything here.
    return SettingsStore::GetInstance().Has(name);
}

PackManager::PackState PackManager::GetFileState(const std::string& name) {
    // An empty name stands for content that needs no pack, so it counts as available, as
    // everything does while downloads are off.
    if (!IsDlcEnabled() || name.empty() || IsInstalled(name)) return AVAILABLE;
    std::error_code error;
    // The error_code form does not throw: a path that cannot be examined, like a folder of that
    // name, counts as MISSING.
    return std::filesystem::is_regular_file(GetPackFilePath(name), error) ? DOWNLOADED : MISSING;
}

bool PackManager::IsListed(const std::string& name) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return name == languagePack_ || contains(startupPacks_, name) || contains(backgroundPacks_, name);
}

PackManager::PackState PackManager::GetPackState(const std::string& name) const {
    // Read before the file is looked for, so that a download ending in between can still be seen
    // as DOWNLOADED by the later file test.
    const std::string current = downloadThread_ ? downloadThread_->GetCurrentPackName() : std::string();
    if (!IsDlcEnabled() || name.empty() || IsInstalled(name)) return AVAILABLE;
    if (!IsListed(name)) return MISSING; // no file is looked for under a name that is not ours
    const PackState state = GetFileState(name);
    if (state != MISSING) return state;
    return current == name ? DOWNLOADING : MISSING;
}

// With startup packs a and b, background pack c, language pack b and only a installed, the list is
// {a} while downloads are on and {a, c} while they are off. The getters lock one at a time, so
// this must be called without the mutex held.
PackManager::PackList PackManager::SaveList() const {
    PackList list;
    const bool downloads = IsDlcEnabled();
    const std::string language = GetLanguagePackName();
    for (const PackList& source : {GetStartupPacks(), GetBackgroundPacks()})
        for (const std::string& name : source)
            if (name != language && (!downloads || IsInstalled(name))) list.push_back(name);
    return list;
}

void PackManager::Save(SaveArchive& archive) const {
    const PackList list = SaveList();
    // The count goes first, then the names; ReadPackList relies on this order.
    archive.WriteSize(uint32_t(list.size()));
    for (const std::string& name : list)
        archive.WriteString(name);
}

void PackManager::Load(SaveArchive& archive) {
    // The names are dropped; the call is made to move the archive past them.
    ReadPackList(archive);
}

PackManager::PackList PackManager::ReadPackList(SaveArchive& archive) {
    PackList list;
    uint32_t count = 0;
    archive.ReadSize(count);
    // A damaged count ends at the end of the stream, which marks the archive as failed.
    for (uint32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        std::string name;
        archive.ReadString(name);
        // Leaves out a name cut off by a read error as well as empty ones, so the result can be
        // shorter than the count.
        if (!name.empty() && !archive.HasReadError()) list.push_back(name);
    }
    return list;
}

// The comparison goes one way: packs that only this player has do not matter, and an empty friend
// list gives true. A pack that is merely downloaded or still downloading counts as missing.
bool PackManager::CompareWithFriend(SaveArchive& archive) {
    const PackList own = SaveList();
    const PackList theirs = ReadPackList(archive);
    bool same = true;
    for (const std::string& name : theirs) {
        if (GetPackState(name) == AVAILABLE) continue;
        // Locked only after GetPackState has returned, because that call takes the same mutex
        // through IsListed.
        std::lock_guard<std::mutex> hold(mutex_);
        missingFriendPack_ = name;
        same = false;
        break;
    }
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s\n", kSeparator);
    printList("player_packs", own);
    printList("friend_packs", theirs);
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "same: %i\n", same ? 1 : 0);
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s\n", kSeparator);
    return same;
}

std::string PackManager::GetMissingFriendPack() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return missingFriendPack_;
}

bool PackManager::HasMissingFriendPack() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return !missingFriendPack_.empty();
}
