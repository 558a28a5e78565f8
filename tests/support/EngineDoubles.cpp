#include "support/EngineDoubles.h"

#include "support/MaterialFixtures.h"

namespace testsupport {

using namespace lumora;

boost::intrusive_ptr<video::CMaterial> makeNamedMaterial(const char* name) {
    return video::CMaterial::allocate(
        RendererBuilder().technique("Default").pass(nullptr).build(nullptr, name), name, 0);
}

namespace {

video::STextureDesc describe2D(uint32_t width, uint32_t height) {
    video::STextureDesc desc;
    desc.Width = width;
    desc.Height = height;
    return desc;
}

} // namespace

TextureDouble::TextureDouble(const char* name, uint32_t width, uint32_t height)
    : ITexture(name, nullptr, describe2D(width, height)) {}

TextureDouble::TextureDouble(const char* name, const video::STextureDesc& desc, video::IVideoDriver* driver)
    : ITexture(name, driver, desc) {}

bool TextureDouble::bindImpl(uint32_t flags, uint32_t waitTimeoutMs) {
    calls.push_back("bind");
    if (failBind) {
        setFlags(video::ETF_BIND_FAILED, 0);
        return false;
    }
    gpuBytes.assign(getDataSize(), 0);
    if (getData())
        gpuBytes.assign(static_cast<uint8_t*>(getData()), static_cast<uint8_t*>(getData()) + getDataSize());
    setFlags(video::ETF_BOUND, video::ETF_BIND_FAILED);
    clearDirtyBits(0xFFFF);
    return true;
}

bool TextureDouble::unbindImpl(uint32_t flags, uint32_t waitTimeoutMs) {
    calls.push_back("unbind");
    setFlags(0, video::ETF_BOUND);
    return true;
}

void* TextureDouble::mapImpl(uint32_t access, uint32_t face, uint32_t level) {
    calls.push_back("map");
    return gpuBytes.empty() ? nullptr : gpuBytes.data();
}

} // namespace testsupport
