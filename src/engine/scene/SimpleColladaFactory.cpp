#include "engine/scene/SimpleColladaFactory.h"

#include "core/memory/GameNew.h"
#include "engine/scene/GameRootSceneNode.h"

namespace {

using lumora::collada::CColladaDatabase;
using lumora::collada::SBufferPolicy;
using lumora::collada::SResRecord;

constexpr SBufferPolicy kStreamedBuffers = {lumora::video::EBU_STREAM, lumora::video::EBU_STREAM, true};
constexpr uint32_t kTrilinear = 5; // "Linear Mipmap Linear"
constexpr uint32_t kLinear = 1;

} // namespace

void UseTrilinearFiltering(lumora::collada::SSamplerState& state) {
    state.minFilter = kTrilinear;
    state.magFilter = kLinear;
}

SBufferPolicy SimpleColladaFactory::getGeometryBufferPolicy(const CColladaDatabase&, const SResRecord&) {
    return kStreamedBuffers;
}

SBufferPolicy SimpleColladaFactory::getModularSkinBufferPolicy(const CColladaDatabase&, const SResRecord&) {
    return kStreamedBuffers;
}

SBufferPolicy SimpleColladaFactory::getSkinnedMeshBufferPolicy(const CColladaDatabase&, const SResRecord&) {
    return kStreamedBuffers;
}

boost::intrusive_ptr<lumora::collada::CRootSceneNode>
SimpleColladaFactory::createRootSceneNode(const CColladaDatabase& database) {
    return GAME_NEW GameRootSceneNode(database);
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
