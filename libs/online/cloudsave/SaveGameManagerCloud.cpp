// SaveGameManager, part: the cloud operations and their threads.
#include "online/cloudsave/SaveGameManager.h"

#include "online/cloudsave/CloudIndex.h"
#include "online/cloudsave/CloudRequest.h"
#include "online/cloudsave/SaveLog.h"
#include "online/nexa/Nexa.h"
#include "online/nexa/ThessilClient.h"

#include "SlimXml/XmlDocument.h"
#include "twwebtools/Base64.h"
#include "twwebtools/Mutex.h"
#include "twwebtools/Thread.h"

#include <cstdio>
#include <vector>

namespace savemanager {
namespace {

constexpr char kIndexRoot[] = "TOC";
constexpr char kIndexElement[] = "File";
constexpr char kFileKeyPrefix[] = "key";
constexpr int32_t kCloudThreadPriority = 1;
// Indexed by operation code minus one, like threads_, so the names have to stay in the order of
// the operation codes.
const char* const kThreadNames[] = {"GetCloudSaves Thread", "UploadSaveToCloud Thread",
                                    "RestoreCloudSave Thread"};
// Pass 1 uses the device account, pass 2 the community account when it is logged in.
constexpr int32_t kPassAccounts[] = {nexa::ACCOUNT_DEVICE, nexa::ACCOUNT_COMMUNITY};
constexpr int32_t kNotFound = 404;

nexa::ThessilClient& storage() {
    return nexa::Nexa::GetInstance()->GetThessilClient();
}

// The device account needs no login. Since it comes first in kPassAccounts, callers can leave
// their loop at the first account that does not run.
bool passRuns(int32_t account) {
    return account == nexa::ACCOUNT_DEVICE || nexa::Nexa::GetInstance()->IsLoggedIn(account);
}

// The pointers lead into the document's own tree, so they are good only while that document lives.
// Other node types are skipped, and document order is kept because an entry's place decides its
// storage key.
std::vector<slim::XmlNode*> elementsOf(slim::XmlNode& root) {
    std::vector<slim::XmlNode*> elements;
    for (slim::XmlNode* child : root.children)
        if (child->type == slim::ELEMENT) elements.push_back(child);
    return elements;
}

// The entry with the smallest date, the later one on equal dates; its position counts from 1.
size_t oldestEntry(const std::vector<slim::XmlNode*>& entries) {
    // The result is a zero-based index, to which UploadToAccount adds one. An empty list would
    // also give 0, so the caller has to deal with that case first.
    size_t oldest = 0;
    uint32_t oldestDate = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        uint32_t date = 0;
        // An entry without a valid date is logged but still compared. Its date is 0 unless
        // EntryDate stored something else, and 0 is never above the oldest date so far, which
        // makes such an entry the preferred one to replace.
        if (!cloudindex::EntryDate(*entries[i], date)) {
            if (i == 0)
                Log(LOG_MAJOR, "TIMESTAMP is INVALID. Save 1 Invalid. Replacing it");
            else
                Log(LOG_MAJOR, "TIMESTAMP is INVALID. Save %zu Invalid. Replacing it. ", i + 1);
        }
        // The first entry is taken whatever its date, as the initial 0 is no real minimum. With
        // the dates 30, 10, 10 the choice moves from index 0 to 1 and then, through the equal
        // date, to 2.
        if (i == 0 || date <= oldestDate) {
            oldest = i;
            oldestDate = date;
        }
    }
    return oldest;
}

} // namespace

int32_t SaveGameManager::RetrieveToC(std::string& text, bool firstPass) {
    Log(LOG_INFO, "Retrieving TOC.xml...");
    const int32_t account = firstPass ? nexa::ACCOUNT_DEVICE : nexa::ACCOUNT_COMMUNITY;
    char* data = nullptr;
    int32_t size = 0;
    const int32_t result =
        storage().GetData(kIndexEntry, &data, &size, account, account, "", false, nullptr, nullptr);
    // The text is copied by size before the array is freed here. A request that delivered nothing
    // leaves the pointer null, which gives an empty text and a harmless delete.
    text.assign(data ? data : "", data ? size_t(size) : 0);
    delete[] data;
    return result;
}

