#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace slim {
struct XmlDocument;
struct XmlNode;
} // namespace slim

namespace twwt {
class Mutex;
}

namespace twot {

class TrackingConnection;

// A package: events joined by ",", posted to the tracking server in one request.
struct Message {
    int32_t id = -1; // -1 until numbered; 0 for priority packages
    uint8_t sent = 0;
    int32_t eventCount = 0;
    int32_t textLength = 0;
    uint8_t loaded = 0; // read from the data file by the last load
    std::string text;
};

enum EventKind : uint32_t { EVENT_NORMAL = 0, EVENT_PRIORITY = 1, EVENT_BATCHED = 2 };

struct CollectedEvent {
    int32_t eventId = 0;
    uint32_t kind = EVENT_NORMAL;
    std::string text;
};

enum SendState : int32_t {
    STATE_IDLE = 0,
    STATE_REQUEST_PACKAGE_ID = 1,
    STATE_WAIT_PACKAGE_ID = 2,
    STATE_SEND_PACKAGE = 3,
    STATE_WAIT_PACKAGE_REPLY = 4,
};

// One value of an event: an integer or a text.
struct EventValue {
    EventValue(int32_t number) : number(number) {} // NOLINT: every caller's integer converts
    EventValue(const char* text) : isText(true), text(text ? text : "") {}
    EventValue(std::string text) : isText(true), text(std::move(text)) {}
    bool isText = false;
    int32_t number = 0;
    std::string text;
};

// Where the manager keeps its queues, whom it talks to and how it reads the time and the network.
struct TrackingEnvironment {
    std::string documentsDirectory; // the queue files' folder
    std::string hosts[2];           // test and live server hosts; an empty host keeps tracking offline
    std::string interfaceName;      // the interface whose link-layer address names the device
    std::function<bool()> isNetworkReachable;
    // Seconds since 1970 and the microseconds within the second.
    std::function<void(uint64_t& seconds, uint32_t& microseconds)> now;

    // Hosts from FABLEMOOR_TRACKING_TEST_HOST and FABLEMOOR_TRACKING_HOST, the interface from
    // FABLEMOOR_TRACKING_INTERFACE ("en0" when unset), the system clock, and a network that is
    // reachable whenever a host is set.
    static TrackingEnvironment FromSettings(const std::string& documentsDirectory);
};

// Collects game events, packs them into packages, keeps the packages in queue files until the
// server has confirmed them, and sends them one at a time.
class TrackingManager {
public:
    static constexpr int32_t kFirstCheckMs = 3000;
    static constexpr int32_t kSendIntervalMs = 300000;
    static constexpr int32_t kMaxEventsPerPackage = 99;
    static constexpr size_t kMaxPackageText = 5000;
    static constexpr size_t kMaxPackagesInMemory = 100;
    static constexpr size_t kSaveAbovePackages = 200;
    static constexpr size_t kMaxValues = 20;
    // The largest last package id a server may name: the counter then still has room for every
    // package ever numbered after it, so it never wraps.
    static constexpr int32_t kLargestPackageId = std::numeric_limits<int32_t>::max() / 2;

    // Takes the definitions text (the content of "eventParameters.xml"); an empty one is read from
    // that file in the documents directory.
    TrackingManager(std::string gameVersion, int32_t gameId, uint32_t serverIndex, std::string definitions,
                    TrackingEnvironment environment);
    ~TrackingManager();
    TrackingManager(const TrackingManager&) = delete;
    TrackingManager& operator=(const TrackingManager&) = delete;

    static TrackingManager* GetInstance();
    static void DestroyInstance();

    void Update(int32_t elapsedMs);
    void SaveToDisk();
    // Any thread. Values beyond the event's parameters are dropped.
    void AddEvent(int32_t eventId, int32_t priority, const std::vector<EventValue>& values);

    // Read by tests and the bench.
    const std::vector<std::unique_ptr<Message>>& GetPackages() const { return packages_; }
    const std::vector<std::unique_ptr<Message>>& GetPriorityPackages() const { return priorityPackages_; }
    int32_t GetSendState() const { return state_; }
    int32_t GetCountdown() const { return countdown_; }
    int32_t GetPackageIdCounter() const { return packageIdCounter_; }
    int32_t GetLastSentPackageId() const { return lastSentPackageId_; }
    const std::string& GetDeviceId() const { return deviceId_; }
    const std::string& GetMacText() const { return macText_; }
    size_t GetCollectedCount();
    void WriteEvent(const std::string& text);
    void WritePriorityEvent(const std::string& text);

    // The connection's reply callback; reply text may be null.
    void OnServerReply(const char* reply, bool success);

private:
    void IndexEventParameters();
    void ProcessCollectedEvents();
    void CountBatchedEvent(const CollectedEvent& event);
    void AcknowledgePackages(int32_t lastSent);
    // A decimal id from 0 to kLargestPackageId, or -1 (none yet), up to the end of the text or of
    // its line.
    static bool ParsePackageId(const char* text, int32_t& id);
    std::string Stamp(const std::string& text) const;
    void WriteInto(std::vector<std::unique_ptr<Message>>& packages, const std::string& text, bool priority);
    bool IsNetworkReachable() const;
    bool RequestLastSentPackageId();
    bool SendPackage();
    void HandleServerError(int32_t code);
    void RemovePackageInFlight();
    std::string QueuePath(const char* name) const;
    int32_t LoadFromDisk();
    bool WriteDataFile(const std::string& oldPath, const std::string& newPath);

    int32_t fileOffset_ = 0;
    int32_t validEnd_ = 0; // end of the last whole record of the current data file
    int32_t currentDataFile_ = 1;
    std::vector<std::unique_ptr<Message>> packages_;
    std::vector<std::unique_ptr<Message>> priorityPackages_;
    std::deque<std::unique_ptr<CollectedEvent>> collected_;
    std::unique_ptr<twwt::Mutex> queueMutex_;
    std::unique_ptr<TrackingConnection> connection_;
    std::map<int32_t, slim::XmlNode*> eventTable_;
    std::unique_ptr<slim::XmlDocument> definitions_;
    std::map<std::string, int32_t> batchCounters_;
    bool reinjectBatches_ = true;
    int32_t countdown_ = kFirstCheckMs;
    int32_t gameId_;
    int32_t sendInterval_ = kSendIntervalMs;
    std::string gameVersion_;
    std::string deviceId_;
    std::string macText_;
    uint32_t serverIndex_;
    std::string protocolVersion_ = "1";
    bool priorityInFlight_ = false;
    TrackingEnvironment environment_;
    int32_t state_ = STATE_IDLE;
    int32_t failureCount_ = 0;
    int32_t lastSentPackageId_ = -1;
    int32_t packageIdCounter_ = -1;
    const Message* inFlight_ = nullptr;       // the package last posted
    const Message* takenThisRound_ = nullptr; // the package the server last took since the round began
};

// Link-layer address of the named Ethernet interface as "AA:BB:..", empty when there is none.
std::string GetMacAddress(const std::string& interfaceName);
// 32 lower-case hexadecimal digits.
std::string Md5Hex(const std::string& text);
// "00:00:00:00:00:00" for an empty MAC text, else its digest.
std::string DeviceIdFromMac(const std::string& macText);
// Replaces the 0 of the first `"count" : 0` with the value; false when the text has none.
bool PatchBatchCount(std::string& text, const std::string& value);

} // namespace twot
