#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace savemanager {

// Result codes: 0 success, negative failures.
enum Result : int32_t {
    RESULT_OK = 0,
    RESULT_DECRYPT_FAILED = -6,
    RESULT_UNCOMPRESS_FAILED = -7,
    RESULT_ENCRYPT_FAILED = -10,
    RESULT_COMPRESS_FAILED = -11,
    RESULT_BUSY = -12,
    RESULT_WRONG_STATE = -13, // no save or load running, a file that does not open, a failed rename
    RESULT_BLOCK_COUNT_MISMATCH = -14,
    RESULT_CHECKSUM_MISMATCH = -15,
};

constexpr int32_t kUploadOperation = 2;

// Reports the end of an asynchronous cloud operation: operation code, result code, user data.
using CloudCallback = void (*)(int32_t operation, int32_t result, void* userData);

// Writes and reads the save file of the documents directory: one block per buffer (its sizes, then
// the zlib data and the CRC-32 of the buffer enciphered with the user's key), then the number of
// blocks. A save is written to "tempSaveFile.dat", flushed to the disk, and renamed over the save in
// one step after the previous save was kept as "backupSaveFile.dat", so that the save file is the old
// or the new save whenever the process ends.
class SaveGameManager {
public:
    static constexpr const char* kTempFile = "tempSaveFile.dat";
    static constexpr const char* kBackupFile = "backupSaveFile.dat";

    static SaveGameManager* GetInstance();
    static void DestroyInstance();

    // Sets the log threshold to 2; true once initialised.
    bool Initialize(const std::string& clientId);
    // The 16 bytes that encipher the user's blocks.
    void SetUserKey(const uint8_t (&key)[16]);

    int32_t BeginSaving(const std::string& saveName);
    int32_t WriteBuffer(const void* bytes, uint32_t size);
    // Without a storage service an asked-for upload reports its failure through the callback at once.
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

private:
    SaveGameManager() = default;
    ~SaveGameManager();

    int32_t WriteBlock(const void* bytes, uint32_t size);
    int32_t ReadBlock(std::vector<uint8_t>& buffer);
    void AbortSaving();
    // Keeps the current save as the backup and puts the finished temporary file in its place.
    bool ReplaceSave();

    std::string saveName_;
    std::string clientId_;
    uint8_t userKey_[16] = {};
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
