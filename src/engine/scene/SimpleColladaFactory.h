#pragma once

#include "engine/scene/BufferPolicyColladaFactory.h"

// Every scene texture is filtered trilinearly, whatever its file says; wrap modes stay.
void UseTrilinearFiltering(lumora::collada::SSamplerState& state);

// The base of the game's factory without define filter: streamed mesh buffers, game roots.
class SimpleColladaFactory
    : public BufferPolicyColladaFactory<lumora::video::EBU_STREAM, lumora::video::EBU_STREAM> {};

// The factory of the skybox, and of every scene while static batching is off: all defines kept.
class DefaultColladaFactory : public SimpleColladaFactory {
public:
    void adjustSamplerState(const lumora::collada::CColladaDatabase&, lumora::video::ITexture*,
                            lumora::collada::SSamplerState& state) override;
    int32_t getGeometryBufferFlag(const lumora::collada::CColladaDatabase&,
                                  const lumora::collada::SResRecord&) override;
    int32_t getModularSkinBufferFlag(const lumora::collada::CColladaDatabase&,
                                     const lumora::collada::SResRecord&) override;
};
