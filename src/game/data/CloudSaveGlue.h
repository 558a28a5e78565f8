#pragma once

#include "online/cloudsave/CloudSave.h"

#include <cstdint>
#include <string>
#include <vector>

class SaveArchive;

// The player's save game in the save-game manager's file: the archive's seven streams as its seven
// buffers, in stream order. The file is named by constants string #23, in the documents directory.
class CloudSaveGlue {
public:
    static constexpr const char* kUploadDescription = "debug";

    // Initialises the save-game manager with the client identifier unless an earlier glue did; the
    // manager is destroyed at process exit. The Game makes its own at its first save or load.
    CloudSaveGlue();

    // Writes the streams through the manager's temporary file; true when the new save is in place.
    // With upload the manager also sends the save to the cloud. Nothing is written once a save of a
    // newer format was read, nor while an unreadable file that could not be set aside is in place.
    bool Save(const SaveArchive& archive, bool upload);
    // Optionally restores the newest cloud copy first (unless no save may be written), then fills
    // the streams from the save file, each stream's cursor at its end. A save file that is damaged or
    // holds another number of buffers is set aside under a name of its own; then, as when the save is
    // missing beside its backup (set aside by an earlier start that could not copy the backup), the
    // backup is read and put in its place, or read where it stands when it cannot be copied. False
    // when neither reads or there is neither.
    bool Load(SaveArchive& archive, bool restore);
    // Keeps a file of the documents directory (the save or its backup) that reads but whose records
    // cannot be used under a name of its own, so that no save writes over it. When it cannot be moved,
    // no save is written until it is.
    void SetAside(const std::string& fileName);
    // Fills the streams from the backup of the save file; false when it does not read.
    bool ReadBackup(SaveArchive& archive);
    // Puts a copy of the backup where the save file was; the backup is read where it stands while that
    // fails.
    void UseBackup();
    // The player's wipe: the save file and its backup deleted, and saving allowed again.
    void Wipe();
    // The save file's name (constants string #23) and its backup's.
    std::string SaveName() const;
    static const char* BackupName();

    static void OnUploadDone(int32_t, savemanager::CloudSaveList*, int32_t, void*) {}

private:
    static void Shutdown();
    void RestoreNewestCloudSave();
    // True when the whole file reads into the streams.
    bool ReadWithOldKey(SaveArchive& archive);
    bool ReadFile(const std::string& fileName, SaveArchive& archive);
    // The backup in place of a save that is missing or set aside; false when it does not read.
    bool LoadBackupInstead(SaveArchive& archive);
    // Notes, with a line, a file just read into the archive whose format is newer than this build's.
    void CheckFormat(const SaveArchive& archive, const std::string& fileName);
    // True once a save of a newer format than this build's was read: from then on no file is changed,
    // so that the build that wrote it finds its records again.
    bool IsReadOnly() const { return newerFormat_ != 0; }
    // True when a save may be written: no newer format was read and every unreadable file is aside.
    bool MayWrite();
    // Whether the documents hold the save file of that name.
    static bool SaveFileExists(const std::string& fileName);

    std::vector<std::string> unreadableInPlace_;
    uint32_t newerFormat_ = 0;       // the format of the newer save read; 0 while none was
    bool backupReadInPlace_ = false; // since it could not be copied into the save's place
};
