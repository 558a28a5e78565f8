#pragma once

#include "online/cloudsave/CloudSave.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace nexa {
class Nexa;
}

namespace twwt {
class Mutex;
class Thread;
} // namespace twwt

namespace savemanager {

// Result codes: 0 success, negative failures.
enum Result : int32_t {
    RESULT_OK = 0,
    RESULT_DECRYPT_FAILED = -6,
    RESULT_UNCOMPRESS_FAILED = -7,
    RESULT_INVALID_INDEX = -9,
    RESULT_ENCRYPT_FAILED = -10,
    RESULT_COMPRESS_FAILED = -11,
    RESULT_BUSY = -12,
    RESULT_WRONG_STATE = -13, // no save or load running, a file that does not open, a failed rename
    RESULT_BLOCK_COUNT_MISMATCH = -14,
    RESULT_CHECKSUM_MISMATCH = -15,
};

struct AsyncRequest;

// Writes and reads the save file of the documents directory: one block per buffer (its sizes, then
// the zlib data and the CRC-32 of the buffer enciphered with the user's key), then the number of
// blocks. A save is written to "tempSaveFile.dat", flushed to the disk, and renamed over the save in
// one step after the previous save was kept as "backupSaveFile.dat", so that the save file is the old
// or the new save whenever the process ends.
//
// The cloud half keeps the save in the platform client's storage, for the device account and, when
// logged in, the community account: each account's index "TOC.XML" (Base64 of the XML text
// enciphered with the index key) lists its saves, each stored under "key<n>" as Base64 of the whole
// save file. Uploads, listings and restores run synchronously or on a thread of their own (one per
// kind) that reports through a callback; a start while the same kind still runs gives -12.
class SaveGameManager {
public:
    static constexpr const char* kTempFile = "tempSaveFile.dat";
    static constexpr const char* kBackupFile = "backupSaveFile.dat";

    static SaveGameManager* GetInstance();
    static void DestroyInstance();

    static constexpr const char* kIndexEntry = "TOC.XML";
    // Where a restore puts the downloaded save before it re-enciphers it.
    static constexpr const char* kRestoreFile = "tempSaveFile";

    // Sets the log threshold to 2; takes the platform client and the device's identity; true. The
    // client is not initialised here: until its own initialisation has ended (elsewhere, off the
    // caller's thread), cloud operations fail and the local save works.
    bool Initialize(const std::string& clientId);
    // The 16 bytes that encipher the user's blocks: the current user's identifier on the platform
    // client.
    void SetUserKey(const uint8_t (&key)[16]);
    // The key of every account's index; the same for every build that shares the stored indexes.
    void SetIndexKey(const uint8_t (&key)[16]);

    int32_t BeginSaving(const std::string& saveName);
    int32_t WriteBuffer(const void* bytes, uint32_t size);
    // With upload, the finished save is uploaded on the upload thread, which reports to the callback;
    // -12 (the local save in place) while the previous upload still runs.
    int32_t EndSaving(const std::string& description, bool upload, CloudCallback callback, void* userData);

    int32_t BeginLoading(const std::string& saveName);
    // The next buffer; on failure the output is empty and the load stays open for EndLoading.
    int32_t ReadBuffer(std::vector<uint8_t>& buffer);
    // -14 when the load read fewer or more blocks than the file holds.
    int32_t EndLoading();

    // Moves a save file that does not read to a name no save writes ("<save name>.unreadable-<n>", the
    // first free n), so that the new game's saves cannot replace it, and logs the name. OK with an
    // empty `asideName` when there is no file to move.
    int32_t SetAside(const std::string& saveName, std::string& asideName);
    // Puts a copy of the backup where the save file was, so later loads find the save in its place.
    int32_t RestoreBackup(const std::string& saveName);

    // The documents directory, "/" and the file name.
    static void GetSavePath(std::string& path, const std::string& fileName);

    bool IsInitialized() const { return initialized_; }
    // Returns once the operations running on their threads have reported; none may start meanwhile.
    void WaitForCloudOperations();

    // Lists the saves of both accounts' indexes into `list` (the caller owns the records). 0 when an
    // index was read or saves were listed, else the last account's storage result; -6 or -9 for an
    // index that does not decipher or parse. Asynchronously the list goes to the callback instead.
    int32_t GetCloudSaves(int32_t& count, CloudSaveList& list, bool async, CloudCallback callback,
                          void* userData);
    // Downloads the save and writes it as the save file, its blocks re-enciphered with the current
    // user's key.
    int32_t RestoreCloudSave(const std::string& saveName, const CloudSave& save, bool async,
                             CloudCallback callback, void* userData);
    // Stores the save and its index entry in the device account, then in the community account when
    // logged in; appends each storage key to the save's keys.
    int32_t UploadSaveToCloud(CloudSave& save);
    // Reads the index entry of the device account (first pass) or the community account.
    int32_t RetrieveToC(std::string& text, bool firstPass);

private:
    SaveGameManager();
    ~SaveGameManager();

    nexa::TWUID CurrentUser() const;
    int32_t WriteBlock(const void* bytes, uint32_t size, const uint8_t* key);
    int32_t ReadBlock(std::vector<uint8_t>& buffer, const uint8_t* key);
    // Appends the bytes to the file and to the current save's data.
    bool WriteSaveBytes(const void* bytes, size_t count);
    void AbortSaving();
    // Keeps the current save as the backup and puts the finished temporary file in its place; without a
    // current save the backup is left as it is.
    bool ReplaceSave();

    int32_t UploadToAccount(CloudSave& save, int32_t accountType);
    int32_t StoreIndex(const std::string& document, int32_t accountType);
    int32_t ListAccount(CloudSaveList& list, int32_t& count, bool firstPass, int32_t& result);
    // Under the lock: -12 while the operation's thread runs, else the request's thread started.
    int32_t StartAsync(std::unique_ptr<AsyncRequest> request);
    static void RunRequest(void* manager, void* request);

    std::string saveName_;
    std::string clientId_;
    nexa::Nexa* platform_ = nullptr; // held (one use) once initialised
    uint8_t indexKey_[16] = {};
    std::unique_ptr<CloudSave> currentSave_;
    std::unique_ptr<twwt::Thread> threads_[3]; // by op code - 1
    std::unique_ptr<twwt::Mutex> lock_;
    FILE* writeFile_ = nullptr;
    FILE* readFile_ = nullptr;
    uint32_t blockCount_ = 0;
    uint32_t blocksRead_ = 0;
    long readEnd_ = 0; // where the blocks of the file being read end
    bool saving_ = false;
    bool loading_ = false;
    bool initialized_ = false;
};

} // namespace savemanager
