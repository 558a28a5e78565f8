#pragma once

#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/FixedGLShaderManager.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumoratest {

// The recording driver under a driver type of the test's choosing: 0 null, 2 fixed function, 8
// programmable.
class ProfileDriver : public testsupport::RecordingVideoDriver {
public:
    explicit ProfileDriver(uint32_t type) : type_(type) {}
    uint32_t getDriverType() const override { return type_; }

private:
    uint32_t type_;
};

// A driver of the fixed-function type with the fixed-function shader manager; it draws nothing.
class FixedFunctionDriver : public lumora::video::IVideoDriver {
public:
    FixedFunctionDriver() : IVideoDriver(nullptr, {320, 480}, new lumora::video::CFixedGLShaderManager()) {
        initGlobalParameters(1, 1, 0, 0);
    }
    uint32_t getDriverType() const override { return lumora::video::EDT_OGLES1; }
    boost::intrusive_ptr<lumora::video::IBuffer> createBuffer(lumora::video::E_BUFFER_TYPE, uint32_t,
                                                              uint32_t, void*, bool) override {
        return nullptr;
    }
    bool beginScene2D() override { return true; }
    bool endScene2D() override { return true; }
    bool swapBuffers(uint32_t) override { return true; }
    void draw2DRectangle(const lumora::core::recti&, const lumora::core::recti&, const lumora::video::SColor*,
                         const lumora::core::recti*) override {}
    void clearBuffers(uint32_t) override {}
    void restoreRenderStates() override {}
    bool captureFramebufferImpl(const boost::intrusive_ptr<lumora::video::ITexture>&,
                                const lumora::core::vector2di&, const lumora::core::recti&, uint8_t,
                                lumora::video::E_TEXTURE_CUBE_MAP_FACE, bool) override {
        return false;
    }
    void flushBatch() override {}

protected:
    uint32_t setTransformImpl(lumora::video::E_TRANSFORMATION_STATE, const lumora::core::matrix4&,
                              uint32_t) override {
        return 0;
    }
    void setViewportImpl(const lumora::core::recti&) override {}
    void drawImpl(const boost::intrusive_ptr<lumora::video::CVertexStreams>&,
                  const lumora::video::CPrimitiveStream&, lumora::video::IDriverData*,
                  lumora::video::IDriverData**) override {}
};

// A parameter entry of an effect or material with value data.
inline bdae::SParameterSource parameterOf(const char* name, uint32_t colladaType, std::vector<uint32_t> words,
                                          int32_t count = 1) {
    bdae::SParameterSource parameter;
    parameter.name = name;
    parameter.valueType = static_cast<int32_t>(colladaType);
    parameter.words = std::move(words);
    parameter.count = count;
    return parameter;
}

inline std::vector<uint32_t> floatWords(std::initializer_list<float> values) {
    std::vector<uint32_t> words;
    for (float value : values)
        words.push_back(bdae::floatWord(value));
    return words;
}

// A programmable pass of the two programs whose bindings name the symbols (effect parameters 0, 1 …).
inline bdae::SPassSource programPass(const char* vertex, const char* fragment,
                                     std::vector<std::string> symbols) {
    bdae::SPassSource pass;
    pass.vertexProgram = vertex;
    pass.fragmentProgram = fragment;
    for (size_t i = 0; i < symbols.size(); ++i) {
        bdae::SBindingSource binding;
        binding.symbol = symbols[i];
        binding.index = static_cast<uint32_t>(i);
        pass.bindings.push_back(binding);
    }
    return pass;
}

// A stage-0 shader parameter.
inline lumora::video::SShaderParameterDef shaderParameter(const char* name, uint8_t type, uint8_t valueType,
                                                          uint16_t arraySize = 1) {
    return lumora::video::SShaderParameterDef(name, type, valueType, arraySize, 0);
}

// Renderers and materials built from written effects on a driver of one profile, logs captured.
class EffectTest : public ModelFileTest {
protected:
    explicit EffectTest(uint32_t driverType = 8) : driver_(driverType) {}

    // A shader of the driver's manager under the name, with the stage-0 parameters (bindable).
    boost::intrusive_ptr<lumora::video::IShader>
    addShader(const char* name, std::vector<lumora::video::SShaderParameterDef> parameters) {
        testsupport::SShaderStageDefs stage;
        stage.parameters = std::move(parameters);
        lumora::video::IShaderManager* shaders = driver_.getShaderManager();
        boost::intrusive_ptr<lumora::video::IShader> shader(
            new testsupport::ShaderDouble(shaders->getFirstFreeID(), name, &driver_, stage));
        shaders->addShader(shader);
        return shader;
    }

    // The database of the source, written under the name (a new file each time) and loaded.
    lumora::collada::CColladaDatabase load(const bdae::SDatabaseSource& source,
                                           lumora::collada::CColladaFactory* factory = nullptr) {
        const std::string name = "model" + std::to_string(++models_) + ".bdae";
        writeModel(name, bdae::databaseImage(source));
        return lumora::collada::CColladaDatabase(name.c_str(), factory);
    }

    // Whether a line of the level is the text.
    bool loggedExactly(int level, const std::string& text) const {
        for (const auto& entry : logger_->entries)
            if (entry.level == level && entry.text == text) return true;
        return false;
    }

    ProfileDriver driver_;
    int models_ = 0;
};

} // namespace lumoratest
