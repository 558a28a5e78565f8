/*
 * Turns collected events into numbered packages and drives their delivery as a state machine that
 * Update advances. In the idle state Update drains the collected events and counts down to the
 * next round; a round asks the server for the last package id it has, drops the packages up to
 * that id and sends the next one. Answers come back through the connection's Poll into
 * OnServerReply, which chooses the next state. Normal packages stay queued until a later id answer
 * confirms them, while priority packages skip the numbering and leave the queue when their post
 * succeeds.
 */
#include "online/tracking/TrackingManager.h"

#include "online/tracking/TrackingConnection.h"
#include "twf/log/Log.h"
#include "twwebtools/Mutex.h"

#include "SlimXml/XmlDocument.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace twot {
namespace {

TrackingManager* instance = nullptr;

// An elapsed time outside 0 to the send interval counts as this.
constexpr int32_t kUnlikelyElapsedMs = 100;
constexpr int32_t kMaxFailures = 3;
constexpr char kTokenPlaceholder[] = "INSERT_TOKEN_HERE";
constexpr char kTimePlaceholder[] = "INSERT_TS_HERE";
constexpr char kEventNumberPlaceholder[] = "INSERT_EVENT_NR";
constexpr char kNoPackageYet[] = "-1";

void replaceFirst(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text
// cannot cause an endless loop.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

void onReply(const char* reply, bool success, TrackingManager* owner) {
    owner->OnServerReply(reply, success);
}

template <typename... Values> void report(const char* format, Values... values) {
    // A line without values goes out as it stands, so a '%' in it is never read as a format.
    if constexpr (sizeof...(Values) == 0)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "%s", format);
    else
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, format, values...);
}

// The value is inserted without escaping, so it must not contain quotes or backslashes. Numbers
// passed through here become JSON strings.
std::string quoted(const std::string& key, const std::string& value) {
    return "\"" + key + "\":\"" + value + "\"";
}

} // namespace

TrackingManager::TrackingManager(std::string gameVersion, int32_t gameId, uint32_t serverIndex,
                                 std::string definitions, TrackingEnvironment environment)
    : queueMutex_(std::make_unique<twwt::Mutex>()), gameId_(gameId), gameVersion_(std::move(gameVersion)),
      serverIndex_(serverIndex), environment_(std::move(environment)) {
    macText_ = GetMacAddress(environment_.interfaceName);
    deviceId_ = DeviceIdFromMac(macText_);
    instance = this;
    state_ = STATE_IDLE;
    definitions_ = std::make_unique<slim::XmlDocument>();
    if (!definitions.empty()) {
        if (definitions_->loadFromCopy(definitions.data(), definitions.size())) IndexEventParameters();
    } else if (definitions_->loadFromFile(QueuePath("eventParameters.xml").c_str())) {
        IndexEventParameters();
    }
    // The offset marks where the records still waiting on disk begin; WriteDataFile copies them
    // from there.
    fileOffset_ = LoadFromDisk();
    priorityInFlight_ = false;
    connection_ = std::make_unique<TrackingConnection>();
    connection_->SetReplyCallback(onReply, this);
    // The environment has two hosts. Any other index leaves the host empty, and IsNetworkReachable
    // then keeps the manager offline.
    if (serverIndex_ < 2) connection_->SetHost(environment_.hosts[serverIndex_]);
}

TrackingManager::~TrackingManager() {
    SaveToDisk();
    connection_.reset();
    if (instance == this) instance = nullptr;
}

TrackingManager* TrackingManager::GetInstance() {
    return instance;
}

void TrackingManager::DestroyInstance() {
    delete instance;
    instance = nullptr;
}

size_t TrackingManager::GetCollectedCount() {
    queueMutex_->Lock();
    const size_t count = collected_.size();
    queueMutex_->Unlock();
    return count;
}

// The lock is held for the whole drain, so AddEvent on another thread waits meanwhile. The
// functions called here must not take queueMutex_ themselves.
void TrackingManager::ProcessCollectedEvents() {
    queueMutex_->Lock();
    while (!collected_.empty()) {
        std::unique_ptr<CollectedEvent> event = std::move(collected_.front());
        collected_.pop_front();
        if (event->kind == EVENT_NORMAL)
            WriteEvent(event->text);
        else if (event->kind == EVENT_PRIORITY)
            WritePriorityEvent(event->text);
        else if (event->kind == EVENT_BATCHED)
            CountBatchedEvent(*event);
    }
    queueMutex_->Unlock();
}

