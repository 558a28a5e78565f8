// Loading tasks on CPU task threads. Also built alone under ThreadSanitizer (the "tsan" preset of the
// test script).
#include "TextureLoadingFixture.h"

#include "lumora/core/ILogger.h"
#include "lumora/core/Printer.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "twf/core/Globals.h"
#include "twf/task/TaskWorkers.h"
#include "twf/thread/Thread.h"

#include <atomic>
#include <future>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {

using namespace lumora;
using namespace lumora::video;
using namespace textureloading;

constexpr uint32_t kWorkers = 2;
constexpr int kMaxFrames = 1000;
constexpr uint32_t kFrameMs = 5;

// Keeps each message with the thread that logged it.
class ThreadRecordingLogger : public ILogger {
public:
    struct Entry {
        std::string text;
        pthread_t thread;
    };

    ThreadRecordingLogger() : previous_(os::Printer::getLogger()) { os::Printer::setLogger(this); }
    ~ThreadRecordingLogger() override { os::Printer::setLogger(previous_); }

    int getLogLevel() const override { return ELL_TASK; }
    void setLogLevel(int) override {}
    void log(const char* text, int) override { log(text, nullptr, 0); }
    void log(const char* text, const char*, int) override {
        std::lock_guard<std::mutex> hold(mutex_);
        entries_.push_back({text ? text : "", pthread_self()});
    }
    // The thread that logged the text; false when it was not logged.
    bool find(const std::string& text, pthread_t& thread) {
        std::lock_guard<std::mutex> hold(mutex_);
        for (const Entry& entry : entries_)
            if (entry.text == text) {
                thread = entry.thread;
                return true;
            }
        return false;
    }

private:
    ILogger* previous_;
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Holds each task in its first step until the test lets it go on.
class GatedPolicy : public CTexturePolicy {
public:
    explicit GatedPolicy(CTextureManager* manager) : CTexturePolicy(kDefaultBudget, manager) {}
    bool makeRoom(uint32_t bytes) override {
        entered.set_value();
        gate.get_future().wait();
        return CTexturePolicy::makeRoom(bytes);
    }
    std::promise<void> entered;
    std::promise<void> gate;
};

struct Destruction {
    std::atomic<bool> done{false};
    pthread_t thread{};
};

// Notes where it is destroyed.
class NotedTexture : public testsupport::TextureDouble {
public:
    NotedTexture(const char* name, const STextureDesc& desc, IVideoDriver* driver, Destruction* noted)
        : TextureDouble(name, desc, driver), noted_(noted) {}
    ~NotedTexture() override {
        if (!noted_) return;
        noted_->thread = pthread_self();
        noted_->done = true;
    }

private:
    Destruction* noted_;
};

// Its textures named after the file note their destruction.
class NotingDriver : public testsupport::RecordingVideoDriver {
public:
    NotingDriver(CDeviceStub* device, std::string notedName)
        : RecordingVideoDriver({64, 64}, 1, device), notedName_(std::move(notedName)) {
        setCapability(EVDC_MIPMAP_GENERATION, true);
        setCapability(EVDC_COMPRESSED_MIPMAP_GENERATION, true);
    }
    Destruction destruction;

protected:
    boost::intrusive_ptr<ITexture> createTextureImpl(const char* name, const STextureDesc& desc) override {
        return new NotedTexture(name, desc, this, notedName_ == name ? &destruction : nullptr);
    }

private:
    std::string notedName_;
};

TEST_F(TextureLoadingTest, ATaskLoadsOnAWorkerAndTheLastHandleLeavesOnTheFrameThread) {
    twf::Globals::getInstance()->setMainThread(pthread_self()); // the test's thread runs the frames
    const std::string path = write("streamed.pvr", testsupport::encodePvr(pvrtcChain(64)));
    twf::TaskWorkers workers(twf::TaskManager<twf::CPU_TASK>::GetInstance(), kWorkers);
    NotingDriver driver(device_.get(), path);
    CTextureManager& textures = driver.getTextureManager();
    auto* policy = new GatedPolicy(&textures);
    textures.setTexturePolicySelector(new CSingleTexturePolicySelector(policy));
    ThreadRecordingLogger log;

    // With workers the default kind of policy streams: a proxy now, the full data on the first bind.
    boost::intrusive_ptr<ITexture> texture = textures.getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->getProxy(), nullptr);
    EXPECT_FALSE(texture->hasLoadMark(ETLM_RESIDENT));
    boost::intrusive_ptr<ITexture> handle = texture;
    textures.prepareForBinding(handle);
    EXPECT_EQ(handle.get(), texture->getProxy());
    EXPECT_TRUE(texture->hasLoadMark(ETLM_TASK_PENDING));

