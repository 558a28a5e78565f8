#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PackManager;

// Unpacks the downloaded packs waiting in the caches folder into it, at most a batch of entries per
// call, records each installed pack's SHA-256 under its name in the main settings store and deletes
// the pack. A damaged or hostile pack is logged and deleted without a record, so that it is fetched
// again; one whose entries cannot be written (a full disk) is logged and kept without a record for the
// next start.
class PackInstaller {
public:
    // Hears the percentage of the run's entries unpacked so far.
    using ProgressSink = std::function<void(int32_t percent)>;
    static constexpr uint32_t kEntriesPerCall = 40;
    static constexpr char kInstallFolder[] = "../Library/Caches/";

    PackInstaller(PackManager& packs, ProgressSink progress);

    // The next run installs this pack only.
    void SetPackName(const std::string& name) { packName_ = name; }
    // One step of the run; 1 when the run has just finished, else 0. Called until it answers 1.
    int32_t Update();
    // True when the last run found entries to install.
    bool HasInstalledEntries() const { return totalEntries_ != 0; }

private:
    enum State : int32_t { BUILD_LIST = 0, COUNT = 1, UNPACK = 2, NEXT_PACK = 3, FINISH = 4 };

    void BuildList();
    void CountEntries();
    void NextPack();
    void Unpack();
    // Deletes the finished pack; one that stays is passed over so that it is not installed again.
    void RemovePack(const std::string& path);
    void ReportProgress() const;

    PackManager& packs_;
    ProgressSink progress_;
    std::vector<std::string> packNames_;
    State state_ = BUILD_LIST;
    uint32_t currentPack_ = 0;
    uint32_t currentEntry_ = 0;
    uint32_t totalEntries_ = 0;
    uint32_t entriesDone_ = 0;
    std::string packName_;
};
