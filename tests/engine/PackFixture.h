#pragma once

#include "engine/gameLoader/FSM.h"
#include "engine/pack/PackManager.h"
#include "sampledata/DataBin.h"
#include "support/AppFixture.h"
#include "support/RecordingReceiver.h"
#include "support/Sha256Hex.h"
#include "support/TestApp.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace packtest {

// The download machines' clock while a test runs: it moves only when the test moves it.
void AdvanceClock(uint64_t ms);

using testsupport::Sha256Hex;

// While it lives, the download machines' transfers give up after a second of connecting or of
// receiving nothing, and after four seconds in all.
class ShortTransferLimits {
public:
    static constexpr int kConnectSeconds = 1;
    static constexpr int kStallSeconds = 1;
    static constexpr int kDeadlineSeconds = 4;

    ShortTransferLimits();
    ~ShortTransferLimits();
    ShortTransferLimits(const ShortTransferLimits&) = delete;
    ShortTransferLimits& operator=(const ShortTransferLimits&) = delete;
};

// The sample data in a bundle of the test's own with an application object for the events, the main
// settings store emptied, the pack lists of a data.bin written for the test, and an HTTPS asset
// service on 127.0.0.1 behind the configuration and the locator, which the settings point at.
class PackTest : public ::testing::Test {
protected:
    PackTest();
    ~PackTest() override;

    void WritePacks(const std::vector<sampledata::PackRecord>& records);
    std::string AssetPath(const std::string& name) const;
    // Answers the pack's hash, size and data; the hash text given, or the body's own.
    void ServePack(const std::string& name, const std::string& body, const std::string& hash = std::string());
    // The configuration answers 503 from now on: the service cannot be reached.
    void TakeServiceDown();
    // Steps the machine until it has finished (at most 30 s); true when it did.
    static bool RunToEnd(FSM& machine);
    // The posted records of the type, delivered now.
    template <typename Event> std::vector<Event> Delivered(int32_t type);
    twf::EventManager& Events() { return app_->getEventManager(); }

    testsupport::AppEnvironment environment_;
    testsupport::TestApp* app_;
    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
    testsupport::RecordingReceiver receiver_;
    PackManager packs_;
    std::string clientId_;
};

template <typename Event> std::vector<Event> PackTest::Delivered(int32_t type) {
    Events().dispatchQueuedEvents();
    std::vector<Event> events;
    for (size_t i = 0; i < receiver_.records.size(); ++i)
        if (receiver_.record<twf::CoreEvent>(i).type == type) events.push_back(receiver_.record<Event>(i));
    return events;
}

} // namespace packtest
