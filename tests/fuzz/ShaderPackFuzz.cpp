// A shader pack's configuration text and map, read by a source-shader manager whose files are the
// input cut at its first zero byte (configuration before, map after), then looked up.
#include "FuzzInput.h"

#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/material/CodeShaderManager.h"
#include "lumora/video/opengles/GLSLShader.h"
#include "support/EngineScope.h"

#include <algorithm>

namespace {

class InputShaderManager : public lumora::video::ICodeShaderManager {
public:
    InputShaderManager(std::string config, std::string map)
        : config_(std::move(config)), map_(std::move(map)) {}
    boost::intrusive_ptr<lumora::video::IShader> createEmptyShader() override {
        return new lumora::video::CNullShader(nullptr);
    }

protected:
    boost::intrusive_ptr<lumora::io::IReadFile> openFile(const char* name) override {
        const std::string& text = std::string(name) == "glsl.config" ? config_ : map_;
        return new lumora::io::CMemoryReadFile(text.data(), static_cast<int32_t>(text.size()), name, false);
    }

private:
    std::string config_;
    std::string map_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testsupport::EngineScope engine;
    const uint8_t* cut = std::find(data, data + size, 0);
    const boost::intrusive_ptr<InputShaderManager> manager(new InputShaderManager(
        std::string(data, cut), std::string(cut == data + size ? cut : cut + 1, data + size)));
    manager->loadConfig("glsl.config");
    manager->loadShaderPackMap("GLSL");
    for (uint8_t stage : {uint8_t(0), lumora::video::ICodeShaderManager::kFirstFragmentType})
        manager->findShaderInfo("water.glsl", stage, "", "#define A\n");
    return 0;
}
