/*
 * Gives the tracking tests a manager that runs in a temporary folder with a fixed clock and a
 * switchable network, plus helpers to build and check its queue files byte by byte. Managers made
 * by one test share the folder, so releasing one and making another acts as a restart. The free
 * functions below share one record layout: AppendRecord writes it, StrictRecords reads it back,
 * and BigEvent supplies texts that can be told apart by number.
 */
#pragma once

#include "online/tracking/TrackingManager.h"

#include "support/ByteWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trackingtest {

// With this clock the time stamps in the tests are fixed: the microseconds are padded to six
// digits, which gives 1700000000.000042.
constexpr uint64_t kSeconds = 1700000000;
constexpr uint32_t kMicroseconds = 42;
constexpr int32_t kGameId = 7;

// Event 1: two values; 2: batched by 3 with a key that holds the letters "count"; 3: batched by 5.
constexpr char kDefinitions[] = "<events>"
                                "<event id=\"1\" batchable=\"false\"><p>level</p><p>note</p></event>"
                                "<event id=\"2\" batchable=\"true\" batch_size=\"3\"><p>account</p></event>"
                                "<event id=\"3\" batchable=\"TRUE\" batch_size=\"5\"><p>level</p></event>"
                                "<event id=\"4\" batchable=\"True\" batch_size=\"5\"><p>level</p></event>"
                                "</events>";

class TrackingTest : public ::testing::Test {
protected:
    // The reachability callback captures the fixture and reads reachable_ at each call, so a test
    // can switch the network while a manager runs, but the manager must not outlive the fixture.
    twot::TrackingEnvironment Environment(const std::string& host = "") {
        twot::TrackingEnvironment environment;
        environment.documentsDirectory = dir_.path();
        environment.hosts[1] = host;
        environment.interfaceName = "";
        environment.isNetworkReachable = [this] { return reachable_; };
        environment.now = [](uint64_t& seconds, uint32_t& microseconds) {
            seconds = kSeconds;
            microseconds = kMicroseconds;
        };
        return environment;
    }
    std::unique_ptr<twot::TrackingManager> Make(const std::string& host = "") {
        return std::make_unique<twot::TrackingManager>("1.2", kGameId, 1, kDefinitions, Environment(host));
    }
    void RemoveQueueFiles() const {
        for (const char* name : {"tracking_data1.dat", "tracking_data2.dat", "prio_tracking_data.dat",
                                 "batched_tracked_events.dat"})
            std::remove(Path(name).c_str());
    }
    std::string Path(const std::string& name) const { return dir_.file(name); }
    // A file that does not exist reads as "", just like an empty one, so tests that care about the
    // difference open the file themselves.
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file when this returns.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    testsupport::TempDir dir_;
    bool reachable_ = true;
};

// One package record as the queue files hold it.
inline void AppendRecord(std::string& out, int32_t id, uint8_t sent, int32_t count, const std::string& text) {
    // Layout: id 4 bytes, sent flag 1, event count 4, text length 4, the text, then a zero byte
    // that the length does not count. A text of 3000 bytes thus takes 3014.
    testsupport::ByteWriter writer(out);
    writer.u32(uint32_t(id));
    writer.bytes(std::string(1, char(sent)));
    writer.u32(uint32_t(count));
    writer.u32(uint32_t(text.size()));
    writer.bytes(text);
    writer.bytes(std::string(1, '\0'));
}

inline std::string DataFileHeader(int32_t lastSent, int32_t counter) {
    std::string out;
    testsupport::ByteWriter writer(out);
    writer.u32(uint32_t(lastSent));
    writer.u32(uint32_t(counter));
    return out;
}

// The texts of every record of a data file read strictly; none when any byte is out of place.
inline std::optional<std::vector<std::string>> StrictRecords(const std::string& file) {
    // Reads four bytes, lowest first. Each goes through uint8_t so that a byte above 0x7f is not
    // sign-extended, and the top one is widened to unsigned before its shift by 24.
    auto field = [&](size_t at) {
        return int32_t(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8 | uint8_t(file[at + 2]) << 16 |
                       uint32_t(uint8_t(file[at + 3])) << 24);
    };
    if (file.size() < 8) return std::nullopt;
    std::vector<std::string> texts;
    for (size_t at = 8; at < file.size();) {
        // 14 bytes is a record with an empty text; fewer would let the length field at offset 9 be
        // read past the end.
        if (file.size() - at < 14) return std::nullopt;
        const int32_t length = field(at + 9);
        // The order matters: a negative length is ruled out before the cast to size_t, and the
        // size is checked before the zero byte is indexed.
        if (length < 0 || size_t(length) + 14 > file.size() - at || file[at + 13 + size_t(length)] != '\0')
            return std::nullopt;
        texts.push_back(file.substr(at + 13, size_t(length)));
        at += 14 + size_t(length);
    }
    return texts;
}

// An event text that fills most of a package on its own, so each lands in a package of its own.
inline std::string BigEvent(int n) {
    // The filler letter repeats after 26 events, so the tag is what tells event 0 from event 26.
    // The total stays 3000 bytes whatever the tag's length.
    const std::string tag = "event " + std::to_string(n) + ";";
    return tag + std::string(3000 - tag.size(), char('a' + n % 26));
}

} // namespace trackingtest