// The microseconds are padded to six digits: 12 seconds and 42 microseconds give the token
// "12.000042" and the time "12".
std::string TrackingManager::Stamp(const std::string& text) const {
    uint64_t seconds = 0;
    uint32_t microseconds = 0;
    environment_.now(seconds, microseconds);
    char token[48];
    std::snprintf(token, sizeof token, "%lu.%06lu", static_cast<unsigned long>(seconds),
                  static_cast<unsigned long>(microseconds));
    std::string stamped = text;
    replaceFirst(stamped, kTokenPlaceholder, token);
    replaceFirst(stamped, kTimePlaceholder, std::to_string(seconds));
    return stamped;
}

// Appends the event to the first package with room, or opens a new one at the back of the queue.
void TrackingManager::WriteInto(std::vector<std::unique_ptr<Message>>& packages, const std::string& text,
                                bool priority) {
    std::string stamped = Stamp(text);
    for (std::unique_ptr<Message>& package : packages) {
        // A sent package is closed, because the server may already hold it under its id. The size
        // test is strict: 4990 characters held and 10 more make 5000, so the event goes elsewhere.
        // An event too long for any existing package still gets one of its own.
        if (stamped.size() + size_t(package->textLength) >= kMaxPackageText ||
            package->eventCount >= kMaxEventsPerPackage || package->sent)
            continue;
        // Events are numbered from 0 within their package, so the count before the increment is
        // the number of this event.
        replaceAll(stamped, kEventNumberPlaceholder, std::to_string(package->eventCount));
        ++package->eventCount;
        package->text += "," + stamped;
        package->textLength = int32_t(package->text.size());
        return;
    }
    auto package = std::make_unique<Message>();
    package->eventCount = 1;
    // While the counter is -1 the server's last id is unknown, and a normal package keeps -1 until
    // AcknowledgePackages numbers it. With the counter at 4, the new package gets 5.
    if (priority) {
        package->id = 0;
    } else if (packageIdCounter_ != -1) {
        package->id = ++packageIdCounter_;
    }
    replaceAll(stamped, kEventNumberPlaceholder, "0");
    package->text = std::move(stamped);
    package->textLength = int32_t(package->text.size());
    packages.push_back(std::move(package));
    // A negative countdown lets the Update that is draining the events start a round at once
    // instead of waiting for the interval.
    if (priority) countdown_ = -1;
}

void TrackingManager::WriteEvent(const std::string& text) {
    WriteInto(packages_, text, false);
}

void TrackingManager::WritePriorityEvent(const std::string& text) {
    WriteInto(priorityPackages_, text, true);
}

// Counts equal events and writes one event for the whole batch. The key is the full text, so
// events with the same id but different values are counted apart. With a batch_size of 10, nine
// events only raise the counter and the tenth writes one event with the count 10.
void TrackingManager::CountBatchedEvent(const CollectedEvent& event) {
    const auto definition = eventTable_.find(event.eventId);
    const slim::XmlAttribute* sizeAttribute =
        definition == eventTable_.end() ? nullptr : definition->second->findAttribute("batch_size");
    const std::string sizeText = sizeAttribute ? sizeAttribute->value : "";
    const uint32_t batchSize = uint32_t(std::strtoul(sizeText.c_str(), nullptr, 10));
    const int32_t count = ++batchCounters_[event.text];
    if (uint32_t(count) < batchSize) return;
    // A copy is patched, because the unpatched text is still needed as the key to erase below.
    std::string text = event.text;
    PatchBatchCount(text, std::to_string(batchSize));
    WriteEvent(text);
    batchCounters_.erase(event.text);
}

bool TrackingManager::IsNetworkReachable() const {
    if (serverIndex_ >= 2 || environment_.hosts[serverIndex_].empty()) return false;
    return environment_.isNetworkReachable && environment_.isNetworkReachable();
}

