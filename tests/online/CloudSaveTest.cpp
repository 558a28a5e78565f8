// The cloud saves against a storage service on a loopback HTTPS server; the test deciphers the stored
// indexes itself (OpenSSL's Base64, the reference-checked XXTEA).
#include "online/cloudsave/CloudSave.h"
#include "SlimXml/XmlDocument.h"
#include "online/cloudsave/CloudIndex.h"
#include "online/cloudsave/SaveGameManager.h"
#include "online/cloudsave/SaveLog.h"
#include "online/nexa/Nexa.h"

#include "support/Base64Text.h"
#include "support/FsSandbox.h"
#include "support/LoopbackPlatform.h"
#include "support/LoopbackStorage.h"
#include "support/WebToolsFixture.h"

#include "twwebtools/Xxtea.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using savemanager::CloudSave;
using savemanager::CloudSaveList;
using savemanager::SaveGameManager;
using testsupport::HttpReply;

// Sixteen characters with no terminating zero, so it must be used with an explicit length of 16.
// SetUp installs it as the user key, and an upload then writes its Base64 form, kDeviceOwner, as
// the entry's TWUID.
const uint8_t kDeviceKey[16] = {'d', 'e', 'v', 'i', 'c', 'e', 'o', 'w',
                                'n', 'e', 'r', 'k', 'e', 'y', 's', '1'};
const uint8_t kOtherKey[16] = {'o', 't', 'h', 'e', 'r', 'd', 'e', 'v',
                               'i', 'c', 'e', 'k', 'e', 'y', 's', '2'};
// SetUp gives the manager this key and the helpers below use it too, so the tests can write
// indexes the manager reads and read the ones it writes.
const uint8_t kIndexKey[16] = {'i', 'n', 'd', 'e', 'x', 'k', 'e', 'y',
                               'f', 'o', 'r', 't', 'e', 's', 't', 's'};
// Base64 of kDeviceKey, worked out by hand.
constexpr char kDeviceOwner[] = "ZGV2aWNlb3duZXJrZXlzMQ==";
constexpr char kDevice[] = "device-token";
constexpr char kCommunity[] = "token-player";
constexpr char kIndex[] = "TOC.XML";
constexpr char kSaveName[] = "save.dat";

using testsupport::FromBase64;
using testsupport::ToBase64;

// Builds an index as the storage holds it: padded with zeros, enciphered, then Base64. XXTEA works
// on whole blocks, hence the resize first; the added zeros are what deciphered() later cuts off.
std::string enciphered(std::string text) {
    text.resize(twwt::XXTEAPaddedSize(text.size()), '\0');
    EXPECT_TRUE(twwt::EncryptXXTEA(text.data(), text.size(), &text[0], text.size(), kIndexKey));
    return ToBase64(text);
}

// Reverses enciphered(). A text that fails to decipher gives an empty string, so a test that
// searches the result fails instead of reading rubbish. The text ends at the first zero byte;
// without one, find gives npos and substr keeps everything.
std::string deciphered(const std::string& stored) {
    std::string bytes = FromBase64(stored);
    if (!twwt::DecryptXXTEA(bytes.data(), bytes.size(), &bytes[0], bytes.size(), kIndexKey)) return "";
    return bytes.substr(0, bytes.find('\0'));
}

// The date is passed as text so that tests can write malformed ones such as "9x". The tab, the
// attribute order and the line end must match what the manager writes, because one test compares
// an untouched entry byte for byte.
std::string fileEntry(const std::string& key, const std::string& date, const std::string& owner) {
    return "\t<File Description=\"d\" ThessilFileKey=\"" + key + "\" Date=\"" + date + "\" TWUID=\"" + owner +
           "\"/>\r\n";
}

// The closing tag and its line end are 8 characters, a length that
// OfEqualDatesTheLaterEntryIsOverwritten relies on when it strips them.
std::string indexText(const std::string& entries) {
    return "<?xml version=\"1.0\"?>\r\n<TOC>\r\n" + entries + "</TOC>\r\n";
}

