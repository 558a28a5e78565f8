// The service request manager: its queue, its answers, its parameter helpers and its end.
#include "NexaFixture.h"

#include "online/nexa/BaseServiceManager.h"

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using nexa::BaseServiceManager;
using testsupport::HttpReply;
using Request = BaseServiceManager::ServiceRequest;

// Drives a manager's passes, as the client's update thread does, while it lives: a pass, then a pause
// of a millisecond that the end cuts short.
class Driver {
public:
    explicit Driver(BaseServiceManager& manager)
        : thread_([this, &manager] {
              std::unique_lock<std::mutex> hold(mutex_);
              while (!stop_) {
                  hold.unlock();
                  manager.Update();
                  ++passes_;
                  hold.lock();
                  stopped_.wait_for(hold, std::chrono::milliseconds(1), [this] { return stop_; });
              }
          }) {}
    ~Driver() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        thread_.join();
    }
    // True once `count` more passes have run from the call on.
    bool AwaitPasses(int count) {
        const int until = passes_ + count;
        return testsupport::WaitUntil([&] { return passes_ >= until; });
    }

private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::atomic<int> passes_{0};
    std::thread thread_;
};

// Passes that leave a pass started before them time to end and one more time to act.
constexpr int kSomePasses = 3;

// A manager whose transfers stop starting when told.
class RefusingManager : public BaseServiceManager {
public:
    using BaseServiceManager::BaseServiceManager;
    std::atomic<bool> refuse{false};

protected:
    bool StartRequest(ServiceRequest* request) override {
        return !refuse && BaseServiceManager::StartRequest(request);
    }
};

// A manager whose first pass that handles an answer stops right after it until resumed, as a pass
// the system preempts there.
class PausingManager : public BaseServiceManager {
public:
    using BaseServiceManager::BaseServiceManager;
    std::promise<void> handled;
    std::promise<void> resume;

protected:
    void OnResponse(const char* answer, size_t length) override {
        BaseServiceManager::OnResponse(answer, length);
        if (paused_.exchange(true)) return;
        handled.set_value();
        resume.get_future().wait();
    }

private:
    std::atomic<bool> paused_{false};
};

void CountCall(int32_t, std::string*, int32_t, void* calls) {
    ++*static_cast<std::atomic<int>*>(calls);
}

Request* NewGet(const std::string& url) {
    auto* request = new Request();
    request->url = url;
    return request;
}

class NexaManagerTest : public nexatest::CleanIdentity {
protected:
    std::string Url(const std::string& path) const { return "https://" + server_.Address() + path; }

    testsupport::TrustedLoopbackServer trusted_;
    testsupport::LoopbackHttpServer& server_ = trusted_.server();
};

TEST_F(NexaManagerTest, AnAnswersStatusDecidesTheResultAndWhetherItsBodyIsKept) {
    server_.Route("GET", "/ok", HttpReply::With(200, "body"));
    server_.Route("GET", "/made", HttpReply::With(204, ""));
    server_.Route("GET", "/gone", HttpReply::With(404, "error text"));
    BaseServiceManager manager(server_.Address(), "cid");
    Driver driver(manager);
    std::string text = "unset";
    EXPECT_EQ(0, manager.SendRequestForText(NewGet(Url("/ok")), text));
    EXPECT_EQ("body", text);
    EXPECT_EQ(204, manager.SendRequestAndWait(NewGet(Url("/made"))));
    EXPECT_EQ(404, manager.SendRequestForText(NewGet(Url("/gone")), text));
    EXPECT_EQ("", text) << "an error's body is dropped";
    char* data = nullptr;
    int32_t length = -1;
    EXPECT_EQ(6, manager.SendRequestForData(NewGet("https://127.0.0.1:1/refused"), &data, &length))
        << "no connection: the web tools' error";
    EXPECT_EQ(0, length);
    EXPECT_EQ(nullptr, data);
}

TEST_F(NexaManagerTest, TwoQueuedRequestsAreSentOneAfterTheOther) {
    HttpReply slow = HttpReply::With(200, "first");
    slow.stallAfter = 0;
    server_.Route("GET", "/first", slow);
    server_.Route("GET", "/second", HttpReply::With(200, "second"));
    BaseServiceManager manager(server_.Address(), "cid");
    Driver driver(manager);
    auto first = std::async(std::launch::async, [&] {
        std::string text;
        return manager.SendRequestForText(NewGet(Url("/first")), text) == 0 ? text : "failed";
    });
    ASSERT_TRUE(server_.WaitForStall(20000));
    auto second = std::async(std::launch::async, [&] {
        std::string text;
        return manager.SendRequestForText(NewGet(Url("/second")), text) == 0 ? text : "failed";
    });
    ASSERT_TRUE(testsupport::WaitUntil([&] { return manager.CountQueued() == 2; }));
    ASSERT_TRUE(driver.AwaitPasses(kSomePasses));
    EXPECT_EQ(0u, server_.CountRequests("GET", "/second")) << "the second waits for the first";
    server_.ReleaseStalls();
    EXPECT_EQ("first", first.get());
    EXPECT_EQ("second", second.get());
}

