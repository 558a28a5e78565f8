#pragma once

#include "lumora/scene/INodeRegisterer.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/Material.h"

#include <string>
#include <vector>

namespace testsupport {

// Materials, attribute maps and textures that only have a name, for code that holds and hands them on.
class MaterialDouble : public lumora::video::CMaterial {
public:
    explicit MaterialDouble(const char* name) : CMaterial(nullptr, name) {}
};

class AttributeMapDouble : public lumora::video::CMaterialVertexAttributeMap {};

class TextureDouble : public lumora::video::ITexture {
public:
    TextureDouble(const char* name, uint32_t width, uint32_t height) : ITexture(name, {width, height}) {}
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
