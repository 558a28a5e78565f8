/*
 * Writes and reads a save file made of separately compressed, checksummed and enciphered blocks,
 * followed by a 4-byte block count. A save runs BeginSaving, WriteBuffer for each buffer, then
 * EndSaving: it grows in a temporary file and in memory at once, and only EndSaving puts it under
 * its real name, keeps the previous save as backup and starts an upload if asked. A load runs
 * BeginLoading, ReadBuffer in the order of writing, then EndLoading. Both use blockCount_, so one
 * must end before the other begins. The device identity held by the platform client is the key of
 * the blocks.
 */
#include "online/cloudsave/SaveGameManager.h"

#include "online/cloudsave/CloudRequest.h"
#include "online/cloudsave/SaveLog.h"
#include "online/nexa/Nexa.h"

#include "twf/fs/Fs.h"
#include "twwebtools/Mutex.h"
#include "twwebtools/Thread.h"
#include "twwebtools/Xxtea.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace savemanager {
namespace {

// Three little-endian 32-bit numbers before each payload: the size of the buffer, of its
// compressed bytes with the checksum, and of those after padding for the cipher.
constexpr uint32_t kBlockHeader = 12;
constexpr uint32_t kChecksumSize = 4;
// zlib's deflate never shrinks data by more than about 1032 to 1.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr int kMaxSetAsideFiles = 1000;
constexpr char kSetAsideSuffix[] = ".unreadable-";
// The largest buffer kept in one block: the game's save streams are far smaller, and a header that
// claims more is damaged. Buffers beyond it are neither written nor read.
constexpr uint32_t kMaxBufferSize = 64u << 20;

SaveGameManager* instance = nullptr;

void putLE32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

uint32_t getLE32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint32_t checksum(const uint8_t* bytes, uint32_t size) {
    return size == 0 ? 0 : uint32_t(crc32(0L, bytes, size));
}

std::string documentsFile(const std::string& name) {
    std::string path;
    SaveGameManager::GetSavePath(path, name);
    return path;
}

// Keeps the slash, so a file directly under the root gives "/" and not an empty path; a bare name
// gives the current directory.
std::string directoryOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Makes a finished rename survive a crash of the machine, not only of the process.
void syncDirectory(const std::string& path) {
    // A new name is an entry of the directory, so syncing the file alone would not cover it. A
    // directory that does not open is passed over: the rename has already happened.
    const int directory = open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (directory < 0) return;
    fsync(directory);
    close(directory);
}

// What is still buffered, on the disk: a full disk is often reported only here.
bool flushToDisk(FILE* file) {
    // fflush hands the C library's buffer to the system and fsync sends that to the disk; in the
    // other order the last bytes would miss the sync.
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

// A whole copy on the disk, or a failure: a read error ends the copy as the end of the file would.
bool copyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    bool copied = out != nullptr;
    char chunk[4096];
    size_t count = 0;
    while (copied && (count = std::fread(chunk, 1, sizeof(chunk), in)) > 0)
        copied = std::fwrite(chunk, 1, count, out) == count;
    copied = copied && std::ferror(in) == 0;
    std::fclose(in);
    if (!out) return false;
    copied = copied && flushToDisk(out);
    return std::fclose(out) == 0 && copied;
}

bool writeAll(FILE* file, const void* bytes, size_t count) {
    return count == 0 || std::fwrite(bytes, 1, count, file) == count;
}

// Renames only when nothing has the new name yet.
bool renameToFreeName(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename.
    return access(to.c_str(), F_OK) != 0 && std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

SaveGameManager* SaveGameManager::GetInstance() {
    if (!instance) instance = new SaveGameManager();
    return instance;
}

void SaveGameManager::DestroyInstance() {
    delete instance;
    // Cleared only after the destructor, so a GetInstance call while it waits for operations gets
    // the old object and does not build a second.
    instance = nullptr;
}

SaveGameManager::SaveGameManager() : lock_(std::make_unique<twwt::Mutex>()) {}

SaveGameManager::~SaveGameManager() {
    // As the client's last holder, what the operations wait for ends now: the process's end does not
    // wait for the service.
    if (platform_ && platform_->GetClientCount() <= 1) platform_->CancelOperations();
    WaitForCloudOperations();
    if (writeFile_) AbortSaving();
    if (readFile_) std::fclose(readFile_);
    if (platform_) platform_->RemoveClient();
    nexa::Nexa::DestroyInstance();
}

bool SaveGameManager::Initialize(const std::string& clientId) {
    SetLogLevel(LOG_MAJOR);
    // A repeated call keeps the first clientId and adds no second client, which matches the single
    // RemoveClient in the destructor.
    if (initialized_) return true;
    nexa::Nexa* platform = nexa::Nexa::GetInstance();
    // The client's own start-up runs off the caller's thread (the game starts it while it loads); a
    // cloud operation before it has ended fails as offline. The identity, which keys the save's
    // blocks, is needed at once.
    platform->LoadDeviceTWUID();
    platform->AddClient();
    platform_ = platform;
    clientId_ = clientId;
    initialized_ = true;
    Log(LOG_INFO, "Initialization succeeded\n");
    return true;
}

void SaveGameManager::WaitForCloudOperations() {
    for (std::unique_ptr<twwt::Thread>& thread : threads_)
        if (thread) thread->Join();
}

void SaveGameManager::SetUserKey(const uint8_t (&key)[16]) {
    nexa::TWUID user;
    std::memcpy(user.bytes, key, sizeof(user.bytes));
    user.CreatePassword();
    nexa::Nexa::GetInstance()->SetDeviceTWUID(user);
}

void SaveGameManager::SetIndexKey(const uint8_t (&key)[16]) {
    std::memcpy(indexKey_, key, sizeof(indexKey_));
}

nexa::TWUID SaveGameManager::CurrentUser() const {
    return nexa::Nexa::GetInstance()->GetDeviceTWUID();
}

void SaveGameManager::GetSavePath(std::string& path, const std::string& fileName) {
    const twf::Fs* fs = twf::Fs::get();
    std::string documents = fs ? fs->getDocumentsPath() : "";
    if (!documents.empty() && documents.back() == '/') documents.pop_back();
    path = documents + "/" + fileName;
}

int32_t SaveGameManager::BeginSaving(const std::string& saveName) {
    Log(LOG_VERBOSE, "Begin saving game.\n");
    // A save left open is dropped with its temporary file. The save in place is not touched before
    // EndSaving.
    if (writeFile_) AbortSaving();
    saveName_ = saveName;
    const std::string temporary = documentsFile(kTempFile);
    writeFile_ = std::fopen(temporary.c_str(), "wb");
    if (!writeFile_) {
        Log(LOG_MAJOR, "Could not write the save: %s: %s", temporary.c_str(), std::strerror(errno));
        return RESULT_WRONG_STATE;
    }
    currentSave_ = std::make_unique<CloudSave>();
    saving_ = true;
    blockCount_ = 0;
    return RESULT_OK;
}

int32_t SaveGameManager::WriteBuffer(const void* bytes, uint32_t size) {
    if (!saving_) return RESULT_WRONG_STATE;
    // The identity is fetched for each block, so it has to stay the same for the whole save and
    // its later loading. The temporary object lives until the end of this statement, which keeps
    // the key pointer valid during WriteBlock.
    return WriteBlock(bytes, size, CurrentUser().bytes);
}

// WriteBlock also calls this on each of its failures: from then on WriteBuffer and EndSaving
// return RESULT_WRONG_STATE until a new BeginSaving.
void SaveGameManager::AbortSaving() {
    if (writeFile_) std::fclose(writeFile_);
    writeFile_ = nullptr;
    std::remove(documentsFile(kTempFile).c_str());
    currentSave_.reset();
    saving_ = false;
}

bool SaveGameManager::WriteSaveBytes(const void* bytes, size_t count) {
    if (!writeAll(writeFile_, bytes, count)) return false;
    const auto* first = static_cast<const uint8_t*>(bytes);
    currentSave_->data.insert(currentSave_->data.end(), first, first + count);
    return true;
}

// Lays out one block: the header, then compressed bytes and checksum enciphered together. If 100
// bytes compress to 60, the header holds 100, 64 (60 plus the checksum) and the padded size for
// 64. The header stays unenciphered, because ReadBlock needs its sizes before it can decipher.
int32_t SaveGameManager::WriteBlock(const void* bytes, uint32_t size, const uint8_t* key) {
    Log(LOG_VERBOSE, "Saving buffer");
    // A buffer past the largest one kept would be saved but never read back: it fails as compression.
    const bool fits = size <= kMaxBufferSize;
    // compressBound gives the worst case, so there is room for whatever compress produces;
    // afterwards packed holds the real length. An oversized buffer gets 0 here, which avoids a
    // large allocation before the failure.
    uLongf packed = fits ? compressBound(size) : 0;
    std::vector<uint8_t> block(kBlockHeader + twwt::XXTEAPaddedSize(packed + kChecksumSize));
    uint8_t* payload = block.data() + kBlockHeader;
    if (!fits || compress(payload, &packed, static_cast<const Bytef*>(bytes), size) != Z_OK) {
        Log(LOG_MAJOR, "Error while compressing buffer. Aborting Save\n");
        AbortSaving();
        return RESULT_COMPRESS_FAILED;
    }
    const uint32_t stored = uint32_t(packed) + kChecksumSize;
    putLE32(payload + packed, checksum(static_cast<const uint8_t*>(bytes), size));
    const uint32_t padded = uint32_t(twwt::XXTEAPaddedSize(stored));
    if (!twwt::EncryptXXTEA(payload, stored, payload, padded, key)) {
        Log(LOG_MAJOR, "Error while encrypting buffer");
        AbortSaving();
        return RESULT_ENCRYPT_FAILED;
    }
    putLE32(block.data(), size);
    putLE32(block.data() + 4, stored);
    putLE32(block.data() + 8, padded);
    if (!WriteSaveBytes(block.data(), kBlockHeader + padded)) {
        Log(LOG_MAJOR, "Error while writing buffer: %s", std::strerror(errno));
        AbortSaving();
        return RESULT_WRONG_STATE;
    }
    ++blockCount_;
    return RESULT_OK;
}

bool SaveGameManager::ReplaceSave() {
    const std::string save = documentsFile(saveName_);
    const std::string backup = documentsFile(kBackupFile);
    // Without a save in place (one set aside as unreadable) the backup is the last good save: it stays.
    if (access(save.c_str(), F_OK) == 0) {
        // link fails when the name exists, so the old backup goes first. The link gives the
        // current save a second name; the rename below replaces only the first, and the backup
        // keeps the old content. A copy serves where linking fails.
        std::remove(backup.c_str());
        if (link(save.c_str(), backup.c_str()) != 0 && !copyFile(save, backup))
            Log(LOG_MAJOR, "Could not keep the previous save as backup");
    }
    if (std::rename(documentsFile(kTempFile).c_str(), save.c_str()) != 0) return false;
    syncDirectory(save);
    return true;
}

int32_t SaveGameManager::EndSaving(const std::string& description, bool upload, CloudCallback callback,
                                   void* userData) {
    if (!saving_) return RESULT_WRONG_STATE;
    uint8_t count[4];
    putLE32(count, blockCount_);
    // The content must be on the disk before ReplaceSave renames the file; otherwise a crash could
    // leave the save's name on incomplete data.
    const bool written = WriteSaveBytes(count, sizeof(count)) && flushToDisk(writeFile_);
    const bool closed = std::fclose(writeFile_) == 0;
    writeFile_ = nullptr;
    saving_ = false;
    std::unique_ptr<CloudSave> save = std::move(currentSave_);
    if (!written || !closed || !ReplaceSave()) {
        Log(LOG_MAJOR, "Could not put the new save in place: %s", std::strerror(errno));
        std::remove(documentsFile(kTempFile).c_str());
        return RESULT_WRONG_STATE;
    }
    if (!upload) {
        Log(LOG_VERBOSE, "End saving game");
        return RESULT_OK;
    }
    save->date = uint32_t(std::time(nullptr));
    save->description = description;
    save->owner = CurrentUser();
    auto request = std::make_unique<AsyncRequest>(OP_UPLOAD_SAVE_TO_CLOUD, callback, userData);
    request->save = std::move(save);
    // The local save is already in place here: an error from StartAsync concerns the upload alone.
    const int32_t started = StartAsync(std::move(request));
    if (started == RESULT_OK) Log(LOG_VERBOSE, "End saving game");
    return started;
}

// Renames a save to a numbered name, such as slot.unreadable-1 for slot. A save that lstat does
// not find is a success with an empty asideName; lstat does not follow links, so a link whose
// target is gone still counts as a save.
int32_t SaveGameManager::SetAside(const std::string& saveName, std::string& asideName) {
    asideName.clear();
    const std::string save = documentsFile(saveName);
    struct stat info {};
    if (lstat(save.c_str(), &info) != 0) return RESULT_OK;
    for (int number = 1; number <= kMaxSetAsideFiles; ++number) {
        const std::string name = saveName + kSetAsideSuffix + std::to_string(number);
        if (renameToFreeName(save, documentsFile(name))) {
            syncDirectory(save);
            asideName = name;
            Log(LOG_MAJOR, "The save file %s does not read: it is kept as %s", saveName.c_str(),
                name.c_str());
            return RESULT_OK;
        }
        if (errno != EEXIST) break;
    }
    Log(LOG_MAJOR, "Could not set the unreadable save file %s aside: %s", saveName.c_str(),
        std::strerror(errno));
    return RESULT_WRONG_STATE;
}

int32_t SaveGameManager::RestoreBackup(const std::string& saveName) {
    // The copy goes through the same temporary file that an open save is writing to.
    if (saving_) return RESULT_WRONG_STATE;
    const std::string temporary = documentsFile(kTempFile);
    const std::string save = documentsFile(saveName);
    if (!copyFile(documentsFile(kBackupFile), temporary) ||
        std::rename(temporary.c_str(), save.c_str()) != 0) {
        Log(LOG_MAJOR, "Could not put the backup in place of the save file: %s", std::strerror(errno));
        std::remove(temporary.c_str());
        return RESULT_WRONG_STATE;
    }
    syncDirectory(save);
    return RESULT_OK;
}

int32_t SaveGameManager::BeginLoading(const std::string& saveName) {
    Log(LOG_VERBOSE, "Begin loading game");
    if (readFile_) std::fclose(readFile_);
    loading_ = false; // a load left open ends here, whether or not the new file opens
    readFile_ = std::fopen(documentsFile(saveName).c_str(), "rb");
    if (!readFile_) {
        Log(LOG_MAJOR, "Could not load save file");
        return RESULT_WRONG_STATE;
    }
    uint8_t count[4] = {};
    const bool counted = std::fseek(readFile_, -4, SEEK_END) == 0 && std::fread(count, 1, 4, readFile_) == 4;
    // The position after the count is the file's size, so readEnd_ is where the blocks end: 196
    // for a file of 200 bytes. A file shorter than 4 bytes still opens, but with readEnd_ at 0 the
    // first ReadBlock fails.
    readEnd_ = counted ? std::ftell(readFile_) - 4 : 0;
    blockCount_ = counted ? getLE32(count) : 0;
    blocksRead_ = 0;
    std::fseek(readFile_, 0, SEEK_SET);
    loading_ = true;
    return RESULT_OK;
}

int32_t SaveGameManager::ReadBuffer(std::vector<uint8_t>& buffer) {
    buffer.clear();
    if (!loading_) return RESULT_WRONG_STATE;
    return ReadBlock(buffer, CurrentUser().bytes);
}

int32_t SaveGameManager::ReadBlock(std::vector<uint8_t>& buffer, const uint8_t* key) {
    Log(LOG_VERBOSE, "Reading buffer.\n");
    uint8_t header[kBlockHeader];
    const long at = std::ftell(readFile_);
    if (at < 0 || readEnd_ - at < long(kBlockHeader) ||
        std::fread(header, 1, kBlockHeader, readFile_) != kBlockHeader) {
        Log(LOG_MAJOR, "Error while decrypting buffer.\n");
        return RESULT_DECRYPT_FAILED;
    }
    const uint32_t raw = getLE32(header);
    const uint32_t stored = getLE32(header + 4);
    const uint32_t padded = getLE32(header + 8);
    std::vector<uint8_t> payload;
    // Checked before payload is sized, so a damaged header cannot cause a huge allocation. stored
    // must cover the checksum, or packed below would wrap around.
    const bool sizesFit = uint64_t(padded) <= uint64_t(readEnd_ - at - long(kBlockHeader)) &&
                          stored <= padded && stored >= kChecksumSize;
    if (sizesFit) payload.resize(padded);
    if (!sizesFit || std::fread(payload.data(), 1, padded, readFile_) != padded ||
        !twwt::DecryptXXTEA(payload.data(), padded, payload.data(), padded, key)) {
        Log(LOG_MAJOR, "Error while decrypting buffer.\n");
        return RESULT_DECRYPT_FAILED;
    }
    const uint32_t packed = stored - kChecksumSize;
    uLongf produced = raw;
    std::vector<uint8_t> plain;
    // Limits the claimed size by what the compressed bytes could hold: 60 of them allow 60 * 1032
    // + 64 = 61984.
    const bool plausible = raw <= kMaxBufferSize && uint64_t(raw) <= uint64_t(packed) * kMaxInflateRatio + 64;
    // At least one byte, so that data() gives a real pointer for an empty buffer too; the resize
    // below removes it.
    if (plausible) plain.resize(std::max<uint32_t>(raw, 1));
    if (!plausible || uncompress(plain.data(), &produced, payload.data(), packed) != Z_OK ||
        produced != raw) {
        Log(LOG_MAJOR, "Error while uncompressing buffer.\n");
        return RESULT_UNCOMPRESS_FAILED;
    }
    plain.resize(raw);
    if (checksum(plain.data(), raw) != getLE32(payload.data() + packed)) {
        Log(LOG_MAJOR, "CRC Error.\n");
        return RESULT_CHECKSUM_MISMATCH;
    }
    // Reached only when every check has passed: a failed block is not counted towards the total
    // EndLoading compares, and the caller's buffer stays empty.
    ++blocksRead_;
    buffer.swap(plain);
    return RESULT_OK;
}

int32_t SaveGameManager::EndLoading() {
    if (readFile_) std::fclose(readFile_);
    readFile_ = nullptr;
    loading_ = false;
    // A caller that stops before the last block gets the mismatch; the file is closed either way.
    if (blockCount_ == blocksRead_) {
        Log(LOG_VERBOSE, "End loading game!\n");
        return RESULT_OK;
    }
    Log(LOG_MAJOR, "Savegame parsing mismatch! You did not load all the data");
    return RESULT_BLOCK_COUNT_MISMATCH;
}

} // namespace savemanager
