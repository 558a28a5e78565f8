// The queue files: the data file (header and normal packages, under one of two names), the priority
// packages and the batch counters. Each is written under a temporary name and renamed, so a crash
// leaves the old file or the new one, never a cut one.
#include "online/tracking/TrackingManager.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace twot {
namespace {

constexpr char kDataFile1[] = "tracking_data1.dat";
constexpr char kDataFile2[] = "tracking_data2.dat";
constexpr char kPriorityFile[] = "prio_tracking_data.dat";
constexpr char kBatchFile[] = "batched_tracked_events.dat";
constexpr char kTemporarySuffix[] = ".tmp";
// The last sent package id and the package id counter, four bytes each.
constexpr int32_t kHeaderSize = 8;
constexpr int32_t kRecordOverhead = 14;   // id, sent, count, length and the zero byte
constexpr int32_t kLengthFieldOffset = 9; // after the id, sent and count
constexpr int32_t kCounterOverhead = 9;   // length, the key's zero byte and the count
constexpr size_t kCopyChunk = 102400;
constexpr size_t kAllPackages = std::numeric_limits<size_t>::max();
// Must match the output of serialise character for character, including the spaces around the
// colon.
constexpr char kCountMember[] = "\"count\" : 0";
// The literal has 11 characters and sizeof gives 12 with its zero byte, so the offset is 10, the
// position of the 0.
constexpr size_t kCountValueOffset = sizeof kCountMember - 2;

struct File {
    explicit File(const std::string& path, const char* mode) : handle(std::fopen(path.c_str(), mode)) {}
    ~File() {
        if (handle) std::fclose(handle);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // fclose writes out buffered data and can fail, so writers need its result. The handle is
    // cleared either way, which keeps the destructor from closing it twice.
    bool Close() {
        const bool closed = handle && std::fclose(handle) == 0;
        handle = nullptr;
        return closed;
    }
    std::FILE* handle;
};

// Leaves the position at the start of the file; a caller that wants to read from elsewhere has to
// seek afterwards. Failure counts as an empty file.
int64_t fileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(file);
    std::rewind(file);
    return size < 0 ? 0 : size;
}

// Writes the lowest byte first whatever the machine's own order: 300 becomes 2C 01 00 00. readInt
// reverses this.
bool writeInt(std::FILE* file, int32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
    return std::fwrite(bytes, 1, 4, file) == 4;
}

bool readInt(std::FILE* file, int32_t& value) {
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4) return false;
    value = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24);
    return true;
}

bool writeRecord(std::FILE* file, const Message& package) {
    return writeInt(file, package.id) && std::fputc(package.sent, file) != EOF &&
           writeInt(file, package.eventCount) && writeInt(file, int32_t(package.text.size())) &&
           std::fwrite(package.text.c_str(), 1, package.text.size() + 1, file) == package.text.size() + 1;
}

// A whole record that fits in the bytes left, with its zero byte; null otherwise.
std::unique_ptr<Message> readRecord(std::FILE* file, int64_t bytesLeft) {
    auto package = std::make_unique<Message>();
    int32_t length = 0;
    int sent = EOF;
    // The reads run in file order and stop at the first failure. The length is checked against the
    // bytes left before the text is resized, so a damaged length cannot ask for a huge buffer.
    if (bytesLeft < kRecordOverhead || !readInt(file, package->id) || (sent = std::fgetc(file)) == EOF ||
        !readInt(file, package->eventCount) || !readInt(file, length) || length < 0 ||
        int64_t(length) > bytesLeft - kRecordOverhead)
        return nullptr;
    package->sent = uint8_t(sent);
    package->text.resize(size_t(length) + 1);
    // The zero byte is read along with the text as a check that the record ends where its length
    // says, and is then removed.
    if (std::fread(&package->text[0], 1, package->text.size(), file) != package->text.size() ||
        package->text.back() != '\0')
        return nullptr;
    package->text.pop_back();
    package->textLength = length;
    package->loaded = 1;
    return package;
}