    // The task holds the last handle but the manager's once the caller lets go.
    policy->entered.get_future().wait();
    handle.reset();
    texture.reset();
    EXPECT_EQ(textures.getTextureCount(), 1u);
    policy->gate.set_value();

    for (int frame = 0; frame < kMaxFrames && !driver.destruction.done; ++frame) {
        twf::Thread::sleep(kFrameMs);
        device_->run();
    }
    ASSERT_TRUE(driver.destruction.done);
    EXPECT_TRUE(pthread_equal(driver.destruction.thread, pthread_self()));
    EXPECT_EQ(textures.getTextureCount(), 0u);

    pthread_t creating{};
    pthread_t loading{};
    ASSERT_TRUE(log.find("- TASK: creating loading task for texture: " + path, creating));
    ASSERT_TRUE(log.find("- TASK: loading texture: " + path, loading));
    EXPECT_TRUE(pthread_equal(creating, pthread_self()));
    EXPECT_FALSE(pthread_equal(loading, pthread_self()));
}

// Counts the destructions of its textures that happen away from the frame thread.
class ThreadCheckingDriver : public testsupport::RecordingVideoDriver {
public:
    explicit ThreadCheckingDriver(CDeviceStub* device) : RecordingVideoDriver({64, 64}, 1, device) {}
    std::atomic<int> offFrameDestructions{0};

protected:
    class CheckedTexture : public testsupport::TextureDouble {
    public:
        CheckedTexture(const char* name, const STextureDesc& desc, ThreadCheckingDriver* driver)
            : TextureDouble(name, desc, driver), driver_(driver) {}
        ~CheckedTexture() override {
            if (!twf::Thread::isMainThread()) ++driver_->offFrameDestructions;
        }

    private:
        ThreadCheckingDriver* driver_;
    };
    boost::intrusive_ptr<ITexture> createTextureImpl(const char* name, const STextureDesc& desc) override {
        return new CheckedTexture(name, desc, this);
    }
};

// Two threads each let go of a handle to the same registered texture at the same moment, round after
// round: the one whose drop leaves only the manager's reference hands it to the frame thread, with a
// device through its graphics queue, without one through the manager; the texture leaves the manager
// and is destroyed there only.
class TextureDropThreadsTest : public TextureLoadingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TextureDropThreadsTest, TheLastDropButTheManagersLeavesOnTheFrameThread) {
    constexpr int kRounds = 10000;
    constexpr int kMaxDrains = 1000;
    const bool withDevice = GetParam();
    twf::Globals::getInstance()->setMainThread(pthread_self());
    ThreadCheckingDriver driver(withDevice ? device_.get() : nullptr);
    CTextureManager& textures = driver.getTextureManager();
    const STextureDesc desc = testsupport::describeTexture(ETT_2D, EPF_R8G8B8A8, 4, 4, false);

