#include "lumora/video/TexturePolicy.h"

#include "lumora/video/TextureManager.h"
#include "support/EngineDoubles.h"
#include "support/RecordingVideoDriver.h"
#include "twf/core/Globals.h"
#include "twf/task/TaskHandler.h"
#include "twf/task/TaskManager.h"

#include "lumora/device/DeviceStub.h"

#include <gtest/gtest.h>

#include <memory>
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

using namespace lumora::video;
using testsupport::TextureDouble;

constexpr uint32_t kMiB = 1u << 20;

class TexturePolicyTest : public ::testing::Test {
protected:
    testsupport::RecordingVideoDriver driver;
    CTextureManager& manager = driver.getTextureManager();
    boost::intrusive_ptr<CTexturePolicy> policy =
        new CTexturePolicy(CTexturePolicy::kDefaultBudget, &manager);
    std::vector<boost::intrusive_ptr<TextureDouble>> textures;

    // An R8G8B8A8 texture of the size (512 texels a row), loadable again from its source.
    TextureDouble* texture(uint32_t bytes) {
        textures.push_back(new TextureDouble("t", 512, bytes / (512 * 4)));
        textures.back()->setSourceFile("t.pvr", 0, -1);
        textures.back()->setPolicy(policy);
        textures.back()->setLoadMarks(ETLM_TASK_PENDING | ETLM_RESIDENT, 0);
        return textures.back().get();
    }
    static bool evicted(const ITexture* texture) { return !texture->hasLoadMark(ETLM_TASK_PENDING); }
};

TEST_F(TexturePolicyTest, RoomIsMadeSmallestFirstButNeverFromRecentTextures) {
    manager.setUseStamp(100);
    TextureDouble* large = texture(53 * kMiB);
    TextureDouble* one = texture(1 * kMiB);
    TextureDouble* two = texture(2 * kMiB);
    TextureDouble* four = texture(4 * kMiB);
    for (ITexture* t : {large, four, one, two})
        ASSERT_TRUE(policy->addTexture(t));
    EXPECT_EQ(policy->getUsedBytes(), 60 * kMiB);

    // The smallest was used in the previous frame: nothing goes.
    manager.setUseStamp(109);
    policy->touchTexture(one);
    manager.setUseStamp(110);
    EXPECT_FALSE(policy->makeRoom(8 * kMiB));
    EXPECT_EQ(policy->getUsedBytes(), 60 * kMiB);
    EXPECT_FALSE(evicted(one));

    // Ten frames on: 8 + 60 - 64 = 4 MiB are needed; 1, 2 and 4 MiB go in that order.
    manager.setUseStamp(120);
    EXPECT_TRUE(policy->makeRoom(8 * kMiB));
    EXPECT_EQ(policy->getUsedBytes(), 53 * kMiB);
    EXPECT_EQ(policy->getResidentCount(), 1u);
    EXPECT_TRUE(evicted(one) && evicted(two) && evicted(four));
    EXPECT_FALSE(evicted(large));
    EXPECT_FALSE(one->hasLoadMark(ETLM_RESIDENT));

    // Enough room: nothing goes.
    EXPECT_TRUE(policy->makeRoom(11 * kMiB));
    EXPECT_EQ(policy->getResidentCount(), 1u);
}

TEST_F(TexturePolicyTest, OfEqualSizesTheEarliestGoesFirst) {
    manager.setUseStamp(1);
    TextureDouble* first = texture(32 * kMiB);
    TextureDouble* second = texture(32 * kMiB);
    ASSERT_TRUE(policy->addTexture(second));
    ASSERT_TRUE(policy->addTexture(first));
    manager.setUseStamp(10);
    EXPECT_TRUE(policy->makeRoom(1));
    EXPECT_TRUE(evicted(second));
    EXPECT_FALSE(evicted(first));
}

TEST_F(TexturePolicyTest, TheBudgetBoundsWhatIsAdded) {
    TextureDouble* half = texture(32 * kMiB);
    ASSERT_TRUE(policy->addTexture(half));
    EXPECT_FALSE(policy->addTexture(half)); // counted already
    TextureDouble* tooLarge = texture(32 * kMiB + 512 * 4);
    EXPECT_FALSE(policy->addTexture(tooLarge));
    TextureDouble* exact = texture(32 * kMiB);
    EXPECT_TRUE(policy->addTexture(exact));
    EXPECT_EQ(policy->getUsedBytes(), 64 * kMiB);

    // A texture that was not counted is not unloaded; a counted one is.
    EXPECT_FALSE(policy->removeTexture(tooLarge));
    EXPECT_FALSE(evicted(tooLarge));
    EXPECT_TRUE(policy->removeTexture(half));
    EXPECT_TRUE(evicted(half));
    EXPECT_EQ(policy->getUsedBytes(), 32 * kMiB);

    // A texture destroyed while counted leaves the list.
    textures.pop_back();
    EXPECT_EQ(policy->getUsedBytes(), 0u);
}

