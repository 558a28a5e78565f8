/*
 * Builds fixed-function shaders from a vertex and a fragment state and returns the one already
 * made when the same pair comes again. createShader looks up the name first, then interns both
 * states and looks up a key made from the two stored addresses, and only then constructs a shader.
 * creationLock_ spans that whole sequence. statesLock_ covers single accesses to the two state
 * sets and is taken inside it, so code holding statesLock_ must not start a creation.
 */
#include "lumora/video/material/FixedGLShaderManager.h"

#include "lumora/video/material/FixedGLDriverBinding.h"

#include <cstdio>
#include <cstring>

namespace lumora {
namespace video {

bool CFixedGLShaderManager::SFixedGLShaderStateComparator::operator()(const FragmentEntry& a,
                                                                      const FragmentEntry& b) const {
    if (a.first != b.first) return a.first < b.first;
    // Reached only when the hashes are equal. The record has no padding (8 x 16 + 4 = 132 bytes),
    // so memcmp sees nothing but state.
    return std::memcmp(&a.second, &b.second, sizeof(SFixedGLShaderFragmentState)) < 0;
}

const SFixedGLShaderVertexState*
CFixedGLShaderManager::internVertexState(const SFixedGLShaderVertexState& state) {
    std::lock_guard<std::mutex> hold(statesLock_);
    // Set nodes do not move on later inserts, so the returned address stays valid and can serve as
    // the state's identity.
    return &*vertexStates_.insert(state).first;
}

const SFixedGLShaderFragmentState*
CFixedGLShaderManager::internFragmentState(const SFixedGLShaderFragmentState& state) {
    const uint32_t hash = state.computeHash();
    std::lock_guard<std::mutex> hold(statesLock_);
    return &fragmentStates_.emplace(hash, state).first->second;
}

size_t CFixedGLShaderManager::getVertexStateCount() const {
    std::lock_guard<std::mutex> hold(statesLock_);
    return vertexStates_.size();
}

size_t CFixedGLShaderManager::getFragmentStateCount() const {
    std::lock_guard<std::mutex> hold(statesLock_);
    return fragmentStates_.size();
}

boost::intrusive_ptr<CFixedGLShader>
CFixedGLShaderManager::createShader(const char* name, const SFixedGLShaderVertexState& vertexState,
                                    const SFixedGLShaderFragmentState& fragmentState) {
    const bool named = name && *name;
    std::lock_guard<std::mutex> hold(creationLock_);
    if (named) {
        const uint16_t id = getShaderID(name);
        if (id != kNoShader)
            if (auto existing = boost::dynamic_pointer_cast<CFixedGLShader>(getShader(id))) return existing;
    }
    const SFixedGLShaderVertexState* storedVertex = internVertexState(vertexState);
    const SFixedGLShaderFragmentState* storedFragment = internFragmentState(fragmentState);
    // Two 16-digit addresses, the underscore and the terminator take 34 of the 40 characters.
    char key[40];
    std::snprintf(key, sizeof(key), "%lx_%lx", reinterpret_cast<unsigned long>(storedVertex),
                  reinterpret_cast<unsigned long>(storedFragment));
    const uint16_t keyed = getShaderID(key);
    if (keyed != kNoShader)
        if (auto existing = boost::dynamic_pointer_cast<CFixedGLShader>(getShader(keyed))) return existing;
    boost::intrusive_ptr<CFixedGLShader> shader(
        new CFixedGLShader(getFirstFreeID(), key, getDriver(), storedVertex, storedFragment, limits_));
    addShader(key, shader);
    if (named) addShader(name, shader);
    return shader;
}

boost::intrusive_ptr<IShader> CFixedGLShaderManager::getPinkShader() {
    return createShader(kPinkShaderName, SFixedGLShaderVertexState(), SFixedGLShaderFragmentState());
}

boost::intrusive_ptr<IShader> CFixedGLShaderManager::createEmptyShader() {
    return new CFixedGLShader(getDriver(), limits_);
}

boost::intrusive_ptr<CDriverBinding> CFixedGLShaderManager::createDriverBinding(IShader* shader) {
    auto* fixed = dynamic_cast<CFixedGLShader*>(shader);
    // A null shader fails the cast as well and goes to the base class.
    if (!fixed) return IShaderManager::createDriverBinding(shader);
    if (fixed->getVertexState()->getLightCount() == 0) return new CFixedGLUnlitDriverBinding(fixed);
    return new CFixedGLLitDriverBinding(fixed, this);
}

} // namespace video
} // namespace lumora