int32_t SaveGameManager::GetCloudSaves(int32_t& count, CloudSaveList& list, bool async,
                                       CloudCallback callback, void* userData) {
    // The caller's count and list stay untouched in this case: the thread calls this method again
    // with async off and fills the request's own list.
    if (async) return StartAsync(std::make_unique<AsyncRequest>(OP_GET_CLOUD_SAVES, callback, userData));
    Log(LOG_INFO, "Retrieving saves from cloud");
    count = 0;
    int32_t result = RESULT_OK;
    for (const int32_t account : kPassAccounts) {
        if (!passRuns(account)) break;
        // Two outcomes come back separately. The return value reports an index that cannot be read
        // and ends the listing, while `result` holds the storage answer, which counts only if no
        // save was listed at all.
        const int32_t listed = ListAccount(list, count, account == nexa::ACCOUNT_DEVICE, result);
        if (listed != RESULT_OK) return listed;
    }
    // A save listed by one account is there to restore, whatever the other account answered.
    return count > 0 ? RESULT_OK : result;
}

int32_t SaveGameManager::ListAccount(CloudSaveList& list, int32_t& count, bool firstPass, int32_t& result) {
    std::string text;
    result = RetrieveToC(text, firstPass);
    if (result == nexa::RESULT_TIMED_OUT) Log(LOG_INFO, "SaveGameManager::GetCloudSaves Request timed out");
    if (result == kNotFound) Log(LOG_INFO, "No savegame available.\n");
    // A storage failure is left in `result` and not returned, so that a device account without an
    // index (404) does not keep the community account from being listed.
    if (result != RESULT_OK) return RESULT_OK;
    slim::XmlDocument document;
    slim::XmlNode* root = nullptr;
    const int32_t read = cloudindex::Read(text, indexKey_, document, root);
    if (read == RESULT_DECRYPT_FAILED) Log(LOG_MAJOR, "Could not decrypt ToC.xml\n");
    if (read != RESULT_OK) return read;
    for (slim::XmlNode* element : elementsOf(*root)) {
        auto save = std::make_unique<CloudSave>();
        // RestoreCloudSave picks the account to download from by this flag.
        save->fromDeviceAccount = firstPass;
        cloudindex::ReadEntry(*element, *save);
        list.push_back(std::move(save));
        ++count;
    }
    return RESULT_OK;
}

int32_t SaveGameManager::UploadSaveToCloud(CloudSave& save) {
    Log(LOG_INFO, "Attempting to upload save to cloud");
    for (const int32_t account : kPassAccounts) {
        if (!passRuns(account)) break;
        // The accounts are served one after the other without undoing anything: a failure on the
        // device account skips the community account, and a failure on the community account
        // leaves the device copy stored.
        const int32_t result = UploadToAccount(save, account);
        if (result != RESULT_OK) return result;
    }
    return RESULT_OK;
}

