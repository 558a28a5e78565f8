#pragma once

#include "online/cloudsave/CloudSave.h"

#include <string>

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
    // With upload the manager also sends the save to the cloud.
    bool Save(const SaveArchive& archive, bool upload);
    // Optionally restores the newest cloud copy first, then fills the streams from the save file,
    // each stream's cursor at its end. A save file that is damaged or holds another number of
    // buffers is set aside under a name of its own and the backup is read and put in its place;
    // false when neither reads or there is no save.
    bool Load(SaveArchive& archive, bool restore);
    // Keeps a file of the documents directory (the save or its backup) that reads but whose records
    // cannot be used under a name of its own, so that no save writes over it.
    void SetAside(const std::string& fileName);
    // Fills the streams from the backup of the save file; false when it does not read.
    bool ReadBackup(SaveArchive& archive);
    // Puts a copy of the backup where the save file was.
    void UseBackup();

    // The save file's name (constants string #23), its backup's and the save file's path.
    std::string SaveName() const;
    static const char* BackupName();
    void GetSaveFilePath(std::string& path) const;

    static void OnUploadDone(int32_t, savemanager::CloudSaveList*, int32_t, void*) {}

private:
    static void Shutdown();
    void RestoreNewestCloudSave();
    // True when the whole file reads into the streams.
    bool ReadWithOldKey(SaveArchive& archive);
    bool ReadFile(const std::string& fileName, SaveArchive& archive);
    // Whether the documents hold the save file of that name.
    static bool SaveFileExists(const std::string& fileName);
};
