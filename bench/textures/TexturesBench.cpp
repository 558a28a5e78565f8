// Milliseconds per 1024 x 1024 PVRTC PVR (with its mip chain) through the texture manager's getTexture:
// loaded whole, and as a proxy whose full data a task on a worker thread loads on the first bind; a
// batch of 200 small textures; each against reading the same files' bytes.
#include "lumora/device/TwfDevice.h"
#include "lumora/video/TextureManager.h"
#include "support/AppFixture.h"
#include "support/PvrWriter.h"
#include "support/RecordingVideoDriver.h"
#include "support/TestApp.h"
#include "twf/core/Globals.h"
#include "twf/task/TaskWorkers.h"
#include "twf/thread/Thread.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;

// The benchmarks share one Environment, which writes the generated PVR files to disk once and then
// stays alive. The texture benchmarks ask the driver's texture manager for those files and drop
// the results before the next round, so that each round loads again. The read-only benchmarks go
// through the same device's file system and give the floor. The proxy case also needs worker
// threads, and this thread has to run the device for the textures to be released.
constexpr uint32_t kLargeSide = 1024;
constexpr uint32_t kSmallSide = 128;
constexpr uint32_t kBatchSize = 200;
constexpr uint32_t kPvrtc4WithMipmaps = 0x0D | 0x100;
constexpr uint32_t kPvrtcMinimumLevelBytes = 32;
constexpr uint32_t kWorkers = 2;

std::string pvrtcFile(uint32_t side, uint32_t seed) {
    testsupport::PvrFile pvr;
    pvr.width = pvr.height = side;
    pvr.flags = kPvrtc4WithMipmaps;
    pvr.bitsPerPixel = 4;
    // Adds up the mip chain at half a byte per pixel, with at least 32 bytes a level. For side
    // 1024 that is 524,288 bytes, then 131,072 and so on down; the 4, 2 and 1 levels are raised to
    // 32 each, for a total of 699,136. The count takes in only the levels below the top one, 10
    // here. The loop ends when 1 / 2 gives 0.
    for (uint32_t level = side; level >= 1; level /= 2) {
        pvr.dataSize += std::max(level * level / 2, kPvrtcMinimumLevelBytes);
        if (level > 1) ++pvr.mipLevelCount;
    }
    pvr.data = testsupport::patternBytes(pvr.dataSize, seed);
    return testsupport::encodePvr(pvr);
}

// A device over a temporary bundle holding the files, and a driver on it that keeps texel data in
// memory.
struct Environment {
    Environment() {
        app.getCreationSettings().renderApi = 0;
        // The settings must be in place before the device is created, and the driver below needs
        // the finished device.
        createDevice(device, app);
        twf::Globals::getInstance()->setMainThread(pthread_self()); // this thread runs the frames
        driver = std::make_unique<testsupport::RecordingVideoDriver>(core::dimension2d<int32_t>{64, 64}, 1,
                                                                     device.get());
        large = write("large.pvr", pvrtcFile(kLargeSide, 1));
        for (uint32_t i = 0; i < kBatchSize; ++i)
            batch.push_back(write("small" + std::to_string(i) + ".pvr", pvrtcFile(kSmallSide, i)));
    }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = files.bundlePath() + "/" + name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when its path is returned. Binary mode keeps the bytes unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The bundle comes first among the members, since the files are written into it and the later
    // members work on top of it.
    testsupport::AppEnvironment files;
    testsupport::TestApp app;
    boost::intrusive_ptr<CDeviceStub> device;
    std::unique_ptr<testsupport::RecordingVideoDriver> driver;
    std::string large;
    std::vector<std::string> batch;
};

Environment& environment() {
    // Allocated once and never deleted, so no destructor of the device or driver runs while the
    // program exits.
    static Environment* instance = new Environment();
    return *instance;
}