// What an asynchronous operation reported.
struct Report {
    // Set last in Receive, after the plain fields. The atomic store publishes them to the thread
    // that sees it as true, so read the other fields only once Wait has succeeded.
    std::atomic<bool> done{false};
    int32_t operation = 0;
    int32_t result = 0;
    CloudSaveList list;

    // The user pointer must be a Report that outlives the operation. The records are swapped out
    // of the caller's list rather than copied, and a null list leaves the report's own list as it
    // was.
    static void Receive(int32_t operation, CloudSaveList* list, int32_t result, void* user) {
        auto* report = static_cast<Report*>(user);
        report->operation = operation;
        report->result = result;
        if (list) report->list.swap(*list);
        report->done = true;
    }
    bool Wait() const {
        return testsupport::WaitUntil([this] { return done.load(); });
    }
};

// Runs the real manager and platform client against a loopback server, with files kept in a
// sandbox. The manager is a singleton, so each test gets it in SetUp and gives it up in TearDown,
// while the server and sandbox members still exist.
class CloudSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers the one account that LogInCommunity signs in with; the password there must
        // stay the same as here.
        platform_.Allow("twlive:player", "secret");
        // The manager takes the client as it is: the game has it initialised off its frame's thread.
        ASSERT_EQ(0,
                  nexa::Nexa::GetInstance()->Initialize("game:channel:1.0.0:ios", false, nullptr, nullptr));
        manager_ = SaveGameManager::GetInstance();
        ASSERT_TRUE(manager_->Initialize("game:channel:1.0.0:ios"));
        // The user key serves the save files and names the owner of uploads, while the index has a
        // key of its own. A test can therefore change the user key and still read the index.
        manager_->SetUserKey(kDeviceKey);
        manager_->SetIndexKey(kIndexKey);
    }
    // Also runs after the test that has already destroyed the manager itself, so the call happens
    // twice there.
    void TearDown() override { SaveGameManager::DestroyInstance(); }
    // A failed ASSERT here returns from this helper only; the calling test is marked as failed but
    // carries on.
    void LogInCommunity() {
        ASSERT_EQ(0, nexa::Nexa::GetInstance()->Login(nexa::ACCOUNT_COMMUNITY, "player", "secret", false,
                                                      nullptr, nullptr));
    }

    // Saves the buffers; with a report the save is uploaded as well.
    int32_t Write(const std::vector<std::string>& buffers, Report* upload, const std::string& description) {
        // The first error is kept in result: later buffers are skipped and the function returns
        // before EndSaving, so a failed write never finishes the save.
        int32_t result = manager_->BeginSaving(kSaveName);
        for (const std::string& buffer : buffers)
            if (result == 0) result = manager_->WriteBuffer(buffer.data(), uint32_t(buffer.size()));
        if (result != 0) return result;
        // Without a report the callback still goes in with a null user pointer, which Receive
        // would dereference; this depends on a purely local save making no report. A result of 0
        // means only that the upload has started, as its outcome arrives in the report.
        return manager_->EndSaving(description, upload != nullptr, &Report::Receive, upload);
    }
    // Writes and waits for the upload's report.
    int32_t Save(const std::vector<std::string>& buffers, Report* upload = nullptr,
                 const std::string& description = "debug") {
        const int32_t result = Write(buffers, upload, description);
        // An upload that was refused at the start sends no report, so waiting for one would only
        // run into the time limit.
        if (upload && result == 0) {
            EXPECT_TRUE(upload->Wait());
        }
        return result;
    }
    // Folds both stages into one code: the error if the save or the start of the upload failed,
    // otherwise the result the callback received. The report lives on this stack frame, which is
    // why Save waits for it before returning.
    int32_t Upload(const std::vector<std::string>& buffers, const std::string& description = "debug") {
        Report report;
        const int32_t started = Save(buffers, &report, description);
        if (started != 0) return started;
        EXPECT_EQ(savemanager::OP_UPLOAD_SAVE_TO_CLOUD, report.operation);
        return report.result;
    }
    // Failures show up as missing buffers: a failed start gives none, a failed read gives those
    // before it, and a failed EndLoading discards them all. Comparing the content thus also checks
    // that the load ended well.
    std::vector<std::string> Load(size_t count) {
        std::vector<std::string> buffers;
        if (manager_->BeginLoading(kSaveName) != 0) return buffers;
        for (size_t i = 0; i < count; ++i) {
            std::vector<uint8_t> buffer;
            if (manager_->ReadBuffer(buffer) != 0) break;
            buffers.emplace_back(buffer.begin(), buffer.end());
        }
        if (manager_->EndLoading() != 0) buffers.clear();
        return buffers;
    }
    std::string FileBytes(const std::string& name) const { return sandbox_.read(Documents(name)); }
    std::string Documents(const std::string& name) const { return "Documents/" + name; }
    bool Exists(const std::string& name) const {
        return std::ifstream(sandbox_.file(Documents(name))).good();
    }
    // Gives an empty string both when the account has no index and when the stored one does not
    // decipher.
    std::string StoredIndex(const std::string& account) const {
        std::string stored;
        return storage_.Get(account, kIndex, stored) ? deciphered(stored) : "";
    }
    // Removes the Base64 only, not the save's own encryption, so the result compares directly with
    // FileBytes.
    std::string StoredSave(const std::string& account, const std::string& key) const {
        std::string stored;
        return storage_.Get(account, key, stored) ? FromBase64(stored) : "";
    }
    int32_t List(CloudSaveList& list) {
        // Starts at -1 so that a call that never sets the count fails the check below even when
        // the list is empty. The check also covers failed listings, which must report a count of
        // 0.
        int32_t count = -1;
        const int32_t result = manager_->GetCloudSaves(count, list, false, nullptr, nullptr);
        EXPECT_EQ(int32_t(list.size()), count);
        return result;
    }

    // Members are built in this order and destroyed in reverse: server_ refers into trusted_, and
    // the storage and the platform are both built on server_. Keep them in this sequence.
    testsupport::FsSandbox sandbox_;
    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
    testsupport::LoopbackStorage storage_{server_};
    testsupport::LoopbackPlatform platform_{server_};
    SaveGameManager* manager_ = nullptr;
};

