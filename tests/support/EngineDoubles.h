#pragma once

#include "lumora/scene/INodeRegisterer.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace testsupport {

// A material known by its name, of a renderer of that name with one technique whose one pass has no
// shader and that has no parameters; for code that holds and hands materials on. (Material names are
// interned, so they need the engine started; the renderer's name is a plain copy.)
boost::intrusive_ptr<lumora::video::CMaterial> makeNamedMaterial(const char* name);

// An attribute-map set of a one-pass renderer, its pass slot empty.
boost::intrusive_ptr<lumora::video::CMaterialVertexAttributeMap> makeAttributeMap();

// The description of a texture of the type, format and size, with or without mipmaps.
lumora::video::STextureDesc describeTexture(uint32_t type, lumora::video::E_PIXEL_FORMAT format,
                                            uint32_t width, uint32_t height, bool mipmaps);

// A texture whose GPU side is a byte array; every driver operation is noted in calls ("bind",
// "unbind", "map", "unmap"). Binding fails while failBind is set.
class TextureDouble : public lumora::video::ITexture {
public:
    // A 2D RGBA8 texture without driver.
    TextureDouble(const char* name, uint32_t width, uint32_t height);
    TextureDouble(const char* name, const lumora::video::STextureDesc& desc,
                  lumora::video::IVideoDriver* driver);
    // An alias of the master.
    TextureDouble(const char* name, const boost::intrusive_ptr<lumora::video::ITexture>& master)
        : ITexture(name, master) {}

    std::vector<std::string> calls;
    std::vector<bool> boundWithData; // one entry per bind: whether the texture had client data
    std::vector<uint8_t> gpuBytes;
    bool failBind = false;

protected:
    bool bindImpl(uint32_t flags, uint32_t waitTimeoutMs) override;
    bool unbindImpl(uint32_t flags, uint32_t waitTimeoutMs) override;
    void* mapImpl(uint32_t access, uint32_t face, uint32_t level) override;
    void unmapImpl() override { calls.push_back("unmap"); }
    void* getMappedDataImpl() override { return gpuBytes.data(); }
    void generateMipmapsImpl() override {}
};

// Keeps every registration a node makes, in order.
class RecordingRegisterer : public lumora::scene::INodeRegisterer {
public:
    struct Entry {
        lumora::scene::ISceneNode* node;
        uint32_t context;
        uint32_t pass;
        int32_t layer;
        void* renderData;
    };

    bool registerNodeForRendering(lumora::scene::ISceneNode* node, uint32_t context,
                                  const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                                  void* renderData, uint32_t pass, const float* sortPosition,
                                  int32_t layer) override {
        entries.push_back({node, context, pass, layer, renderData});
        return true;
    }

    std::vector<Entry> entries;
};

} // namespace testsupport
