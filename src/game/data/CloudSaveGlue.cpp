#include "game/data/CloudSaveGlue.h"

#include "core/cipher/CipherKeys.h"
#include "core/constants/ConstantsTable.h"
#include "core/version/VersionStrings.h"
#include "engine/save/SaveArchive.h"
#include "online/cloudsave/SaveGameManager.h"
#include "online/cloudsave/SaveLog.h"
#include "online/nexa/Nexa.h"
#include "twf/fs/Fs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

CloudSaveGlue::CloudSaveGlue() {
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    // Offline too, this loads the device's identity, whose bytes key the save's blocks.
    manager->Initialize(BuildClientId());
    manager->SetIndexKey(CloudIndexKey().bytes);
    // Once for the process, however many games are made.
    static const int shutdownRegistered = std::atexit(&CloudSaveGlue::Shutdown);
    static_cast<void>(shutdownRegistered);
}

void CloudSaveGlue::Shutdown() {
    savemanager::SaveGameManager::DestroyInstance();
}

std::string CloudSaveGlue::SaveName() const {
    return ConstantsTable::GetInstance().Get(ConstantId::SaveFileName).GetString();
}

const char* CloudSaveGlue::BackupName() {
    return savemanager::SaveGameManager::kBackupFile;
}

bool CloudSaveGlue::SaveFileExists(const std::string& fileName) {
    std::string path;
    savemanager::SaveGameManager::GetSavePath(path, fileName);
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool CloudSaveGlue::Save(const SaveArchive& archive, bool upload) {
    if (!MayWrite()) return false;
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    if (manager->BeginSaving(SaveName()) != savemanager::RESULT_OK) return false;
    for (uint32_t i = 0; i < archive.GetStreamCount(); ++i)
        if (manager->WriteBuffer(archive.GetStreamData(i), archive.GetStreamSize(i)) !=
            savemanager::RESULT_OK)
            return false;
    const int32_t ended = manager->EndSaving(kUploadDescription, upload, &CloudSaveGlue::OnUploadDone, this);
    // Busy: the save is in place, only its upload waits for the next save.
    const bool inPlace = ended == savemanager::RESULT_OK || ended == savemanager::RESULT_BUSY;
    if (inPlace) backupReadInPlace_ = false;
    return inPlace;
}

bool CloudSaveGlue::MayWrite() {
    if (IsReadOnly()) return false;
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    while (!unreadableInPlace_.empty()) {
        std::string asideName;
        if (manager->SetAside(unreadableInPlace_.back(), asideName) != savemanager::RESULT_OK) return false;
        unreadableInPlace_.pop_back();
    }
    return true;
}

bool CloudSaveGlue::Load(SaveArchive& archive, bool restore) {
    if (restore && MayWrite()) RestoreNewestCloudSave();
    const std::string saveName = SaveName();
    const bool saveInPlace = SaveFileExists(saveName);
    // Neither a save nor its backup: a new player, with nothing to read and nothing amiss.
    if (!saveInPlace && !SaveFileExists(BackupName())) return false;
    if (saveInPlace) {
        if (ReadFile(saveName, archive)) {
            CheckFormat(archive, saveName);
            return true;
        }
        if (ReadWithOldKey(archive)) return true;
        // A save that does not read is kept under a name of its own before a new game can be saved
        // over it.
        SetAside(saveName);
    }
    return LoadBackupInstead(archive);
}

bool CloudSaveGlue::LoadBackupInstead(SaveArchive& archive) {
    if (!ReadBackup(archive)) {
        // The next save would drop the backup: an unreadable one is kept as well.
        SetAside(BackupName());
        savemanager::Log(savemanager::LOG_MAJOR, "No readable backup either: a new game starts");
        return false;
    }
    // Already read where it stands: said once, and not copied again until a save is in place.
    if (backupReadInPlace_) return true;
    savemanager::Log(savemanager::LOG_MAJOR, "The backup %s is loaded instead", BackupName());
    UseBackup();
    return true;
}

void CloudSaveGlue::SetAside(const std::string& fileName) {
    if (IsReadOnly()) return;
    std::string asideName;
    if (savemanager::SaveGameManager::GetInstance()->SetAside(fileName, asideName) == savemanager::RESULT_OK)
        return;
    // Left in place, the file would become the backup at the next save and be dropped at the one after.
    if (std::find(unreadableInPlace_.begin(), unreadableInPlace_.end(), fileName) == unreadableInPlace_.end())
        unreadableInPlace_.push_back(fileName);
}

bool CloudSaveGlue::ReadBackup(SaveArchive& archive) {
    if (!ReadFile(BackupName(), archive)) return false;
    CheckFormat(archive, BackupName());
    return true;
}

// When the copy fails (a full disk), the save stays missing beside its backup, which the next load
// reads again. A damaged save still in place is not written over.
void CloudSaveGlue::UseBackup() {
    backupReadInPlace_ = !MayWrite() || savemanager::SaveGameManager::GetInstance()->RestoreBackup(
                                            SaveName()) != savemanager::RESULT_OK;
}

void CloudSaveGlue::Wipe() {
    for (const std::string& name : {SaveName(), std::string(BackupName())}) {
        std::string path;
        savemanager::SaveGameManager::GetSavePath(path, name);
        twf::Fs::remove(path.c_str());
    }
    unreadableInPlace_.clear();
    newerFormat_ = 0;
    backupReadInPlace_ = false;
}

// A newer build's records may not read here, and what does read would be written back without those
// that do not: the files are left as they are for that build.
void CloudSaveGlue::CheckFormat(const SaveArchive& archive, const std::string& fileName) {
    const uint32_t format = archive.GetFormatVersion();
    if (format <= SaveArchive::kFormatVersion || format == newerFormat_) return;
    newerFormat_ = format;
    savemanager::Log(savemanager::LOG_MAJOR,
                     "The save file %s is of format %u, newer than this game's %u: it is read, and "
                     "neither it nor its backup is written over",
                     fileName.c_str(), format, SaveArchive::kFormatVersion);
}

// The first save the cloud lists replaces the save file; without one, or when that fails, the local
// save stays as it is.
void CloudSaveGlue::RestoreNewestCloudSave() {
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    int32_t count = 0;
    savemanager::CloudSaveList saves;
    if (manager->GetCloudSaves(count, saves, false, nullptr, nullptr) != savemanager::RESULT_OK ||
        saves.empty())
        return;
    manager->RestoreCloudSave(SaveName(), *saves.front(), false, nullptr, nullptr);
}

// Saves from before the device had an identity of its own were keyed by a fixed key: such a save is
// read once with it and written again under the identity.
bool CloudSaveGlue::ReadWithOldKey(SaveArchive& archive) {
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    nexa::Nexa* client = nexa::Nexa::GetInstance();
    const nexa::TWUID own = client->GetDeviceTWUID();
    manager->SetUserKey(SaveOwnerKey().bytes);
    const bool read = ReadFile(SaveName(), archive);
    client->SetDeviceTWUID(own);
    if (!read) return false;
    CheckFormat(archive, SaveName());
    if (IsReadOnly()) return true;
    savemanager::Log(savemanager::LOG_MAJOR, "The save is written again under the device's identity");
    Save(archive, false);
    return true;
}

bool CloudSaveGlue::ReadFile(const std::string& fileName, SaveArchive& archive) {
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    if (manager->BeginLoading(fileName) != savemanager::RESULT_OK) return false;
    std::vector<uint8_t> buffer;
    for (uint32_t i = 0; i < archive.GetStreamCount(); ++i) {
        if (manager->ReadBuffer(buffer) != savemanager::RESULT_OK) {
            manager->EndLoading();
            return false;
        }
        archive.SetStreamData(i, buffer.data(), uint32_t(buffer.size()));
    }
    return manager->EndLoading() == savemanager::RESULT_OK;
}