// The index holds one save per account: an upload takes the place of the oldest entry.
int32_t SaveGameManager::UploadToAccount(CloudSave& save, int32_t accountType) {
    std::string text;
    const int32_t retrieved = RetrieveToC(text, accountType == nexa::ACCOUNT_DEVICE);
    slim::XmlDocument document;
    slim::XmlNode* root = nullptr;
    if (retrieved == nexa::RESULT_TIMED_OUT) {
        Log(LOG_MAJOR, "Request Timeout error. Aborting Save Upload");
        return retrieved;
    }
    // Only a definite "not found" starts a new index. After any other failure an index may still
    // exist, and storing a fresh one would wipe out its entries.
    if (retrieved == kNotFound) {
        Log(LOG_MINOR, "TOC.xml does not exist. Creating it");
        root = document.addChild(kIndexRoot, slim::ELEMENT);
    } else if (retrieved != RESULT_OK) {
        Log(LOG_MAJOR, "Unknown error. Aborting Save Upload");
        return retrieved;
    } else {
        // An index that does not decipher or parse ends the upload before anything is stored, so
        // the stored index stays as it was.
        const int32_t read = cloudindex::Read(text, indexKey_, document, root);
        if (read == RESULT_DECRYPT_FAILED) Log(LOG_FATAL, "Could not decrypt ToC.xml.\n");
        if (read == RESULT_INVALID_INDEX) Log(LOG_FATAL, "ToC.xml is invalid. Aborting.\n");
        if (read != RESULT_OK) return read;
    }
    const std::vector<slim::XmlNode*> entries = elementsOf(*root);
    slim::XmlNode* entry = nullptr;
    size_t position = 1;
    if (entries.empty()) {
        Log(LOG_INFO, "Writing save number %d.", 1);
        entry = root->addChild(kIndexElement, slim::ELEMENT);
    } else {
        Log(LOG_INFO, "Maximum number of saves reached. Overwriting oldest save.");
        // The chosen element is reused in place, so the number of entries and the positions of the
        // others do not change.
        const size_t oldest = oldestEntry(entries);
        entry = entries[oldest];
        position = oldest + 1;
    }
    // The key follows from the entry's position: an empty index gives "key1", and if the second of
    // three entries is the oldest, its data is replaced under "key2".
    const std::string fileKey = kFileKeyPrefix + std::to_string(position);
    cloudindex::WriteEntry(*entry, save, fileKey);
    save.fileKeys.push_back(fileKey);

    std::string value;
    twwt::EncodeBase64(save.data.data(), save.data.size(), value);
    // The save goes up before the index. If this call fails, the changed entry exists only in the
    // local document and the stored index is not touched.
    const int32_t stored =
        storage().PutData(fileKey, value.c_str(), int32_t(value.size()), accountType, accountType, "",
                          nexa::ThessilClient::kDefaultVisibility, false, nullptr, nullptr);
    if (stored != RESULT_OK) {
        Log(LOG_MAJOR, "Savegame upload to cloud failed.");
        return stored;
    }
    Log(LOG_INFO, "Savegame upload to cloud was successful.");
    return StoreIndex(document.save(), accountType);
}

// The index text names the save's owner: it is never logged.
int32_t SaveGameManager::StoreIndex(const std::string& document, int32_t accountType) {
    Log(LOG_INFO, "Updated ToC.xml.");
    std::string value;
    if (!cloudindex::Encode(document, indexKey_, value)) return RESULT_ENCRYPT_FAILED;
    const int32_t stored =
        storage().PutData(kIndexEntry, value.c_str(), int32_t(value.size()), accountType, accountType, "",
                          nexa::ThessilClient::kDefaultVisibility, false, nullptr, nullptr);
    if (stored != RESULT_OK) {
        Log(LOG_MAJOR, "ToC.xml upload to cloud failed.");
        return stored;
    }
    Log(LOG_INFO, "ToC.xml upload to cloud was successful.");
    return RESULT_OK;
}