TEST_F(TexturePolicyTest, LoadingThreadsAddingAtOnceStayInBudgetAndCountEachTextureOnce) {
    constexpr int kThreads = 4;
    constexpr int kTextures = 48;
    std::vector<TextureDouble*> shared;
    for (int i = 0; i < kTextures; ++i)
        shared.push_back(texture(2 * kMiB));
    std::vector<int> added(kThreads, 0);
    std::vector<std::thread> threads;
    // Every thread tries every texture, each from another starting point.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kTextures; ++i)
                if (policy->addTexture(shared[(i + t * kTextures / kThreads) % kTextures])) ++added[t];
        });
    for (std::thread& thread : threads)
        thread.join();
    int total = 0;
    for (int count : added)
        total += count;
    // 64 MiB hold 32 textures of 2 MiB, each counted by one thread only.
    EXPECT_EQ(total, 32);
    EXPECT_EQ(policy->getResidentCount(), 32u);
    EXPECT_EQ(policy->getUsedBytes(), 64 * kMiB);
}

// A loading task makes room on a worker while the frame thread may be drawing with the victims: they
// stop counting at once, and their data goes when the frame thread runs its graphics tasks.
TEST_F(TexturePolicyTest, AWorkerLeavesTheVictimsDataToTheFrameThread) {
    // The test's thread runs the frames (without the framework's globals no thread is the frame thread).
    if (twf::Globals* globals = twf::Globals::getInstance()) globals->setMainThread(pthread_self());
    twf::TaskManager<lumora::CPU_GRAPHICS_TASK>& graphics =
        twf::TaskManager<lumora::CPU_GRAPHICS_TASK>::GetInstance();
    const bool enabled = graphics.isEnabled();
    graphics.setEnabled(true);
    const twf::TaskHandler<lumora::CPU_GRAPHICS_TASK> frameThread;
    const struct {
        const char* what;
        bool destroyed; // the victim is destroyed before the frame thread runs
        bool readded;   // the victim is counted again before the frame thread runs
        bool evicted;
    } cases[] = {
        {"the victim's data goes on the frame thread", false, false, true},
        {"a victim destroyed meanwhile is skipped", true, false, false},
        {"a victim counted again keeps its data", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager.setUseStamp(1);
        TextureDouble* large = texture(48 * kMiB);
        TextureDouble* victim = texture(16 * kMiB);
        ASSERT_TRUE(policy->addTexture(large));
        ASSERT_TRUE(policy->addTexture(victim));
        manager.setUseStamp(10);
        bool made = false;
        std::thread worker([&] { made = policy->makeRoom(8 * kMiB); });
        worker.join();
        EXPECT_TRUE(made);
        EXPECT_EQ(policy->getUsedBytes(), 48 * kMiB);
        EXPECT_FALSE(evicted(victim));
        if (c.destroyed) textures.pop_back();
        if (c.readded) {
            EXPECT_TRUE(policy->addTexture(victim));
        }
        EXPECT_TRUE(twf::TaskHandlerConsumeSingle<lumora::CPU_GRAPHICS_TASK>::Consume());
        if (!c.destroyed) {
            EXPECT_EQ(evicted(victim), c.evicted);
        }
        EXPECT_FALSE(evicted(large));
        textures.clear();
        EXPECT_EQ(policy->getUsedBytes(), 0u);
    }
    graphics.setEnabled(enabled);
}

TEST(TexturePolicyAnswers, TheDefaultPolicyLoadsFullDataInTheBackground) {
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<CTexturePolicy> policy = new CTexturePolicy(
        new STextureMemoryBudget(CTexturePolicy::kDefaultBudget, &driver.getTextureManager()));
    boost::intrusive_ptr<TextureDouble> texture = new TextureDouble("t", 4, 4);
    EXPECT_EQ(policy->getSkippedLevelCount(texture.get()), 0);
    EXPECT_FALSE(policy->loadReducedOnly(texture.get()));
    EXPECT_FALSE(policy->streamFullData(texture.get()));
    EXPECT_TRUE(policy->allowsBackgroundLoading(texture.get()));
    EXPECT_EQ(policy->getReducedLevelCount(texture.get()), 2);
    EXPECT_FALSE(policy->reservedQuery(texture.get()));
    EXPECT_EQ(policy->getPlaceholder(texture.get()), nullptr);
    EXPECT_EQ(policy->getBudgetBytes(), 64 * kMiB);
}

} // namespace