void BM_GetTextureDirect(benchmark::State& state) {
    Environment& env = environment();
    CTextureManager& manager = env.driver->getTextureManager();
    for (auto _ : state) {
        boost::intrusive_ptr<ITexture> texture = manager.getTexture(env.large.c_str());
        benchmark::DoNotOptimize(texture.get());
        // Dropped inside the loop, so the next round has to load the file again; the drop is part
        // of the time.
        manager.dropTexture(texture);
    }
}
BENCHMARK(BM_GetTextureDirect)->Unit(benchmark::kMillisecond);

void BM_GetTextureProxyAndTask(benchmark::State& state) {
    Environment& env = environment();
    CTextureManager& manager = env.driver->getTextureManager();
    // The workers live as long as this function, so they cover all its rounds and are set up
    // outside the timed loop.
    twf::TaskWorkers workers(twf::TaskManager<twf::CPU_TASK>::GetInstance(), kWorkers);
    for (auto _ : state) {
        boost::intrusive_ptr<ITexture> texture = manager.getTexture(env.large.c_str());
        // A second reference goes to prepareForBinding, while texture stays here for watching the
        // load marks.
        boost::intrusive_ptr<ITexture> handle = texture;
        manager.prepareForBinding(handle);
        // Ends either when the data is resident or when the task is no longer pending; the check
        // that follows tells a finished load from a failed one.
        while (texture->hasLoadMark(ETLM_TASK_PENDING) && !texture->hasLoadMark(ETLM_RESIDENT))
            twf::Thread::yield();
        if (!texture->hasLoadMark(ETLM_RESIDENT)) {
            state.SkipWithError("the task did not load the texture");
            break;
        }
        handle.reset();
        manager.dropTexture(texture);
        // The task's reference to the texture comes back to this thread: it leaves the manager here.
        while (manager.getTextureCount() > 0) {
            env.device->run();
            twf::Thread::yield();
        }
    }
}
// Much of the work happens on the workers, which this thread's CPU time would not show, so
// wall-clock time is used.
BENCHMARK(BM_GetTextureProxyAndTask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadLargeFileOnly(benchmark::State& state) {
    Environment& env = environment();
    // Kept outside the loop, so after the first round the resize allocates nothing and the time is
    // for opening and reading.
    std::vector<char> buffer;
    for (auto _ : state) {
        io::ReadFilePtr file = env.device->getFileSystem()->createAndOpenFile(env.large.c_str());
        buffer.resize(static_cast<size_t>(file->getSize()));
        benchmark::DoNotOptimize(file->read(buffer.data(), file->getSize()));
    }
}
BENCHMARK(BM_ReadLargeFileOnly)->Unit(benchmark::kMillisecond);

void BM_GetTextureBatch(benchmark::State& state) {
    Environment& env = environment();
    CTextureManager& manager = env.driver->getTextureManager();
    std::vector<boost::intrusive_ptr<ITexture>> textures(kBatchSize);
    for (auto _ : state) {
        // All 200 textures are held at once before the first is dropped, as in a level's load, and
        // the drops are timed as well.
        for (uint32_t i = 0; i < kBatchSize; ++i)
            textures[i] = manager.getTexture(env.batch[i].c_str());
        for (auto& texture : textures)
            manager.dropTexture(texture);
    }
}
BENCHMARK(BM_GetTextureBatch)->Unit(benchmark::kMillisecond);

void BM_ReadBatchFilesOnly(benchmark::State& state) {
    Environment& env = environment();
    std::vector<char> buffer;
    for (auto _ : state)
        for (const std::string& path : env.batch) {
            io::ReadFilePtr file = env.device->getFileSystem()->createAndOpenFile(path.c_str());
            // The small files are equal in size, so one buffer serves them all without growing
            // after the first.
            buffer.resize(static_cast<size_t>(file->getSize()));
            benchmark::DoNotOptimize(file->read(buffer.data(), file->getSize()));
        }
}
BENCHMARK(BM_ReadBatchFilesOnly)->Unit(benchmark::kMillisecond);

} // namespace
