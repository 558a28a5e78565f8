#pragma once

#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ResFileManager.h"
#include "lumora/core/EngineFactory.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/io/TwfFileSystem.h"
#include "lumora/video/NullDriver.h"
#include "support/CapturingLogger.h"
#include "support/FsSandbox.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace lumoratest {

// A resource file read from bytes in memory, outside any manager.
inline boost::intrusive_ptr<lumora::collada::CResFile> loadImageInMemory(const std::string& bytes,
                                                                         const char* name = "memory.bdae") {
    lumora::io::ReadFilePtr file =
        lumora::io::createMemoryReadFile(bytes.data(), static_cast<int32_t>(bytes.size()), name, false);
    return new lumora::collada::CResFile(name, file.get());
}

// A scene node record with its children.
inline bdae::SNodeSource sceneNode(const char* id, std::vector<bdae::SNodeSource> children = {}) {
    bdae::SNodeSource node;
    node.id = id;
    node.children = std::move(children);
    return node;
}

// A database whose scene has the up axis.
inline lumora::collada::CColladaDatabase databaseWithUpAxis(int32_t upAxis) {
    bdae::SDatabaseSource source;
    source.upAxis = upAxis;
    return lumora::collada::CColladaDatabase(loadImageInMemory(bdae::databaseImage(source)));
}

// An engine device over a sandboxed file system with the null driver: enough for the model-file
// manager, which reaches its file system through its device.
class ModelDevice : public lumora::CDeviceStub {
public:
    explicit ModelDevice(twf::Fs& fs) : CDeviceStub(lumora::SDeviceCreationParameters()) {
        fileSystem_ = new lumora::io::CTwfFileSystem(fs);
        driver_ = new lumora::video::CNullDriver(this, {320, 480});
        sceneManager_ = lumora::CEngineFactory::getInstance()->createSceneManager(driver_, fileSystem_);
    }

    void yield() override {}
    void sleep(uint32_t, bool) override {}
    void closeDevice() override {}
    bool checkWindowResize() override { return true; }
};

// The model-file device with a recording driver that reaches the device's file system.
class RecordingModelDevice : public ModelDevice {
public:
    static constexpr uint16_t kDynamicLights = 1;

    explicit RecordingModelDevice(twf::Fs& fs) : ModelDevice(fs) {
        recording = new testsupport::RecordingVideoDriver({640, 480}, kDynamicLights, this);
        driver_ = recording;
        sceneManager_ = lumora::CEngineFactory::getInstance()->createSceneManager(driver_, fileSystem_);
    }

    boost::intrusive_ptr<testsupport::RecordingVideoDriver> recording;
};

// An instance entry of the kind naming the url.
inline bdae::SInstanceSource instanceOf(int32_t kind, const char* url) {
    bdae::SInstanceSource source;
    source.kind = kind;
    source.url = url;
    return source;
}

// Model files written into the sandbox's bundle and loaded through the device's manager.
class ModelFileTest : public ::testing::Test {
protected:
    void writeModel(const std::string& name, const std::string& bytes) {
        const size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) sandbox_.makeDirectory("bundle/" + name.substr(0, slash));
        sandbox_.write("bundle/" + name, bytes);
    }

    lumora::collada::CResFileManager& manager() { return *device_->getResFileManager(); }

    // Whether some line of the level holds the text.
    bool logged(int level, const std::string& text) const {
        for (const auto& entry : logger_->entries)
            if (entry.level == level && entry.text.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::FsSandbox sandbox_;
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    boost::intrusive_ptr<ModelDevice> device_{new ModelDevice(sandbox_.fs())};
};

} // namespace lumoratest
