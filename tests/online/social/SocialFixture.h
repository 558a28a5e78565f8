#pragma once

// A social facade over a configuration file of the test's own, with every platform stand-in it
// reaches put back to the device's defaults before and after the test.
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "support/FsSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace socialtest {

// A configuration whose "iphone" element lists the given networks by name.
std::string iphoneConfig(const std::vector<std::string>& names);

class SocialTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteConfig(const std::string& xml) { sandbox_.write("bundle/snsConfig.xml", xml); }
    // The facade, made on first use from the configuration written so far.
    ClientSNSInterface& Facade() { return *socialLib::CSingleton<ClientSNSInterface>::getInstance(); }
    // A facade whose "iphone" networks are these, each initialised.
    ClientSNSInterface& FacadeWith(const std::vector<std::string>& names);
    // Runs the main run loop's pending work, as its next turns would.
    void RunMainThread();
    // Updates until the head of the queue has finished (at most `turns` updates, the run loop turning
    // between them); answers whether it did.
    bool UpdateUntilFinished(int turns = 8);

    testsupport::FsSandbox sandbox_;
};

} // namespace socialtest
