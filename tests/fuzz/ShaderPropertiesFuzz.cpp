// Shader sources scanned for their uniform-properties invocations, and each line taken as a uniform
// name whose properties (after the marker) are parsed against two vertex attributes.
#include "FuzzInput.h"

#include "lumora/video/VertexAttributes.h"
#include "lumora/video/material/ShaderParameterProperties.h"
#include "support/EngineScope.h"

#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumora::video;
    static testsupport::EngineScope engine;
    static const SShaderVertexAttributeDef kAttributes[] = {
        {"position", EVA_POSITION, EVAVT_FLOAT, 4, 0, 0xFFFF},
        {"uv1", EVA_TEXCOORD0 + 1, EVAVT_FLOAT, 2, 1, 0xFFFF}};
    const std::string text = fuzzsupport::inputText(data, size);
    std::vector<SUniformPropertiesMacro> macros;
    expandUniformPropertiesMacros(text.c_str(), macros);
    std::istringstream lines(text);
    for (std::string name; std::getline(lines, name);) {
        std::string properties;
        if (!splitParameterProperties(name, properties)) continue;
        for (uint8_t valueType : {uint8_t(ESPVT_FLOAT4), uint8_t(ESPVT_SAMPLER2D)}) {
            SShaderParameterDef def(name.c_str(), ESPT_NONE, valueType, 1, 0);
            parseParameterProperties(def, properties.c_str(), kAttributes, 2, nullptr);
        }
    }
    return 0;
}
