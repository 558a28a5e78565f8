#pragma once

#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/INodeRegisterer.h"
#include "lumora/video/NullDriver.h"
#include "support/MaterialFixtures.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// A shader that reads a position, one set of texture coordinates and a normal; stage 0 holds an
// automatic "mvp", a "texture0" and a "tint".
class LitTexturedShader : public ShaderDouble {
public:
    LitTexturedShader(uint16_t id, lumora::video::IVideoDriver* driver);

private:
    lumora::video::SShaderVertexAttributeDef attributes_[3];
};

// LitTexturedShader's attributes with an automatic "mvp", a "tint" and two "bones" matrices.
class SkinnedTintShader : public ShaderDouble {
public:
    SkinnedTintShader(uint16_t id, lumora::video::IVideoDriver* driver);

private:
    lumora::video::SShaderVertexAttributeDef attributes_[3];
};

// Vertices of a position, texture coordinates and a normal each (32 bytes, zeroed) in client memory.
boost::intrusive_ptr<lumora::video::CVertexStreams> makeLitStreams(lumora::video::IVideoDriver& driver,
                                                                   uint32_t vertices);
// The two triangles of a quad over vertices 0 to 3, 16-bit indices in client memory.
lumora::video::CPrimitiveStream makeQuadPrimitives(lumora::video::IVideoDriver& driver);

// The indices of the given quads of a quad list: quad q over vertices 4q to 4q + 3 as the triangles
// (0, 1, 2) and (0, 2, 3) of its corners.
std::vector<uint16_t> quadListIndices(const std::vector<uint16_t>& quads);
// Quads 0 to count - 1 of a quad list as 16-bit triangles in client memory.
lumora::video::CPrimitiveStream makeQuadListPrimitives(lumora::video::IVideoDriver& driver, uint16_t count);

// A renderer made by the driver's renderer manager: one technique "Default" of one pass of the shader,
// material parameters for the shader's own.
lumora::video::CMaterialRenderer*
makeOnePassRenderer(lumora::video::IVideoDriver& driver, const char* name,
                    const boost::intrusive_ptr<lumora::video::IShader>& shader);
// The same with the given number of passes of the shader in the technique, each in the given state.
lumora::video::CMaterialRenderer*
makeRendererOfPasses(lumora::video::IVideoDriver& driver, const char* name,
                     const boost::intrusive_ptr<lumora::video::IShader>& shader, uint32_t passes,
                     const lumora::video::detail::renderpass::SRenderState& state = {});

// A node that registers one solid part with its material and draws its streams under its absolute
// transformation through whatever driver the scene draws with; counts its renders.
class DrawingNode : public lumora::scene::CEmptySceneNode {
public:
    DrawingNode(const char* name, const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                const boost::intrusive_ptr<lumora::video::CVertexStreams>& streams,
                const lumora::video::CPrimitiveStream& primitives);
    bool registerPart(uint32_t part) override;
    void render(uint32_t part) override;

    int renders = 0;
    // The render pass its draws are registered in.
    uint32_t pass = lumora::scene::ERP_SOLID;

private:
    boost::intrusive_ptr<lumora::video::CMaterial> material_;
    boost::intrusive_ptr<lumora::video::CVertexStreams> streams_;
    lumora::video::CPrimitiveStream primitives_;
};

// A null driver whose buffers map like GPU ones; it records what reaches the graphics API: each
// drawImpl with the material, technique and world matrix it sees and its 16-bit indices.
class BatchRecordingDriver : public lumora::video::CNullDriver {
public:
    BatchRecordingDriver();

    boost::intrusive_ptr<lumora::video::IBuffer> createBuffer(lumora::video::E_BUFFER_TYPE type,
                                                              uint32_t usage, uint32_t size, void* data,
                                                              bool takeOver) override;

    struct SDraw {
        const lumora::video::CMaterial* material;
        uint8_t technique;
        bool worldIsIdentity;
        uint32_t indexCount;
        std::vector<uint16_t> indices;
    };
    std::vector<SDraw> draws;

protected:
    void drawImpl(const boost::intrusive_ptr<lumora::video::CVertexStreams>& streams,
                  const lumora::video::CPrimitiveStream& primitives, lumora::video::IDriverData* data,
                  lumora::video::IDriverData** outData) override;
};

} // namespace testsupport