int32_t SaveGameManager::RestoreCloudSave(const std::string& saveName, const CloudSave& save, bool async,
                                          CloudCallback callback, void* userData) {
    if (async) {
        // The request gets its own copies of the name and the save, because the caller's objects
        // may be gone by the time the thread reads them.
        auto request = std::make_unique<AsyncRequest>(OP_RESTORE_CLOUD_SAVE, callback, userData);
        request->saveName = saveName;
        request->save = std::make_unique<CloudSave>(save);
        return StartAsync(std::move(request));
    }
    Log(LOG_INFO, "Restoring save from cloud...");
    const int32_t account = save.fromDeviceAccount ? nexa::ACCOUNT_DEVICE : nexa::ACCOUNT_COMMUNITY;
    char* data = nullptr;
    int32_t size = 0;
    // A save without a storage key fails here without any request and then takes the same path as
    // a failed download.
    const int32_t retrieved = save.fileKeys.empty()
                                  ? RESULT_WRONG_STATE
                                  : storage().GetData(save.fileKeys.back(), &data, &size, account, account,
                                                      "", false, nullptr, nullptr);
    const std::string text(data ? data : "", data ? size_t(size) : 0);
    delete[] data;
    if (retrieved != RESULT_OK) {
        Log(LOG_FATAL, "Could not retrieve savegame");
        return retrieved;
    }
    std::vector<uint8_t> bytes(twwt::Base64DecodedSize(text));
    // The buffer is first sized from the text's length, then cut to the number of bytes really
    // decoded.
    bytes.resize(twwt::DecodeBase64(text.data(), text.size(), bytes.data()));
    std::string downloaded;
    GetSavePath(downloaded, kRestoreFile);
    FILE* file = std::fopen(downloaded.c_str(), "wb");
    if (!file) return RESULT_WRONG_STATE;
    const bool written = (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // own result matters too, since buffered bytes may reach the disk only at this point.
    if (std::fclose(file) != 0 || !written) {
        std::remove(downloaded.c_str());
        return RESULT_WRONG_STATE;
    }
    // The download is read back through the normal loading path while the target is written
    // through the normal saving path, so one load and one save are open at the same time on this
    // object.
    int32_t result = BeginLoading(kRestoreFile);
    const uint32_t blocks = blockCount_; // the count the download announces; saving resets it
    if (result == RESULT_OK) result = BeginSaving(saveName);
    // The blocks are re-enciphered with the current user's key, so a save of another device loads.
    const nexa::TWUID user = CurrentUser();
    for (uint32_t block = 0; result == RESULT_OK && block < blocks; ++block) {
        std::vector<uint8_t> buffer;
        // Blocks are deciphered with the key of the save's owner, and the first failure ends the
        // loop through its condition.
        result = ReadBlock(buffer, save.owner.bytes);
        if (result == RESULT_OK) result = WriteBlock(buffer.data(), uint32_t(buffer.size()), user.bytes);
    }
    if (result == RESULT_OK) result = EndSaving("", false, nullptr, nullptr);
    // A save still open after a failed step is abandoned here, so that it does not stay open for
    // the next BeginSaving.
    if (saving_) AbortSaving();
    const int32_t loaded = EndLoading();
    std::remove(downloaded.c_str());
    // The first failure of the copy takes precedence; the result of closing the load counts only
    // when everything before it succeeded.
    return result != RESULT_OK ? result : loaded;
}

int32_t SaveGameManager::StartAsync(std::unique_ptr<AsyncRequest> request) {
    // The state check and the replacement of the slot happen under one lock, otherwise two callers
    // could both find the slot idle and start the same operation twice.
    lock_->Lock();
    std::unique_ptr<twwt::Thread>& slot = threads_[request->operation - 1];
    if (slot && slot->GetState() != twwt::Thread::STATE_IDLE) {
        lock_->Unlock();
        // The request is destroyed on this return and its callback is not called, so the caller
        // learns of the refusal only from the result.
        return RESULT_BUSY;
    }
    // Ownership passes to the thread, where RunRequest takes it back. Once the thread has started,
    // the request may already be freed, so its operation code is read before Start.
    AsyncRequest* running = request.release();
    slot = std::make_unique<twwt::Thread>(&SaveGameManager::RunRequest, this, running,
                                          kThreadNames[running->operation - 1]);
    slot->Start(kCloudThreadPriority);
    int32_t result = RESULT_OK;
    if (slot->GetState() == twwt::Thread::STATE_FAILED) {
        slot.reset();
        // A thread that failed to start does not run RunRequest, so the request has to be freed
        // here.
        delete running;
        result = RESULT_WRONG_STATE;
    }
    lock_->Unlock();
    return result;
}

void SaveGameManager::RunRequest(void* manager, void* data) {
    auto* self = static_cast<SaveGameManager*>(manager);
    std::unique_ptr<AsyncRequest> request(static_cast<AsyncRequest*>(data));
    int32_t result = RESULT_OK;
    switch (request->operation) {
    case OP_RESTORE_CLOUD_SAVE:
        result = self->RestoreCloudSave(request->saveName, *request->save, false, nullptr, nullptr);
        break;
    case OP_UPLOAD_SAVE_TO_CLOUD:
        result = self->UploadSaveToCloud(*request->save);
        // Moved only after the upload has ended, so the callback receives the save together with
        // the storage keys added to it.
        request->list.push_back(std::move(request->save));
        break;
    default:
        result = self->GetCloudSaves(request->count, request->list, false, nullptr, nullptr);
        break;
    }
    // Runs on the operation's thread. The list belongs to the request and is destroyed when this
    // function returns, so the callback has to move out the records it wants to keep.
    if (request->callback) request->callback(request->operation, &request->list, result, request->userData);
}

} // namespace savemanager