TEST_F(CloudSaveTest, TheFirstUploadMakesKey1AndItsIndexEntry) {
    ASSERT_EQ(0, Upload({"first", "second"}));
    const std::string index = StoredIndex(kDevice);
    // Spells out everything up to the date, so the header, line ends and attribute order are
    // checked exactly.
    const std::string prefix = "<?xml version=\"1.0\"?>\r\n<TOC>\r\n\t<File Description=\"debug\" "
                               "ThessilFileKey=\"key1\" Date=\"";
    ASSERT_EQ(prefix, index.substr(0, prefix.size())) << index;
    // strtol stops at the quote that closes the attribute, so the rest of the index does no harm.
    const long date = std::strtol(index.c_str() + prefix.size(), nullptr, 10);
    EXPECT_NEAR(double(std::time(nullptr)), double(date), 60.0);
    EXPECT_NE(std::string::npos,
              index.find(std::string("\" TWUID=\"") + kDeviceOwner + "\"/>\r\n</TOC>\r\n"));
    EXPECT_EQ(FileBytes(kSaveName), StoredSave(kDevice, "key1")) << "the stored save is the whole save file";
    // One index and one save. A community log-in would add the same pair for its own account.
    EXPECT_EQ(2u, storage_.Count()) << "the community account is not logged in";
}

