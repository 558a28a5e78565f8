/*
 * Supplies the default factory's answers: one fixed filter pair for every texture and buffer flag
 * 0 for every geometry and modular skin.
 */
#include "engine/scene/SimpleColladaFactory.h"

namespace {

using lumora::collada::CColladaDatabase;
using lumora::collada::SResRecord;

constexpr uint32_t kTrilinear = 5; // "Linear Mipmap Linear"
constexpr uint32_t kLinear = 1;

} // namespace

void UseTrilinearFiltering(lumora::collada::SSamplerState& state) {
    state.minFilter = kTrilinear;
    // Mip levels only serve a texture drawn smaller than its size, so magnification takes plain
    // linear.
    state.magFilter = kLinear;
}

void DefaultColladaFactory::adjustSamplerState(const CColladaDatabase&, lumora::video::ITexture*,
                                               lumora::collada::SSamplerState& state) {
    UseTrilinearFiltering(state);
}

int32_t DefaultColladaFactory::getGeometryBufferFlag(const CColladaDatabase&, const SResRecord&) {
    return 0;
}

int32_t DefaultColladaFactory::getModularSkinBufferFlag(const CColladaDatabase&, const SResRecord&) {
    return 0;
}
