#include "SocialFixture.h"

#include "platform/addressbook/AddressBook.h"
#include "platform/app/RunLoop.h"
#include "platform/device/Device.h"
#include "platform/gamekit/GameKit.h"
#include "platform/messageui/Composers.h"
#include "platform/network/Reachability.h"
#include "platform/ui/StatusBar.h"

namespace socialtest {
namespace {

// Bounds one drain, so work that keeps queuing more work cannot hang a test.
constexpr int kMaxRunLoopTurns = 16;

void resetPlatform() {
    platform::resetGameKit();
    platform::resetAddressBook();
    platform::resetComposers();
    platform::resetReachability();
    platform::resetStatusBar();
    platform::setDeviceFacts(platform::DeviceFacts{});
}

} // namespace

std::string iphoneConfig(const std::vector<std::string>& names) {
    std::string xml = "<?xml version=\"1.0\"?>\n<snsconfig>\n  <iphone>\n";
    for (const std::string& name : names)
        xml += "    <sns name=\"" + name + "\"/>\n";
    return xml + "  </iphone>\n</snsconfig>\n";
}

void SocialTest::SetUp() {
    platform::RunLoop::main();
    resetPlatform();
    RunMainThread(); // nothing of an earlier test is left to run
}

void SocialTest::TearDown() {
    RunMainThread();
    // The facade goes before held GameKit completions are delivered, and what they queue is
    // drained before the platform is reset.
    socialLib::CSingleton<ClientSNSInterface>::releaseInstance();
    ClientSNSInterface::setWallClock(nullptr);
    platform::deliverGameKitCompletions();
    RunMainThread();
    resetPlatform();
}

ClientSNSInterface& SocialTest::FacadeWith(const std::vector<std::string>& names) {
    WriteConfig(iphoneConfig(names));
    ClientSNSInterface& facade = Facade();
    // Every network number is initialised, whether or not the configuration lists it.
    for (int network = 0; network < kSNSCount; ++network)
        facade.initSNS(network);
    RunMainThread();
    return facade;
}

void SocialTest::RunMainThread() {
    for (int turn = 0; turn < kMaxRunLoopTurns && platform::RunLoop::main().runOnce(); ++turn) {
    }
}

bool SocialTest::UpdateUntilFinished(int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        if (Facade().update()) return true;
        RunMainThread();
    }
    return false;
}

} // namespace socialtest