TEST_F(CloudSaveTest, TheUploadReportsTheSaveWithItsKeys) {
    Report report;
    ASSERT_EQ(0, Save({"x"}, &report, "first"));
    EXPECT_EQ(0, report.result);
    ASSERT_EQ(1u, report.list.size());
    EXPECT_EQ(std::vector<std::string>{"key1"}, report.list[0]->fileKeys);
    EXPECT_EQ("first", report.list[0]->description);
    EXPECT_EQ(FileBytes(kSaveName), std::string(report.list[0]->data.begin(), report.list[0]->data.end()));
    EXPECT_EQ(0, std::memcmp(kDeviceKey, report.list[0]->owner.bytes, 16));
}

TEST_F(CloudSaveTest, ASecondUploadRewritesTheSameEntry) {
    ASSERT_EQ(0, Upload({"first"}, "one"));
    ASSERT_EQ(0, Upload({"second", "more"}, "two"));
    const std::string index = StoredIndex(kDevice);
    // With one entry present, the upload reuses it instead of adding a second one.
    EXPECT_EQ(std::string::npos, index.find("key2")) << index;
    EXPECT_NE(std::string::npos, index.find("<File Description=\"two\" ThessilFileKey=\"key1\"")) << index;
    EXPECT_EQ(std::string::npos, index.find("\"one\"")) << index;
    EXPECT_EQ(FileBytes(kSaveName), StoredSave(kDevice, "key1"));
}

TEST_F(CloudSaveTest, OfEqualDatesTheLaterEntryIsOverwritten) {
    const std::string first = fileEntry("key1", "1000", kDeviceOwner);
    storage_.Put(kDevice, kIndex, enciphered(indexText(first + fileEntry("key2", "1000", kDeviceOwner))));
    ASSERT_EQ(0, Upload({"x"}, "new"));
    const std::string index = StoredIndex(kDevice);
    // Dropping the last 8 characters, the closing tag with its line end, leaves the header and the
    // first entry. Finding that at position 0 shows that key1's entry was not altered.
    EXPECT_EQ(0u, index.find(indexText(first).substr(0, indexText(first).size() - 8))) << index;
    EXPECT_NE(std::string::npos, index.find("<File Description=\"new\" ThessilFileKey=\"key2\"")) << index;
    EXPECT_EQ(FileBytes(kSaveName), StoredSave(kDevice, "key2"));
}

TEST_F(CloudSaveTest, TheOldestEntryIsOverwrittenAndAMissingDateIsOldest) {
    // In the first case 100 is the smallest date, so key2 goes. In the second the entry without a
    // date counts as older than 200 and 300. In the third "9x" reads as 9, so 5 is the oldest;
    // were it read as 0, key2 would be chosen instead.
    struct Case {
        std::string dates[3];
        const char* key;
    } cases[] = {{{"300", "100", "200"}, "key2"}, {{"300", "", "200"}, "key2"}, {{"5", "9x", "7"}, "key1"}};
    for (const Case& c : cases) {
        std::string entries;
        // An empty date gives an entry with no Date attribute at all, and with the key "k". The
        // rewritten entry must then carry key2, not the key it held.
        for (int i = 0; i < 3; ++i)
            entries += c.dates[i].empty()
                           ? "\t<File ThessilFileKey=\"k\"/>\r\n"
                           : fileEntry("key" + std::to_string(i + 1), c.dates[i], kDeviceOwner);
        // Replaces the index left by the previous case, so each round starts from its own three
        // entries.
        storage_.Put(kDevice, kIndex, enciphered(indexText(entries)));
        ASSERT_EQ(0, Upload({"x"}, "new"));
        EXPECT_NE(std::string::npos,
                  StoredIndex(kDevice).find(std::string("Description=\"new\" ThessilFileKey=\"") + c.key))
            << c.key << StoredIndex(kDevice);
    }
}