// Reads whole records from the offset (the current position) into the packages while fewer than the
// limit are held; the offset just past the last one read.
int64_t readRecords(std::FILE* file, int64_t offset, int64_t size, size_t limit,
                    std::vector<std::unique_ptr<Message>>& packages) {
    while (offset < size && packages.size() < limit) {
        std::unique_ptr<Message> package = readRecord(file, size - offset);
        if (!package) break;
        offset += kRecordOverhead + package->textLength;
        packages.push_back(std::move(package));
    }
    return offset;
}

// Skips whole records from the current position; the offset just past the last one that is whole.
int64_t skipRecords(std::FILE* file, int64_t offset, int64_t size) {
    // Reads just the length and the closing zero byte of a record. For a record at 8 with a text
    // of 20, the length is at 17, the zero byte at 41 and the next record at 42.
    while (size - offset >= kRecordOverhead) {
        int32_t length = 0;
        if (std::fseek(file, long(offset + kLengthFieldOffset), SEEK_SET) != 0 || !readInt(file, length) ||
            length < 0 || int64_t(length) > size - offset - kRecordOverhead)
            break;
        if (std::fseek(file, long(offset + kRecordOverhead - 1 + length), SEEK_SET) != 0 ||
            std::fgetc(file) != 0)
            break;
        offset += kRecordOverhead + length;
    }
    return offset;
}