TEST_F(NexaManagerTest, DestroyingTheManagerWakesEveryWaiterWith606) {
    auto manager = std::make_unique<BaseServiceManager>(server_.Address(), "cid");
    BaseServiceManager* callers = manager.get(); // as callers hold it
    auto wait = [&] { return callers->SendRequestAndWait(NewGet(Url("/never"))); };
    // No pass runs: both requests stay queued until the manager goes. A waiter whose request is queued
    // needs the manager no more, whether it already waits or not.
    auto one = std::async(std::launch::async, wait);
    auto two = std::async(std::launch::async, wait);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return manager->CountQueued() == 2; }));
    manager.reset();
    EXPECT_EQ(606, one.get());
    EXPECT_EQ(606, two.get());
    EXPECT_TRUE(server_.Requests().empty());
}

// A pass from another thread while the update thread's pass still handles an answer leaves that
// answer alone: handled twice, a taken request would read as answered again (the manager's end would
// wait for its long gone waiter) and a callback would run twice.
TEST_F(NexaManagerTest, APassFromAnotherThreadDuringAPassDoesNotHandleTheAnswerAgain) {
    server_.Route("GET", "/ok", HttpReply::With(200, "body"));
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous" : "waited for");
        std::atomic<int> calls{0};
        PausingManager manager(server_.Address(), "cid");
        Request* request = NewGet(Url("/ok"));
        std::future<int32_t> waiter;
        if (async) {
            request->async = true;
            request->callback = &CountCall;
            request->userData = &calls;
            manager.QueueRequest(request);
        } else {
            waiter = std::async(std::launch::async, [&] { return manager.SendRequestAndWait(request); });
        }
        Driver driver(manager);
        ASSERT_EQ(std::future_status::ready, manager.handled.get_future().wait_for(std::chrono::seconds(20)));
        if (!async) {
            EXPECT_EQ(0, waiter.get());
        }
        manager.Update(); // the first pass has not finished yet
        request->completion.Lock();
        EXPECT_EQ(Request::TAKEN, request->state);
        request->completion.Unlock();
        EXPECT_EQ(async ? 1 : 0, calls.load());
        manager.resume.set_value();
    }
}

TEST_F(NexaManagerTest, ARefusedStartFailsWithAConnectionErrorAndNoAnswer) {
    server_.Route("GET", "/ok", HttpReply::With(200, "last answer"));
    RefusingManager manager(server_.Address(), "cid");
    Driver driver(manager);
    std::string text;
    ASSERT_EQ(0, manager.SendRequestForText(NewGet(Url("/ok")), text));
    manager.refuse = true;
    text = "unset";
    EXPECT_EQ(9, manager.SendRequestForText(NewGet(Url("/any")), text)) << "not the connection's last answer";
    EXPECT_EQ("", text);
    EXPECT_EQ(9, manager.SendRequestAndWait(NewGet(Url("/any")))) << "the next request is served too";
}

TEST_F(NexaManagerTest, FifteenAnswersOrSixteenSecondsWithOneAnswerAskForARefresh) {
    server_.Route("GET", "/ok", HttpReply::With(200, "x"));
    BaseServiceManager manager(server_.Address(), "cid");
    {
        Driver driver(manager);
        EXPECT_EQ(0, manager.SendRequestAndWait(NewGet(Url("/ok"))));
        ASSERT_TRUE(driver.AwaitPasses(kSomePasses));
        EXPECT_FALSE(manager.NeedsRefresh());
        clock_.Advance(16);
        EXPECT_TRUE(testsupport::WaitUntil([&] { return manager.NeedsRefresh(); }));
    }
    manager.ResetRefreshTimer();
    clock_.Advance(100);
    manager.Update();
    EXPECT_FALSE(manager.NeedsRefresh()) << "no answer since the refresh";
    manager.ResetRefreshTimer();
    Driver driver(manager);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(0, manager.SendRequestAndWait(NewGet(Url("/ok"))));
    ASSERT_TRUE(driver.AwaitPasses(kSomePasses));
    EXPECT_FALSE(manager.NeedsRefresh());
    EXPECT_EQ(0, manager.SendRequestAndWait(NewGet(Url("/ok"))));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return manager.NeedsRefresh(); }));
}

TEST(NexaParameterTest, EmptyAndNegativeValuesAreLeftOut) {
    std::string text;
    BaseServiceManager::AppendIntParam(text, "&a=", -5, true);
    BaseServiceManager::AppendIntParam(text, "&b=", 0, false);
    BaseServiceManager::AppendIntParam(text, "&c=", 0, true);
    BaseServiceManager::AppendUIntParam(text, "&d=", 0, false);
    BaseServiceManager::AppendUIntParam(text, "&e=", 0, true);
    BaseServiceManager::AppendUIntParam(text, "&f=", 4000000000u, false);
    BaseServiceManager::AppendParam(text, "&g=", "");
    BaseServiceManager::AppendParam(text, "", "value");
    BaseServiceManager::AppendParam(text, "&h=", "a b/c:d~");
    EXPECT_EQ("&c=0&e=0&f=4000000000&h=a%20b%2Fc%3Ad~", text);
}

} // namespace