    boost::intrusive_ptr<ITexture> handles[2];
    std::atomic<int> round{-1};
    std::atomic<int> dropped{0};
    const auto dropper = [&](int which) {
        for (int r = 0; r < kRounds; ++r) {
            while (round.load() != r)
                std::this_thread::yield();
            handles[which].reset();
            ++dropped;
        }
    };
    std::thread first(dropper, 0);
    std::thread second(dropper, 1);
    int stayed = 0;
    for (int r = 0; r < kRounds; ++r) {
        handles[0] = textures.addTexture("shared", desc, false).first;
        handles[1] = handles[0];
        dropped = 0;
        round = r;
        while (dropped.load() != 2)
            std::this_thread::yield();
        for (int drain = 0; drain < kMaxDrains && textures.getTextureCount() != 0; ++drain) {
            if (withDevice)
                device_->run();
            else
                textures.removeUnusedTextures();
        }
        stayed += textures.getTextureCount() != 0 ? 1 : 0;
    }
    first.join();
    second.join();
    EXPECT_EQ(stayed, 0);
    EXPECT_EQ(driver.offFrameDestructions.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(GraphicsQueueOrManager, TextureDropThreadsTest, ::testing::Bool());

// A loading task queued when the manager goes runs before it: nothing is left holding the manager.
TEST_F(TextureLoadingTest, TheManagerRunsItsQueuedLoadingTasksBeforeItGoes) {
    twf::Globals::getInstance()->setMainThread(pthread_self());
    const std::string path = write("queued.pvr", testsupport::encodePvr(pvrtcChain(64)));
    twf::TaskManager<twf::CPU_TASK>& tasks = twf::TaskManager<twf::CPU_TASK>::GetInstance();
    // A consumer that never runs: with it the policy streams and the task stays queued.
    twf::TaskHandlerBase idle;
    tasks.addHandler(idle);
    ThreadRecordingLogger log;
    boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    boost::intrusive_ptr<ITexture> handle = texture;
    manager().prepareForBinding(handle);
    handle.reset();
    texture.reset();
    ASSERT_EQ(tasks.queuedCount(), 1);

    driver_.reset();
    tasks.removeHandler(idle);
    EXPECT_EQ(tasks.queuedCount(), 0);
    pthread_t loading{};
    ASSERT_TRUE(log.find("- TASK: loading texture: " + path, loading));
    EXPECT_TRUE(pthread_equal(loading, pthread_self()));
}

// Off the frame thread a bind loads the full data at once, with no task.
TEST_F(TextureLoadingTest, OffTheFrameThreadTheLoadRunsInline) {
    const std::string path = write("inline.pvr", testsupport::encodePvr(pvrtcChain(64)));
    twf::TaskWorkers workers(twf::TaskManager<twf::CPU_TASK>::GetInstance(), 1);
    boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->getProxy(), nullptr);
    std::thread other([this, &texture] {
        boost::intrusive_ptr<ITexture> handle = texture;
        manager().prepareForBinding(handle);
    });
    other.join();
    EXPECT_TRUE(texture->hasLoadMark(ETLM_RESIDENT));
    EXPECT_EQ(static_cast<testsupport::TextureDouble*>(texture.get())->gpuBytes.size(),
              pvrtcChain(64).data.size());
}

// A background load that fails is logged once and not started again: the reduced copy stays drawn.
TEST_F(TextureLoadingTest, AFailedTaskIsLoggedOnceAndNotStartedAgain) {
    constexpr int kBinds = 3;
    const std::string path = write("failing-task.pvr", testsupport::encodePvr(pvrtcChain(64)));
    twf::TaskWorkers workers(twf::TaskManager<twf::CPU_TASK>::GetInstance(), 1);
    boost::intrusive_ptr<ITexture> texture = manager().getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    ITexture* proxy = texture->getProxy();
    ASSERT_NE(proxy, nullptr);
    write("failing-task.pvr", "no texture");
    testsupport::CapturingLogger log;
    log.setLogLevel(ELL_TASK);
    // Off the frame thread each task runs inline, in the bind.
    std::thread other([this, &texture, proxy] {
        for (int bind = 0; bind < kBinds; ++bind) {
            boost::intrusive_ptr<ITexture> handle = texture;
            manager().prepareForBinding(handle);
            EXPECT_EQ(handle.get(), proxy);
        }
    });
    other.join();
    EXPECT_TRUE(texture->hasLoadMark(ETLM_FAILED));
    EXPECT_FALSE(texture->hasLoadMark(ETLM_TASK_PENDING | ETLM_RESIDENT));
    size_t tasks = 0, errors = 0;
    for (const auto& entry : log.entries) {
        tasks += entry.text.rfind("- TASK: creating loading task", 0) == 0;
        errors += entry.level >= ELL_ERROR;
    }
    EXPECT_EQ(tasks, 1u);
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(log.contains("loading " + path + ": corrupt header"));
}

} // namespace