// Writes under a temporary name, then puts the file in place.
template <typename Writer> bool replaceFile(const std::string& path, Writer write) {
    const std::string temporary = path + kTemporarySuffix;
    File file(temporary, "wb");
    if (!file.handle) return false;
    // The order matters: the data is flushed and the file closed before the rename, so a failed
    // write never replaces the old file. On failure the temporary file is removed.
    if (!write(file.handle) || std::fflush(file.handle) != 0 || !file.Close() ||
        std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

bool PatchBatchCount(std::string& text, const std::string& value) {
    const size_t at = text.find(kCountMember);
    if (at == std::string::npos) return false;
    // A value of 10 turns the member into "count" : 10; the text may grow, as only the single 0 is
    // replaced.
    text.replace(at + kCountValueOffset, 1, value);
    return true;
}

std::string TrackingManager::QueuePath(const char* name) const {
    return environment_.documentsDirectory + "/" + name;
}

// Writes the header, the loaded packages, the records still on disk and then the packages made
// since the load, which keeps the queue in order. With 250 stored packages, 100 loaded and 5 new,
// the 150 in between are copied as raw bytes.
bool TrackingManager::WriteDataFile(const std::string& oldPath, const std::string& newPath) {
    File old(oldPath, "rb");
    return replaceFile(newPath, [&](std::FILE* file) {
        if (!writeInt(file, lastSentPackageId_) || !writeInt(file, packageIdCounter_)) return false;
        size_t next = 0;
        // Loaded packages are at the front, because LoadFromDisk fills an empty queue and
        // WriteInto appends. They are written from memory, since their events or ids may have
        // changed.
        for (; next < packages_.size() && packages_[next]->loaded; ++next)
            if (!writeRecord(file, *packages_[next])) return false;
        // Without an earlier data file both offsets are 0 and nothing is copied. Stopping at
        // validEnd_ leaves a cut record at the end of the old file behind.
        if (old.handle && validEnd_ > fileOffset_ && std::fseek(old.handle, fileOffset_, SEEK_SET) == 0) {
            std::vector<char> chunk(kCopyChunk);
            for (int64_t left = validEnd_ - fileOffset_; left > 0;) {
                // The chunk limits memory use: 250000 bytes are copied as 102400, 102400 and
                // 45200.
                const size_t want = size_t(std::min<int64_t>(left, int64_t(kCopyChunk)));
                if (std::fread(chunk.data(), 1, want, old.handle) != want ||
                    std::fwrite(chunk.data(), 1, want, file) != want)
                    return false;
                left -= int64_t(want);
            }
        }
        for (; next < packages_.size(); ++next)
            if (!writeRecord(file, *packages_[next])) return false;
        return true;
    });
}

// Writes the data file under the name not in use, since the old one is still being read during the
// write. If that fails, the old file and the queues in memory stay as they are.
void TrackingManager::SaveToDisk() {
    const std::string oldPath = QueuePath(currentDataFile_ == 1 ? kDataFile1 : kDataFile2);
    const std::string newPath = QueuePath(currentDataFile_ == 1 ? kDataFile2 : kDataFile1);
    if (!WriteDataFile(oldPath, newPath)) return;
    // LoadFromDisk tries kDataFile2 first, so an old file left under that name would hide the new
    // one.
    std::remove(oldPath.c_str());
    // The value is 1 for kDataFile1 and -1 for kDataFile2.
    currentDataFile_ = -currentDataFile_;
    replaceFile(QueuePath(kPriorityFile), [&](std::FILE* file) {
        for (const std::unique_ptr<Message>& package : priorityPackages_)
            if (!writeRecord(file, *package)) return false;
        return true;
    });
    replaceFile(QueuePath(kBatchFile), [&](std::FILE* file) {
        for (const auto& [key, count] : batchCounters_)
            if (!writeInt(file, int32_t(key.size())) ||
                std::fwrite(key.c_str(), 1, key.size() + 1, file) != key.size() + 1 || !writeInt(file, count))
                return false;
        return true;
    });
    // The reload replaces the Message objects, so pointers and references to them from before the
    // save are no longer valid.
    fileOffset_ = LoadFromDisk();
}

// Rebuilds the queues from the files and returns the offset behind the last package taken into
// memory, which the callers store in fileOffset_.
int32_t TrackingManager::LoadFromDisk() {
    packages_.clear();
    priorityPackages_.clear();
    currentDataFile_ = -1;
    File data(QueuePath(kDataFile2), "rb");
    if (!data.handle) {
        currentDataFile_ = 1;
        data.handle = std::fopen(QueuePath(kDataFile1).c_str(), "rb");
    }
    if (!data.handle || !readInt(data.handle, lastSentPackageId_) ||
        !readInt(data.handle, packageIdCounter_)) {
        // Without a readable header the queue starts empty with both ids unknown, and the zero
        // offsets tell WriteDataFile that there is nothing to copy.
        lastSentPackageId_ = -1;
        packageIdCounter_ = -1;
        validEnd_ = 0;
        return 0;
    }
    // A counter that wrapped before its ids were checked is unknown again: the server's next id
    // numbers the packages.
    if (packageIdCounter_ < -1) packageIdCounter_ = -1;
    if (lastSentPackageId_ < -1) lastSentPackageId_ = -1;
    const int64_t size = fileSize(data.handle);
    std::fseek(data.handle, kHeaderSize, SEEK_SET);
    const int64_t taken = readRecords(data.handle, kHeaderSize, size, kMaxPackagesInMemory, packages_);
    // Records beyond the memory limit are only checked for being whole; validEnd_ is the end of
    // the last good one.
    validEnd_ = int32_t(skipRecords(data.handle, taken, size));
    data.Close();

    File priority(QueuePath(kPriorityFile), "rb");
    if (priority.handle)
        readRecords(priority.handle, 0, fileSize(priority.handle), kAllPackages, priorityPackages_);

    batchCounters_.clear();
    File batches(QueuePath(kBatchFile), "rb");
    if (batches.handle) {
        const int64_t batchSize = fileSize(batches.handle);
        // Each entry takes 9 bytes plus its key, so a key of 20 characters advances by 29. Reading
        // stops at the first damaged entry and keeps those before it.
        for (int64_t read = 0; read < batchSize;) {
            int32_t length = 0;
            int32_t count = 0;
            std::string key;
            if (!readInt(batches.handle, length) || length < 0 ||
                int64_t(length) > batchSize - read - kCounterOverhead)
                break;
            key.resize(size_t(length) + 1);
            if (std::fread(&key[0], 1, key.size(), batches.handle) != key.size() || key.back() != '\0' ||
                !readInt(batches.handle, count))
                break;
            key.pop_back();
            batchCounters_[key] = count;
            read += kCounterOverhead + length;
        }
    }
    // Only the first load that gets this far turns leftover counters into events: 7 counted
    // towards a batch of 10 go out as one event with the count 7. Later reloads, after each save,
    // keep the counters so that running batches go on.
    if (reinjectBatches_) {
        for (const auto& [key, count] : batchCounters_) {
            std::string text = key;
            if (PatchBatchCount(text, std::to_string(count))) WriteEvent(text);
        }
        reinjectBatches_ = false;
        batchCounters_.clear();
    }
    return int32_t(taken);
}

} // namespace twot
