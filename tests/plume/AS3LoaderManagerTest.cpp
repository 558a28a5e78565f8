/*
 * Checks that queued image requests reach the targets that still exist, that a second pass
 * delivers nothing again, and that deleting the manager runs a CPU task that is still waiting. The
 * delivery callback is a plain function, so it records its targets in a static list, which the
 * fixture's destructor empties between tests.
 */
#include "plume/as3/ASLoaderManager.h"

#include "plume/display/GenericCharacter.h"
#include "plume/player/Player.h"
#include "support/PlumeRecordingHost.h"
#include "twf/task/Task.h"
#include "twf/task/TaskManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<plume::Character*>& delivered() {
    static std::vector<plume::Character*> loaders;
    return loaders;
}

void recordDelivery(plume::Character* loader, lumora::video::ITexture*) {
    delivered().push_back(loader);
}

class ASLoaderManagerTest : public ::testing::Test {
protected:
    ~ASLoaderManagerTest() override { delivered().clear(); }

    // The tests hand the request to addRequest() and do not delete it themselves.
    plume::ASLoaderManager::Request* request(plume::Character* target) {
        auto* r = new plume::ASLoaderManager::Request;
        r->url = "image.png";
        r->target = target;
        r->deliver = &recordDelivery;
        return r;
    }

    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player{new plume::Player};
};

TEST_F(ASLoaderManagerTest, QueuedImagesReachTheirLiveLoadersOnce) {
    plume::ASLoaderManager manager(player.get());
    // Outside any Player's heap, so that letting go of one destroys it.
    plume::smart_ptr<plume::Character> kept(new plume::GenericCharacter(nullptr, nullptr, nullptr, 1));
    plume::smart_ptr<plume::Character> gone(new plume::GenericCharacter(nullptr, nullptr, nullptr, 2));
    manager.addRequest(request(kept.get()));
    manager.addRequest(request(gone.get()));
    // Kept because gone.get() is null after the reset. The address is only compared, never
    // followed.
    plume::Character* goneAddress = gone.get();
    gone.reset(nullptr);
    // The request whose target has gone still counts until the queue is processed.
    EXPECT_EQ(2, manager.pendingCount());
    manager.processRequests();
    EXPECT_EQ(0, manager.pendingCount());
    ASSERT_EQ(1u, delivered().size());
    EXPECT_EQ(kept.get(), delivered()[0]);
    EXPECT_NE(goneAddress, delivered()[0]);
    manager.processRequests();
    EXPECT_EQ(1u, delivered().size()) << "a request is handed over once";
}

TEST_F(ASLoaderManagerTest, TheQueueRunsThePendingCpuTasksBeforeItGoes) {
    bool ran = false;
    // Made with new so that the test decides when the destructor runs.
    auto* manager = new plume::ASLoaderManager(player.get());
    manager->addRequest(request(nullptr));
    // Named first because the task's type is built from decltype(run).
    auto run = [&ran] { ran = true; };
    twf::TaskManager<twf::CPU_TASK>::GetInstance().push(
        new twf::Task(new twf::task_detail::TRunnable<decltype(run)>(run), true));
    delete manager;
    // Read straight after the delete, so the destructor must not return before the task has run.
    EXPECT_TRUE(ran);
}

} // namespace
