#pragma once

#include "lumora/device/TwfDevice.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TextureManager.h"
#include "support/AppFixture.h"
#include "support/PvrWriter.h"
#include "support/RecordingVideoDriver.h"
#include "support/TestApp.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace textureloading {

// PVR pixel types and flags the fixtures use.
constexpr uint32_t kPvrRgba8 = 0x12;
constexpr uint32_t kPvrPvrtc4 = 0x0D;
constexpr uint32_t kPvrMipmaps = 0x100;

// A square R8G8B8A8 PVR without mip levels.
inline testsupport::PvrFile rgbaPvr(uint32_t side, uint32_t seed) {
    testsupport::PvrFile pvr;
    pvr.width = pvr.height = side;
    pvr.flags = kPvrRgba8;
    pvr.bitsPerPixel = 32;
    pvr.dataSize = side * side * 4;
    pvr.data = testsupport::patternBytes(pvr.dataSize, seed);
    return pvr;
}

// A square PVRTC 4 bits per pixel PVR with its whole mip chain; a level holds at least 32 bytes.
inline testsupport::PvrFile pvrtcChain(uint32_t side) {
    testsupport::PvrFile pvr;
    pvr.width = pvr.height = side;
    pvr.flags = kPvrPvrtc4 | kPvrMipmaps;
    pvr.bitsPerPixel = 4;
    for (uint32_t level = side; level >= 1; level /= 2) {
        pvr.dataSize += std::max(level * level / 2, 32u);
        if (level > 1) ++pvr.mipLevelCount;
    }
    pvr.data = testsupport::patternBytes(pvr.dataSize, side);
    return pvr;
}

// The "SPLIT" entry: the alpha channel as 4 little-endian bytes.
inline std::string channelBytes(uint32_t channel) {
    return std::string{char(channel), char(channel >> 8), char(channel >> 16), char(channel >> 24)};
}

// A device with its file system over a temporary bundle folder, and a recording driver on it whose
// textures load from that folder.
class TextureLoadingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        environment_ = new testsupport::AppEnvironment();
        app_ = new testsupport::TestApp();
    }
    static void TearDownTestSuite() {
        delete app_;
        delete environment_;
    }

    TextureLoadingTest() {
        app_->getCreationSettings().renderApi = 0;
        lumora::createDevice(device_, *app_);
        driver_ = std::make_unique<testsupport::RecordingVideoDriver>(
            lumora::core::dimension2d<int32_t>{64, 64}, 1, device_.get());
        // As a graphics driver does: the mipmap-all option needs levels built from level 0.
        driver_->setCapability(lumora::video::EVDC_MIPMAP_GENERATION, true);
        driver_->setCapability(lumora::video::EVDC_COMPRESSED_MIPMAP_GENERATION, true);
    }
    ~TextureLoadingTest() override {
        driver_.reset();
        device_.reset();
    }

    // Writes the bytes into the bundle; answers the path to open.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = environment_->bundlePath() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    lumora::video::CTextureManager& manager() { return driver_->getTextureManager(); }

    static inline testsupport::AppEnvironment* environment_ = nullptr;
    static inline testsupport::TestApp* app_ = nullptr;
    boost::intrusive_ptr<lumora::CDeviceStub> device_;
    std::unique_ptr<testsupport::RecordingVideoDriver> driver_;
};

} // namespace textureloading