TEST_F(CloudSaveTest, ACommunityLogInAddsItsAccountsKey) {
    LogInCommunity();
    Report report;
    ASSERT_EQ(0, Save({"x"}, &report));
    EXPECT_EQ(0, report.result);
    ASSERT_EQ(1u, report.list.size());
    // One key for each account. Both indexes were empty, so each account starts at key1 on its
    // own.
    EXPECT_EQ((std::vector<std::string>{"key1", "key1"}), report.list[0]->fileKeys);
    EXPECT_EQ(FileBytes(kSaveName), StoredSave(kDevice, "key1"));
    EXPECT_EQ(FileBytes(kSaveName), StoredSave(kCommunity, "key1"));
    EXPECT_NE(std::string::npos, StoredIndex(kCommunity).find("ThessilFileKey=\"key1\""));
}

TEST_F(CloudSaveTest, ListingWithoutAnIndexGives404AndAnEmptyIndexGives0) {
    CloudSaveList list;
    // The storage's 404 comes through as the result, which tells an account that has never
    // uploaded from one whose index has no entries.
    EXPECT_EQ(404, List(list));
    EXPECT_TRUE(list.empty());
    storage_.Put(kDevice, kIndex, enciphered(indexText("")));
    EXPECT_EQ(0, List(list));
    EXPECT_TRUE(list.empty());
}

TEST_F(CloudSaveTest, ADeviceSaveIsListedWhileTheCommunityAccountHasNoIndex) {
    // Uploaded before the log-in, so only the device account gets an index.
    ASSERT_EQ(0, Upload({"x"}));
    LogInCommunity();
    CloudSaveList list;
    EXPECT_EQ(0, List(list)) << "the device account listed a save: the community's 404 does not hide it";
    ASSERT_EQ(1u, list.size());
    EXPECT_TRUE(list[0]->fromDeviceAccount);
    EXPECT_EQ(std::vector<std::string>{"key1"}, list[0]->fileKeys);
}

TEST_F(CloudSaveTest, ListingReadsEveryEntry) {
    const std::string owner = ToBase64(std::string(reinterpret_cast<const char*>(kOtherKey), 16));
    // The first date has letters after its digits and must read as 1234567. The second entry has
    // only a key: it is still listed, with a date of 0.
    storage_.Put(kDevice, kIndex,
                 enciphered(indexText(fileEntry("key1", "1234567abc", owner) +
                                      "\t<File ThessilFileKey=\"key2\"/>\r\n")));
    CloudSaveList list;
    ASSERT_EQ(0, List(list));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(1234567u, list[0]->date);
    EXPECT_EQ("d", list[0]->description);
    EXPECT_EQ(0, std::memcmp(kOtherKey, list[0]->owner.bytes, 16));
    EXPECT_EQ(std::vector<std::string>{"key2"}, list[1]->fileKeys);
    EXPECT_EQ(0u, list[1]->date);
}

TEST_F(CloudSaveTest, AnOwnerLongerThanAnIdentifierKeepsItsFirstSixteenBytes) {
    // Thirty distinct characters from 'A' on, so the comparison shows which sixteen were kept: 'A'
    // to 'P'.
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += char('A' + i);
    storage_.Put(kDevice, kIndex, enciphered(indexText(fileEntry("key1", "1", ToBase64(thirty)))));
    CloudSaveList list;
    ASSERT_EQ(0, List(list));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(thirty.substr(0, 16), std::string(reinterpret_cast<const char*>(list[0]->owner.bytes), 16));
}

TEST_F(CloudSaveTest, ASaveOfAnotherOwnerRestoresAndLoadsWithTheCurrentKey) {
    // Writes a save as another player would, keeps its bytes for the cloud, then switches back to
    // the device key before restoring.
    manager_->SetUserKey(kOtherKey);
    ASSERT_EQ(0, Save({"their island", std::string(3000, 'z')}));
    const std::string theirs = FileBytes(kSaveName);
    // With the local file gone, what Load returns can only come from the restore.
    std::remove(sandbox_.file(Documents(kSaveName)).c_str());
    const std::string owner = ToBase64(std::string(reinterpret_cast<const char*>(kOtherKey), 16));
    storage_.Put(kDevice, kIndex, enciphered(indexText(fileEntry("key1", "10", owner))));
    storage_.Put(kDevice, "key1", ToBase64(theirs));

    manager_->SetUserKey(kDeviceKey);
    CloudSaveList list;
    ASSERT_EQ(0, List(list));
    ASSERT_EQ(1u, list.size());
    ASSERT_EQ(0, manager_->RestoreCloudSave(kSaveName, *list[0], false, nullptr, nullptr));
    // Load runs under the device key although the stored bytes were made under the other one, so
    // the restore must turn the save over to the current key, using the owner from the entry.
    EXPECT_EQ((std::vector<std::string>{"their island", std::string(3000, 'z')}), Load(2));
    EXPECT_FALSE(Exists("tempSaveFile"));
    EXPECT_FALSE(Exists("tempSaveFile.dat"));
}