// Each call handles one state. The countdown runs only in the idle state, so time spent waiting
// for answers is not counted.
void TrackingManager::Update(int32_t elapsedMs) {
    switch (state_) {
    case STATE_IDLE:
        if (elapsedMs < 0 || elapsedMs > sendInterval_) elapsedMs = kUnlikelyElapsedMs;
        countdown_ -= elapsedMs;
        // Draining comes before the countdown test because a new priority package sets the
        // countdown to -1.
        ProcessCollectedEvents();
        // Saving also reloads, which leaves at most kMaxPackagesInMemory stored packages in memory
        // and the rest in the file.
        if (packages_.size() > kSaveAbovePackages) SaveToDisk();
        if (countdown_ >= 0) return;
        if (IsNetworkReachable()) {
            // A new round may send a package again that the server took in an earlier round but
            // has not yet counted.
            takenThisRound_ = nullptr;
            // Priority packages carry the id 0 and need no answer about the last id, so they are
            // sent first.
            if (!priorityPackages_.empty())
                state_ = STATE_SEND_PACKAGE;
            else if (!packages_.empty())
                state_ = STATE_REQUEST_PACKAGE_ID;
        } else {
            SaveToDisk();
        }
        countdown_ = sendInterval_;
        return;
    case STATE_REQUEST_PACKAGE_ID:
        // Reached with empty queues after the last priority package was accepted; there is nothing
        // left to ask about.
        if (packages_.empty() && priorityPackages_.empty()) {
            SaveToDisk();
            state_ = STATE_IDLE;
        } else {
            state_ = RequestLastSentPackageId() ? STATE_WAIT_PACKAGE_ID : STATE_IDLE;
        }
        return;
    case STATE_WAIT_PACKAGE_ID:
    case STATE_WAIT_PACKAGE_REPLY:
        // Poll can call OnServerReply before it returns, so state_ may have changed after this
        // line.
        connection_->Poll();
        return;
    case STATE_SEND_PACKAGE:
        state_ = SendPackage() ? STATE_WAIT_PACKAGE_REPLY : STATE_IDLE;
        return;
    default:
        state_ = STATE_IDLE;
    }
}

// Chooses the next state from the answer to the request in flight. Both kinds of request share
// failureCount_: a failure below the limit leads to another id request, and reaching kMaxFailures
// saves the queues and waits for the next interval.
void TrackingManager::OnServerReply(const char* reply, bool success) {
    if (state_ == STATE_WAIT_PACKAGE_ID) {
        if (!success) {
            if (++failureCount_ < kMaxFailures) {
                state_ = STATE_REQUEST_PACKAGE_ID;
                return;
            }
            failureCount_ = 0;
            SaveToDisk();
            state_ = STATE_IDLE;
            return;
        }
        // The id follows the first bar: "200|17" means that the server has everything up to 17.
        // Without a bar nothing is confirmed and sending goes on.
        const char* bar = reply ? std::strchr(reply, '|') : nullptr;
        int32_t last = 0;
        if (bar && !ParsePackageId(bar + 1, last)) {
            report("Tracking: the server's last package id \"%.32s\" is refused\n", bar + 1);
            failureCount_ = 0;
            SaveToDisk();
            state_ = STATE_IDLE;
            return;
        }
        if (bar) {
            lastSentPackageId_ = last;
            // The counter is only raised, and this must happen before AcknowledgePackages.
            // Otherwise an unnumbered package could get an id at or below the confirmed one and be
            // dropped without having been sent.
            if (packageIdCounter_ < last) packageIdCounter_ = last;
            AcknowledgePackages(last);
        }
        // A server that took the package it was sent but does not count it yet is asked again at the
        // next send interval, not at once.
        const bool notCounted = priorityPackages_.empty() && !packages_.empty() && packages_.front()->sent &&
                                packages_.front().get() == takenThisRound_;
        if ((packages_.empty() && priorityPackages_.empty()) || notCounted) {
            SaveToDisk();
            state_ = STATE_IDLE;
        } else {
            state_ = STATE_SEND_PACKAGE;
        }
    } else if (state_ == STATE_WAIT_PACKAGE_REPLY) {
        if (success) {
            // A normal package stays queued after a successful post until an id answer confirms
            // it. A priority package has no id of its own to confirm and is erased right here.
            if (!priorityInFlight_) takenThisRound_ = inFlight_;
            if (priorityInFlight_ && !priorityPackages_.empty())
                priorityPackages_.erase(priorityPackages_.begin());
            priorityInFlight_ = false;
            state_ = STATE_REQUEST_PACKAGE_ID;
            return;
        }
        // The retry asks for the last id first, since the package may have arrived although its
        // answer failed.
        if (++failureCount_ < kMaxFailures) {
            state_ = STATE_REQUEST_PACKAGE_ID;
        } else {
            failureCount_ = 0;
            // The error is handled before the save, so a dropped package is missing from the files
            // too, and before priorityInFlight_ is cleared below, because RemovePackageInFlight
            // uses it to pick the queue.
            if (reply) HandleServerError(int32_t(std::strtol(reply, nullptr, 10)));
            SaveToDisk();
            state_ = STATE_IDLE;
        }
        priorityInFlight_ = false;
    } else {
        state_ = STATE_IDLE;
    }
}

