/*
 * Checks the web tools' shared instance and their lock. One test sends a request to a local server
 * and compares the user agent received with the one the tools report. Another takes the instance
 * through destruction and a new set-up, which must leave the tools initialised as the rest of the
 * program expects.
 */
#include "support/WebToolsFixture.h"

#include "twwebtools/Mutex.h"
#include "twwebtools/TwWebTools.h"
#include "twwebtools/UrlConnection.h"
#include "twwebtools/UrlRequest.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <string>
#include <thread>

namespace {

using twwt::TwWebTools;

// The text the tools must send with default settings here: no dotted bundle name, no bundle version,
// the kernel's release and machine.
std::string expectedUserAgent() {
    // Built from `uname` at run time, so the expected text fits any machine the test runs on.
    utsname system{};
    EXPECT_EQ(0, uname(&system));
    return std::string("iOSApp/0.0 TwWebTools/1.0 iOS/") + system.release + " (" + system.machine + ")";
}

TEST(TwWebToolsTest, ARequestSendsTheExactUserAgent) {
    testsupport::TrustedLoopbackServer trusted;
    testsupport::LoopbackHttpServer& server = trusted.server();
    server.Route("GET", "/x", testsupport::HttpReply::With(200, "x"));
    TwWebTools* tools = TwWebTools::GetInstance();
    EXPECT_EQ(expectedUserAgent(), tools->GetUserAgent());
    twwt::UrlConnection* connection = tools->CreateDefaultUrlConnection();
    twwt::UrlRequest* request = tools->CreateDefaultUrlRequest();
    request->SetUrl(server.Url("/x").c_str());
    ASSERT_TRUE(connection->AttachRequest(request));
    ASSERT_TRUE(connection->StartRequest());
    EXPECT_TRUE(
        testsupport::WaitUntil([&] { return connection->GetState() != twwt::UrlConnection::STATE_RUNNING; }));
    // Released only after the wait above, since the connection's state is read until then.
    tools->ReleaseUrlRequest(request);
    tools->ReleaseUrlConnection(connection);
    const auto requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(expectedUserAgent(), requests[0].headers.at("User-Agent"));
}

TEST(TwWebToolsTest, TheSingletonGoesOnlyWithoutReferencesAndComesBackFresh) {
    testsupport::InitializeWebTools();
    TwWebTools* tools = TwWebTools::GetInstance();
    tools->AddRef();
    // Refused because of the reference just taken; the instance must remain usable.
    EXPECT_FALSE(TwWebTools::DestroyInstance());
    EXPECT_TRUE(TwWebTools::IsInitialized());
    tools->Release();
    EXPECT_TRUE(TwWebTools::DestroyInstance());
    EXPECT_FALSE(TwWebTools::IsInitialized());

    TwWebTools* fresh = TwWebTools::GetInstance();
    EXPECT_EQ(0, fresh->GetReferenceCount());
    TwWebTools::CreationSettings settings;
    // With no application name, the user agent begins at the blank that would follow it, so the
    // search finds the text at position 0.
    settings.appName.clear();
    settings.useWorkerThread = false;
    EXPECT_TRUE(fresh->Initialize(settings));
    EXPECT_EQ(0u, fresh->GetUserAgent().find(" TwWebTools/1.0 ")) << "the leading blank stays";
    settings.appName = "Other";
    // A second set-up is refused, and the name "Other" must not show up in the user agent.
    EXPECT_FALSE(fresh->Initialize(settings));
    EXPECT_EQ(0u, fresh->GetUserAgent().find(" TwWebTools/1.0 ")) << "the first settings are kept";
    EXPECT_TRUE(TwWebTools::DestroyInstance());
    testsupport::InitializeWebTools(); // as the other tests expect them
}

TEST(TwWebToolsMutexTest, ATakenLockIsBusyForOtherThreads) {
    twwt::Mutex mutex;
    mutex.Lock();
    // Starts as true, so the first check passes only if the other thread really wrote false.
    bool taken = true;
    // `join` ends the thread before `taken` is read, so the plain variable needs no lock.
    std::thread([&] { taken = mutex.TryLock(); }).join();
    EXPECT_FALSE(taken);
    mutex.Unlock();
    std::thread([&] {
        taken = mutex.TryLock();
        // The thread that took the lock has to give it back itself, before it ends.
        if (taken) mutex.Unlock();
    }).join();
    EXPECT_TRUE(taken);
}

} // namespace