TEST_F(CloudSaveTest, AFailedRestoreLeavesTheLocalSave) {
    ASSERT_EQ(0, Save({"mine"}));
    const std::string mine = FileBytes(kSaveName);
    // Names a key that the storage does not hold, so the download itself fails and the 404 is
    // passed on.
    CloudSave missing;
    missing.fromDeviceAccount = true;
    missing.fileKeys = {"key7"};
    EXPECT_EQ(404, manager_->RestoreCloudSave(kSaveName, missing, false, nullptr, nullptr));
    CloudSave damaged = missing;
    std::memcpy(damaged.owner.bytes, kDeviceKey, 16);
    // Keeps the first half of a good save and its last four bytes, with the middle cut out, so the
    // download succeeds and the content is wrong.
    storage_.Put(kDevice, "key7", ToBase64(mine.substr(0, mine.size() / 2) + mine.substr(mine.size() - 4)));
    // A negative result cannot be an HTTP status like the 404 above: the failure comes from
    // handling the data after the download.
    EXPECT_LT(manager_->RestoreCloudSave(kSaveName, damaged, false, nullptr, nullptr), 0);
    EXPECT_EQ(mine, FileBytes(kSaveName));
    EXPECT_FALSE(Exists("tempSaveFile"));
    EXPECT_FALSE(Exists("tempSaveFile.dat"));
}

TEST_F(CloudSaveTest, AnAsynchronousListingHandsItsRecordsToTheCallback) {
    ASSERT_EQ(0, Upload({"x"}));
    Report report;
    int32_t count = 0;
    CloudSaveList unused;
    // The 0 says only that the listing has started; the records go to the callback, so count and
    // unused are not checked.
    ASSERT_EQ(0, manager_->GetCloudSaves(count, unused, true, &Report::Receive, &report));
    ASSERT_TRUE(report.Wait());
    EXPECT_EQ(savemanager::OP_GET_CLOUD_SAVES, report.operation);
    EXPECT_EQ(0, report.result);
    ASSERT_EQ(1u, report.list.size());
    EXPECT_EQ(std::vector<std::string>{"key1"}, report.list[0]->fileKeys);
}

TEST_F(CloudSaveTest, AnAsynchronousRestoreReportsThroughTheCallback) {
    ASSERT_EQ(0, Upload({"cloud copy"}));
    CloudSaveList list;
    ASSERT_EQ(0, List(list));
    // Overwrites the local file after the upload, without touching the cloud. Loading "cloud copy"
    // at the end then proves that the restore replaced it.
    ASSERT_EQ(0, Save({"local"}));
    Report report;
    ASSERT_EQ(0, manager_->RestoreCloudSave(kSaveName, *list.at(0), true, &Report::Receive, &report));
    ASSERT_TRUE(report.Wait());
    EXPECT_EQ(savemanager::OP_RESTORE_CLOUD_SAVE, report.operation);
    EXPECT_EQ(0, report.result);
    EXPECT_EQ(std::vector<std::string>{"cloud copy"}, Load(1));
}

