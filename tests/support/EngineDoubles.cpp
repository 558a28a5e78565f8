/*
 * Makes small materials, attribute maps and textures for tests. TextureDouble logs its bind,
 * unbind and map calls by name and keeps a byte vector in place of video memory: a successful bind
 * fills it, and map hands out a pointer to its start.
 */
#include "support/EngineDoubles.h"

#include "support/MaterialFixtures.h"

namespace testsupport {

using namespace lumora;

boost::intrusive_ptr<video::CMaterial> makeNamedMaterial(const char* name) {
    return video::CMaterial::allocate(
        RendererBuilder().technique("Default").pass(nullptr).build(nullptr, name), name, 0);
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap> makeAttributeMap() {
    return video::CMaterialVertexAttributeMap::allocate(
        RendererBuilder().technique("Default").pass(nullptr).build(nullptr, "mapped"));
}

video::STextureDesc describeTexture(uint32_t type, video::E_PIXEL_FORMAT format, uint32_t width,
                                    uint32_t height, bool mipmaps) {
    video::STextureDesc desc;
    desc.Type = type;
    desc.PixelFormat = format;
    desc.Width = width;
    desc.Height = height;
    desc.HasMipmaps = mipmaps;
    return desc;
}

TextureDouble::TextureDouble(const char* name, uint32_t width, uint32_t height)
    : ITexture(name, nullptr, describeTexture(video::ETT_2D, video::EPF_R8G8B8A8, width, height, false)) {}

TextureDouble::TextureDouble(const char* name, const video::STextureDesc& desc, video::IVideoDriver* driver)
    : ITexture(name, driver, desc) {}

bool TextureDouble::bindImpl(uint32_t flags, uint32_t waitTimeoutMs) {
    calls.push_back("bind");
    // Noted before the failure check, so failed binds are counted here too.
    boundWithData.push_back(getData() != nullptr);
    if (failBind) {
        setFlags(video::ETF_BIND_FAILED, 0);
        return false;
    }
    // A texture without data still gets its full size in zero bytes, so it can be mapped.
    gpuBytes.assign(getDataSize(), 0);
    if (getData())
        gpuBytes.assign(static_cast<uint8_t*>(getData()), static_cast<uint8_t*>(getData()) + getDataSize());
    setFlags(video::ETF_BOUND, video::ETF_BIND_FAILED);
    clearDirtyBits(0xFFFF);
    return true;
}

// The bytes stay, so a map after an unbind still sees the last bind's contents.
bool TextureDouble::unbindImpl(uint32_t flags, uint32_t waitTimeoutMs) {
    calls.push_back("unbind");
    setFlags(0, video::ETF_BOUND);
    return true;
}

void* TextureDouble::mapImpl(uint32_t access, uint32_t face, uint32_t level) {
    calls.push_back("map");
    // Null until a bind has filled the bytes; face and level are ignored, and a later bind can
    // invalidate the pointer.
    return gpuBytes.empty() ? nullptr : gpuBytes.data();
}

} // namespace testsupport
