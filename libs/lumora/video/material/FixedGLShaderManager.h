#pragma once

#include "lumora/video/material/FixedGLShader.h"
#include "lumora/video/material/FixedGLShaderStates.h"
#include "lumora/video/material/ShaderManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <mutex>
#include <set>
#include <utility>

namespace lumora {
namespace video {

// The shader manager of the fixed-function driver. Equal states are stored once, so a shader's states
// compare by pointer; every distinct pair of states has one shader, kept under a key made of the two
// stored states' addresses. Stored states stay until the manager goes.
class CFixedGLShaderManager : public IShaderManager {
public:
    // Hash first, then the raw bytes.
    struct SFixedGLShaderStateComparator {
        bool operator()(const std::pair<uint32_t, SFixedGLShaderFragmentState>& a,
                        const std::pair<uint32_t, SFixedGLShaderFragmentState>& b) const;
    };

    // A named shader that exists is returned whatever its states; otherwise the shader of the state
    // pair, made on first request and then also found under the name when one is given. Models load
    // on any thread: safe from any thread.
    boost::intrusive_ptr<CFixedGLShader> createShader(const char* name,
                                                      const SFixedGLShaderVertexState& vertexState,
                                                      const SFixedGLShaderFragmentState& fragmentState);

    boost::intrusive_ptr<IShader> createEmptyShader() override;
    // The fixed-function pink shader: no vertex features and default texture environments.
    boost::intrusive_ptr<IShader> getPinkShader() override;

    // The unlit binding for a shader without lights, the lit one otherwise.
    boost::intrusive_ptr<CDriverBinding> createDriverBinding(IShader* shader) override;

    // The driver's units, lights and clip planes, known once it has started; shaders made later use
    // them.
    void setDriverLimits(const SFixedGLDriverLimits& limits) { limits_ = limits; }

    // The stored copies (interning); safe from any thread.
    const SFixedGLShaderVertexState* internVertexState(const SFixedGLShaderVertexState& state);
    const SFixedGLShaderFragmentState* internFragmentState(const SFixedGLShaderFragmentState& state);
    size_t getVertexStateCount() const;
    size_t getFragmentStateCount() const;

private:
    using FragmentEntry = std::pair<uint32_t, SFixedGLShaderFragmentState>;

    // One creation at a time, so that equal states made on two threads still give one shader.
    std::mutex creationLock_;
    mutable std::mutex statesLock_;
    std::set<SFixedGLShaderVertexState> vertexStates_;
    std::set<FragmentEntry, SFixedGLShaderStateComparator> fragmentStates_;
    SFixedGLDriverLimits limits_;
};

} // namespace video
} // namespace lumora