TEST_F(CloudSaveTest, AnUploadWhileTheLastOneRunsGivesBusyAndKeepsTheLocalSave) {
    // Holds back the answer to the first upload's index request, which keeps that upload running
    // for as long as the test needs. The 404 makes the index look absent, so the upload goes on to
    // create key1 once released.
    server_.Route("GET", "/data/me/TOC.XML*", [] {
        HttpReply reply = HttpReply::With(404, "none yet");
        reply.stallAfter = 0;
        return reply;
    }());
    Report first;
    Report second;
    // Uses Write, not Save: Save would wait for a report that cannot come while the server stalls.
    ASSERT_EQ(0, Write({"one"}, &first, "debug"));
    // Taken now, because the second Write replaces the local file.
    const std::string one = FileBytes(kSaveName);
    // Without this wait the second save could come before the first upload has reached the server.
    ASSERT_TRUE(server_.WaitForStall(20000));
    EXPECT_EQ(savemanager::RESULT_BUSY, Write({"two"}, &second, "debug"));
    EXPECT_EQ(std::vector<std::string>{"two"}, Load(1)) << "the local save is in place";
    // The route goes before the stall is released, so that later index requests reach the storage
    // again.
    server_.RemoveRoute("GET", "/data/me/TOC.XML*");
    server_.ReleaseStalls();
    ASSERT_TRUE(first.Wait());
    EXPECT_EQ(0, first.result);
    EXPECT_FALSE(second.done) << "the refused upload reports nothing";
    EXPECT_EQ(one, StoredSave(kDevice, "key1")) << "the first upload keeps the save it was given";
}

TEST_F(CloudSaveTest, DamagedIndexesStopWithTheirCodesAndStoreNothing) {
    struct Case {
        std::string stored;
        int32_t code;
    } cases[] = {{"not base64 at all!", savemanager::RESULT_DECRYPT_FAILED},
                 {"", savemanager::RESULT_DECRYPT_FAILED},
                 {enciphered("no xml <<< here"), savemanager::RESULT_INVALID_INDEX},
                 {enciphered("<!-- only a comment -->"), savemanager::RESULT_INVALID_INDEX},
                 // Cut, and closed once too often: the parse fails part-way.
                 {enciphered("<ToC><save fileKey=\"key1\" description=\"debug\"/>"),
                  savemanager::RESULT_INVALID_INDEX},
                 {enciphered("<ToC></ToC></ToC>"), savemanager::RESULT_INVALID_INDEX}};
    // Listing and uploading must stop with the same code. That key1 is never stored shows that the
    // upload reads the index before it sends the save.
    for (const Case& c : cases) {
        storage_.Put(kDevice, kIndex, c.stored);
        CloudSaveList list;
        EXPECT_EQ(c.code, List(list)) << c.stored;
        EXPECT_EQ(c.code, Upload({"x"})) << c.stored;
        std::string stored;
        EXPECT_FALSE(storage_.Get(kDevice, "key1", stored));
    }
}

TEST_F(CloudSaveTest, TimeOutsAndOtherFailuresStopTheUpload) {
    // Unlike a 404, which means no index yet and lets an upload go on, these statuses leave the
    // index unknown. Carrying on could overwrite existing entries, so nothing may be stored.
    for (const int status : {408, 500}) {
        storage_.Script(kIndex, status);
        CloudSaveList list;
        EXPECT_EQ(status, List(list));
        EXPECT_EQ(status, Upload({"x"}));
        EXPECT_EQ(0u, storage_.Count());
    }
}

TEST_F(CloudSaveTest, AFailedSaveUploadLeavesTheIndexUnchanged) {
    // Only the save's own request fails. The index is written after the save, so it never names a
    // save that did not arrive.
    storage_.Script("key1", 503);
    EXPECT_EQ(503, Upload({"x"}));
    std::string stored;
    EXPECT_FALSE(storage_.Get(kDevice, kIndex, stored));
}

