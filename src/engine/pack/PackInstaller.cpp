/*
 * Installs pack files as a state machine that its caller drives through Update, so that the work
 * is spread over many calls. A run lists the pack names, counts their entries for the percentage,
 * then alternates between NEXT_PACK and UNPACK until the list is used up. Between calls only the
 * members remember the position; the pack file itself is opened anew for each batch. SettingsStore
 * receives the record of an installed pack and PackManager is told about it.
 */
#include "engine/pack/PackInstaller.h"

#include "core/settings/SettingsStore.h"
#include "engine/pack/PackFile.h"
#include "engine/pack/PackFiles.h"
#include "engine/pack/PackManager.h"
#include "engine/ui/LoadingScreen.h"
#include "twf/fs/Fs.h"
#include "twf/log/Log.h"

namespace {

constexpr uint32_t kPercent = 100;

bool packExists(const std::string& path) {
    const twf::Fs* fs = twf::Fs::get();
    return fs && fs->exists(path.c_str(), 0);
}

} // namespace

PackInstaller::PackInstaller(PackManager& packs, ProgressSink progress)
    : packs_(packs), progress_(std::move(progress)) {}

// The 1 comes from FINISH, which also rewinds to BUILD_LIST, so a further call would start a new
// run. The entry totals survive until then, which lets HasInstalledEntries answer after the run.
int32_t PackInstaller::Update() {
    switch (state_) {
    case BUILD_LIST:
        BuildList();
        return 0;
    case COUNT:
        CountEntries();
        return 0;
    case NEXT_PACK:
        NextPack();
        return 0;
    case UNPACK:
        Unpack();
        return 0;
    case FINISH:
        state_ = BUILD_LIST;
        // The single-pack choice holds for one run; the run after it takes the full lists again
        // unless a new name is set.
        packName_.clear();
        return 1;
    }
    return 0;
}

void PackInstaller::BuildList() {
    packNames_.clear();
    if (!packName_.empty()) {
        packNames_.push_back(packName_);
    } else {
        // The run works on its own copy: OnPackInstalled may erase a startup pack during the run,
        // and currentPack_ must keep pointing at the same name.
        packNames_ = packs_.GetStartupPacks();
        const PackManager::PackList background = packs_.GetBackgroundPacks();
        packNames_.insert(packNames_.end(), background.begin(), background.end());
    }
    totalEntries_ = 0;
    entriesDone_ = 0;
    currentPack_ = 0;
    state_ = COUNT;
}

void PackInstaller::CountEntries() {
    const PackReader reader;
    for (const std::string& name : packNames_) {
        const std::string path = GetPackFilePath(name);
        if (!packExists(path)) continue;
        PackFile pack;
        // A pack that cannot be opened adds nothing to the total but stays in the list; Unpack
        // deals with it later.
        if (reader.Open(path, pack)) totalEntries_ += pack.GetEntryCount();
        ShowLoadingScreenDlcPanel();
        SetLoadingScreenDlcProgress(0);
        SetLoadingScreenDlcName("");
    }
    state_ = NEXT_PACK;
}

void PackInstaller::NextPack() {
    if (currentPack_ >= packNames_.size()) {
        state_ = FINISH;
    } else if (packExists(GetPackFilePath(packNames_[currentPack_]))) {
        ReportProgress();
        currentEntry_ = 0;
        state_ = UNPACK;
    } else {
        // The state stays NEXT_PACK, so each call passes over one absent pack. This is also how an
        // installed pack is left behind: its file is gone, so the next call moves on.
        ++currentPack_;
    }
}

void PackInstaller::Unpack() {
    const std::string& name = packNames_[currentPack_];
    const std::string path = GetPackFilePath(name);
    const PackReader reader;
    PackFile pack;
    // The whole pack is looked over before its first entry is written.
    PackReader::Outcome outcome =
        reader.Open(path, pack) && (currentEntry_ > 0 || reader.CheckEntries(pack, kInstallFolder))
            ? PackReader::ENTRY_DONE
            : PackReader::ENTRY_REFUSED;
    // False for a pack without entries and on the call after the last batch; both go straight to
    // the switch with ENTRY_DONE. A pack of 100 entries takes batches of 40, 40 and 20, and a
    // fourth call records it.
    if (outcome == PackReader::ENTRY_DONE && currentEntry_ < pack.GetEntryCount()) {
        for (uint32_t batch = 0; batch < kEntriesPerCall && currentEntry_ < pack.GetEntryCount(); ++batch) {
            outcome = reader.ExtractEntry(pack, currentEntry_, kInstallFolder);
            if (outcome != PackReader::ENTRY_DONE) break;
            ++currentEntry_;
            ++entriesDone_;
        }
        if (outcome == PackReader::ENTRY_DONE) {
            ReportProgress();
            return;
        }
    }
    switch (outcome) {
    case PackReader::ENTRY_REFUSED:
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Pack %s not installed: it will be fetched again\n", name.c_str());
        RemovePack(path);
        break;
    case PackReader::ENTRY_NOT_WRITTEN:
        // The pack is sound: it waits for the next start, which may find the room it needs.
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Pack %s not installed: its entries cannot be written, it stays for the next start\n",
                  name.c_str());
        ++currentPack_;
        break;
    default:
        // The hash needs the file, so it is taken before RemovePack. The record is also set before
        // OnPackInstalled announces a language, so IsInstalled already holds by then.
        SettingsStore::GetInstance().Set(name, FileSha256(path));
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "Pack %s installed: %u entries\n",
                  name.c_str(), pack.GetEntryCount());
        RemovePack(path);
        packs_.OnPackInstalled(name);
        break;
    }
    state_ = NEXT_PACK;
    ReportProgress();
}

void PackInstaller::RemovePack(const std::string& path) {
    twf::Fs::remove(path.c_str());
    // Success is judged by whether the file is still there. Only a file that stays moves
    // currentPack_ on here; otherwise NextPack would find it and unpack it again.
    if (!packExists(path)) return;
    twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Pack %s cannot be deleted\n", path.c_str());
    ++currentPack_;
}

void PackInstaller::ReportProgress() const {
    // The product is formed in 64 bits because it would overflow 32 bits above 42,949,672 entries.
    // 50 of 200 entries give 25, and a run without entries gives 0 instead of a division by zero.
    const uint32_t percent = totalEntries_ ? uint32_t(uint64_t(entriesDone_) * kPercent / totalEntries_) : 0;
    if (progress_) progress_(int32_t(percent));
}