// "17" and "17|x" give 17 and "-1" gives -1, while an empty text, "17x" and "-12" are refused. The
// id is left untouched on refusal.
bool TrackingManager::ParsePackageId(const char* text, int32_t& id) {
    // "-1": nothing received yet.
    const bool none = std::strncmp(text, kNoPackageYet, sizeof(kNoPackageYet) - 1) == 0;
    const char* end = none ? text + sizeof(kNoPackageYet) - 1 : text;
    int64_t value = none ? -1 : 0;
    for (; !none && *end >= '0' && *end <= '9'; ++end) {
        value = value * 10 + (*end - '0');
        // Testing after each digit stops a long row of digits before the 64-bit value can
        // overflow.
        if (value > kLargestPackageId) return false;
    }
    if (end == text || (*end != '\0' && *end != '|' && *end != '\r' && *end != '\n')) return false;
    id = int32_t(value);
    return true;
}

// Drops the confirmed packages and numbers those still at -1. After an answer of 17, packages 16,
// 17 and -1 become a single package with the id 18. A freshly numbered package is looked at once
// more and kept, because its id lies above lastSent.
void TrackingManager::AcknowledgePackages(int32_t lastSent) {
    for (size_t i = 0; i < packages_.size();) {
        Message& package = *packages_[i];
        if (package.id >= 0 && package.id <= lastSent) {
            packages_.erase(packages_.begin() + std::ptrdiff_t(i));
            i = 0;
        } else if (package.id == -1) {
            package.id = ++packageIdCounter_;
        } else {
            ++i;
        }
    }
}

bool TrackingManager::RequestLastSentPackageId() {
    const std::string body = "{" + quoted("twdid", deviceId_) + "," +
                             quoted("tgid", std::to_string(gameId_)) + "," + quoted("mac", macText_) + "," +
                             quoted("proto_ver", protocolVersion_) + "}";
    return connection_->Post(true, body);
}

// Posts the front package, priority queue first. It is marked as sent before the post, so
// WriteInto adds no more events to it.
bool TrackingManager::SendPackage() {
    uint64_t seconds = 0;
    uint32_t microseconds = 0;
    environment_.now(seconds, microseconds);
    Message* package = nullptr;
    if (!priorityPackages_.empty()) {
        priorityInFlight_ = true;
        package = priorityPackages_.front().get();
    } else if (!packages_.empty()) {
        package = packages_.front().get();
    } else {
        return false;
    }
    package->sent = 1;
    inFlight_ = package;
    const std::string body = "{" + quoted("pkg_id", std::to_string(package->id)) + "," +
                             quoted("tgid", std::to_string(gameId_)) + "," + quoted("twdid", deviceId_) +
                             "," + quoted("ts", std::to_string(seconds)) + "," + quoted("mac", macText_) +
                             "," + quoted("proto_ver", protocolVersion_) + ",\"events\":[" + package->text +
                             "]}";
    return connection_->Post(false, body);
}

// The package in flight is the front one, because SendPackage takes the front and WriteInto adds
// new packages at the back.
void TrackingManager::RemovePackageInFlight() {
    if (priorityInFlight_) {
        if (!priorityPackages_.empty()) priorityPackages_.erase(priorityPackages_.begin());
        priorityInFlight_ = false;
    } else if (!packages_.empty()) {
        packages_.erase(packages_.begin());
    }
}

// The codes 409, 410 and 415 drop the package, so that one the server refuses does not block the
// queue. The other codes leave it queued for a later round.
void TrackingManager::HandleServerError(int32_t code) {
    constexpr char kNotRegistered[] =
        "\n [TWOT]  %d \x96 Save failed \x96 Game is not registered for tracking  \n";
    switch (code) {
    case 409:
        RemovePackageInFlight();
        break;
    case 410:
        report(
            "\n [TWOT]  410 Invalid request format. Check TWXPlayer for urlencoded/json format selection \n");
        RemovePackageInFlight();
        break;
    case 411:
        report(kNotRegistered, code);
        break;
    case 415:
        report(kNotRegistered, code);
        RemovePackageInFlight();
        break;
    case 416:
        report("\n [TWOT]  416 \x96 Save failed \x96 Mac address is invalid \n");
        break;
    default:
        break;
    }
}

} // namespace twot