// The manager going as the client's last holder cancels what its upload waits for: a storage that
// never answers does not hold it (nor the process's end).
TEST_F(CloudSaveTest, TheManagerGoesAtOnceWhileItsUploadWaitsForAStorageThatSaysNothing) {
    HttpReply silent;
    silent.silent = true;
    server_.Route("", "/data/*", silent);
    Report report;
    ASSERT_EQ(0, Write({"buffer"}, &report, "d"));
    // Waits until a storage request has arrived, so that the manager is destroyed while the upload
    // is really waiting for an answer.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        for (const auto& request : server_.Requests())
            if (request.path.rfind("/data/", 0) == 0) return true;
        return false;
    }));
    const auto started = std::chrono::steady_clock::now();
    SaveGameManager::DestroyInstance();
    // The instance is gone, so the fixture must not keep a pointer to it.
    manager_ = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    // Destroying the manager has to finish the upload first: the report is a local of this test,
    // and a later callback would write to a dead object.
    EXPECT_TRUE(report.done) << "the upload reported before the manager went";
    EXPECT_NE(0, report.result);
    EXPECT_FALSE(nexa::Nexa::IsInitialized());
}

// The manager does not initialise the platform client itself: until something else has, the save
// stays local.
TEST(CloudSaveOfflineTest, AnUploadFailsAfterTheLocalSave) {
    // A plain TEST with its own sandbox, because the fixture's SetUp would initialise the platform
    // client.
    testsupport::FsSandbox sandbox;
    unsetenv("FABLEMOOR_CONFIG_ADDRESS");
    SaveGameManager* manager = SaveGameManager::GetInstance();
    EXPECT_TRUE(manager->Initialize("a:b:1.0.0:ios"));
    // Shows that the manager's Initialize leaves the client alone; it also needs earlier tests to
    // have released theirs.
    EXPECT_FALSE(nexa::Nexa::IsInitialized());
    manager->SetUserKey(kDeviceKey);
    Report report;
    ASSERT_EQ(0, manager->BeginSaving(kSaveName));
    ASSERT_EQ(0, manager->WriteBuffer("x", 1));
    // Still 0, since the local save succeeded and the upload was started. The missing client shows
    // only in the report.
    ASSERT_EQ(0, manager->EndSaving("debug", true, &Report::Receive, &report));
    EXPECT_TRUE(std::ifstream(sandbox.file("Documents/save.dat")).good());
    ASSERT_TRUE(report.Wait());
    EXPECT_EQ(savemanager::OP_UPLOAD_SAVE_TO_CLOUD, report.operation);
    EXPECT_EQ(nexa::RESULT_NOT_INITIALIZED, report.result);
    SaveGameManager::DestroyInstance();
}

// An entry's owner that decodes to no byte (an empty value) leaves the owner all zeros; one longer
// than an identifier gives its first bytes.
TEST(CloudIndexTest, AnOwnerOfNoBytesIsAllZerosAndALongOneIsCut) {
    // The long owner must be cut to sixteen bytes, 'A' to 'P', which the first and last byte
    // check.
    const struct {
        const char* owner;
        uint8_t first;
    } cases[] = {{"", 0}, {"QUJDREVGR0hJSktMTU5PUFFSU1RVVldY", 'A'}};
    for (const auto& c : cases) {
        slim::XmlDocument document;
        // The node belongs to the document, which therefore has to live until ReadEntry is done.
        slim::XmlNode* entry = document.addChild("File", slim::ELEMENT);
        entry->addAttribute("TWUID", c.owner);
        savemanager::CloudSave save;
        // Filled with a value that is neither expected result, so the zeros for an empty owner
        // must have been written by ReadEntry and not simply left there.
        std::memset(save.owner.bytes, 0xEE, sizeof(save.owner.bytes));
        savemanager::cloudindex::ReadEntry(*entry, save);
        EXPECT_EQ(c.first, save.owner.bytes[0]) << c.owner;
        EXPECT_EQ(c.owner[0] ? 'P' : 0, save.owner.bytes[sizeof(save.owner.bytes) - 1]) << c.owner;
    }
}

} // namespace
