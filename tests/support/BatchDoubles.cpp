/*
 * Builds the shaders, vertex streams, index lists, material renderers and scene node for drawing
 * tests, and a driver that records the draws reaching it. A DrawingNode registers itself with the
 * scene's registerer; its render then sets the world transform and material on the scene's driver
 * and calls draw. With a BatchRecordingDriver behind the scene, what arrives at drawImpl is
 * appended to its draws list, where a test can compare it with the index lists made here. The
 * geometry helpers fill client memory and leave binding to others.
 */
#include "support/BatchDoubles.h"

#include "support/ClientMemoryBuffer.h"

#include "lumora/scene/INodeRegisterer.h"
#include "lumora/scene/SceneManager.h"

#include <cstring>

namespace testsupport {

using namespace lumora;
using namespace lumora::video;

LitTexturedShader::LitTexturedShader(uint16_t id, IVideoDriver* driver)
    : ShaderDouble(id, "lit textured", driver,
                   {1,
                    {{"mvp", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
                     {"texture0", ESPT_TEXTURE, ESPVT_SAMPLER2D, 1},
                     {"tint", ESPT_DIFFUSE_COLOR, ESPVT_COLORF, 1}}}),
      attributes_{{"Vertex", EVA_POSITION, EVAVT_FLOAT, 1, 0, 0xFFFF},
                  {"TexCoord0", EVA_TEXCOORD0, EVAVT_FLOAT, 1, 1, 0xFFFF},
                  {"Normal", EVA_NORMAL, EVAVT_FLOAT, 1, 2, 0xFFFF}} {
    // The base constructor runs before attributes_ is initialised, so the table can be handed over
    // only here in the body.
    setVertexAttributes(attributes_, 3, nullptr);
}

SkinnedTintShader::SkinnedTintShader(uint16_t id, IVideoDriver* driver)
    : ShaderDouble(id, "skinned tint", driver,
                   {1,
                    {{"mvp", ESPT_MODEL_VIEW_PROJECTION_MATRIX, ESPVT_FLOAT4X4, 1},
                     {"tint", ESPT_DIFFUSE_COLOR, ESPVT_COLORF, 1},
                     {"bones", ESPT_BONE_MATRICES, ESPVT_FLOAT4X4, 2}}}),
      attributes_{{"Vertex", EVA_POSITION, EVAVT_FLOAT, 1, 0, 0xFFFF},
                  {"TexCoord0", EVA_TEXCOORD0, EVAVT_FLOAT, 1, 1, 0xFFFF},
                  {"Normal", EVA_NORMAL, EVAVT_FLOAT, 1, 2, 0xFFFF}} {
    setVertexAttributes(attributes_, 3, nullptr);
}

boost::intrusive_ptr<CVertexStreams> makeLitStreams(IVideoDriver& driver, uint32_t vertices) {
    // Three floats of position, two of texture coordinates and three of normal: 8 * 4 = 32 bytes.
    constexpr uint32_t kVertexSize = 32;
    const uint32_t mask = 1u << EVA_POSITION | 1u << EVA_TEXCOORD0 | 1u << EVA_NORMAL;
    boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(mask);
    boost::intrusive_ptr<IBuffer> buffer =
        driver.createBuffer(EBT_VERTEX, EBU_NONE, vertices * kVertexSize, nullptr, false);
    // The trailing parentheses zero the array; without them the vertices would hold indeterminate
    // bytes.
    buffer->resetClientData(vertices * kVertexSize, new uint8_t[vertices * kVertexSize](), true, false);
    streams->setStreams(buffer, mask, false, false);
    streams->setVertexCount(vertices);
    return streams;
}

CPrimitiveStream makeQuadPrimitives(IVideoDriver& driver) {
    // The triangles share the diagonal between vertices 1 and 2, so the vertices are expected in
    // strip order: two of one edge, then two of the opposite one. Quad lists below go round the
    // corners instead and share the diagonal 0 to 2.
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    CPrimitiveStream primitives;
    primitives.indexBuffer = driver.createBuffer(EBT_INDEX, EBU_NONE, sizeof(indices), nullptr, false);
    primitives.indexBuffer->resetClientData(sizeof(indices), new uint8_t[sizeof(indices)], true, false);
    std::memcpy(primitives.indexBuffer->getClientData(), indices, sizeof(indices));
    primitives.indexCount = 6;
    primitives.indexType = EIT_16BIT;
    primitives.primitiveType = EPT_TRIANGLES;
    // One past the highest index used, which is 3.
    primitives.endVertex = 4;
    return primitives;
}

std::vector<uint16_t> quadListIndices(const std::vector<uint16_t>& quads) {
    constexpr uint16_t kCorners = 4;
    std::vector<uint16_t> indices;
    // Quad 2 gives 8, 9, 10, 8, 10, 11. The cast to 16 bits bounds the range: quad 16383 ends at
    // vertex 65535, and quad 16384 would wrap to vertex 0.
    for (uint16_t q : quads)
        for (uint16_t corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(q * kCorners + corner));
    return indices;
}

CPrimitiveStream makeQuadListPrimitives(IVideoDriver& driver, uint16_t count) {
    // Listing all quads in order lets quadListIndices define the triangulation in one place, so a
    // test's expected indices and the drawn ones agree. Three quads make 18 indices, 36 bytes and
    // an end vertex of 12.
    std::vector<uint16_t> all(count);
    for (uint16_t q = 0; q < count; ++q)
        all[q] = q;
    const std::vector<uint16_t> indices = quadListIndices(all);
    const uint32_t bytes = uint32_t(indices.size() * sizeof(uint16_t));
    CPrimitiveStream primitives;
    primitives.indexBuffer = driver.createBuffer(EBT_INDEX, EBU_NONE, bytes, nullptr, false);
    primitives.indexBuffer->resetClientData(bytes, new uint8_t[bytes], true, false);
    std::memcpy(primitives.indexBuffer->getClientData(), indices.data(), bytes);
    primitives.indexType = EIT_16BIT;
    primitives.indexCount = uint32_t(indices.size());
    primitives.primitiveType = EPT_TRIANGLES;
    primitives.endVertex = uint32_t(count) * 4;
    return primitives;
}

CMaterialRenderer* makeOnePassRenderer(IVideoDriver& driver, const char* name,
                                       const boost::intrusive_ptr<IShader>& shader) {
    // Leaves the render state at the default declared in the header.
    return makeRendererOfPasses(driver, name, shader, 1);
}

CMaterialRenderer* makeRendererOfPasses(IVideoDriver& driver, const char* name,
                                        const boost::intrusive_ptr<IShader>& shader, uint32_t passes,
                                        const detail::renderpass::SRenderState& state) {
    CMaterialRendererManager& renderers = driver.getMaterialRendererManager();
    CreationContext context;
    // The calls share one context and must nest: renderer, technique, passes, then the ends in
    // reverse. Only endMaterialRenderer yields the handle by which the finished renderer is looked
    // up. The same shader and state go into every pass, and a count of 0 adds none.
    renderers.beginMaterialRenderer(context, driver, name, true);
    renderers.beginTechnique(context, "Default", true);
    for (uint32_t p = 0; p < passes; ++p)
        renderers.addRenderPass(context, shader, state);
    renderers.endTechnique(context, true, 0);
    return renderers.getRenderer(renderers.endMaterialRenderer(context));
}

DrawingNode::DrawingNode(const char* name, const boost::intrusive_ptr<CMaterial>& material,
                         const boost::intrusive_ptr<CVertexStreams>& streams,
                         const CPrimitiveStream& primitives)
    : CEmptySceneNode(0), material_(material), streams_(streams), primitives_(primitives) {
    setName(name);
}

bool DrawingNode::registerPart(uint32_t part) {
    // Nothing is drawn here; the node, part, material and pass are queued with the registerer. The
    // pass is read at this moment, so a test has to change it before the node registers.
    getSceneManager()->getRegisterer()->registerNodeForRendering(this, part, material_, nullptr, pass,
                                                                 nullptr, scene::INodeRegisterer::kNodeLayer);
    return true;
}

void DrawingNode::render(uint32_t) {
    // Counted before drawing and whatever the part, so the total is of calls to render, not of
    // draws that reach the graphics API.
    ++renders;
    IVideoDriver* driver = getSceneManager()->getVideoDriver();
    driver->setTransform(ETS_WORLD, getAbsoluteTransformation());
    driver->setMaterial(material_, nullptr);
    driver->draw(streams_, primitives_, nullptr, nullptr);
}

BatchRecordingDriver::BatchRecordingDriver() : CNullDriver(nullptr, {640, 480}) {}

boost::intrusive_ptr<IBuffer> BatchRecordingDriver::createBuffer(E_BUFFER_TYPE type, uint32_t usage,
                                                                 uint32_t size, void* data, bool takeOver) {
    ClientMemoryBuffer* buffer =
        new ClientMemoryBuffer(this, type, static_cast<E_BUFFER_USAGE>(usage), size, data, takeOver);
    // Without this mapImpl would return null for the buffer's GPU object.
    buffer->mapsGpuObject = true;
    return buffer;
}

void BatchRecordingDriver::drawImpl(const boost::intrusive_ptr<CVertexStreams>& streams,
                                    const CPrimitiveStream& primitives, IDriverData* data,
                                    IDriverData** outData) {
    // The state is captured at the time of the call, since later draws change the current
    // material, technique and transform. The world matrix is compared with a default-constructed
    // one.
    SDraw draw{getCurrentMaterial().get(),
               getDrawBatcher().getCurrentTechnique(),
               getTransform(ETS_WORLD) == core::matrix4(),
               primitives.indexCount,
               {}};
    if (primitives.indexBuffer && primitives.indexType == EIT_16BIT) {
        IBuffer& buffer = *primitives.indexBuffer;
        const auto* indices = static_cast<const uint16_t*>(buffer.map(EBMA_READ, 0, buffer.getSize(), 0));
        // If mapping gives null, the draw is still recorded with its index count but an empty
        // index list. The indices are copied before unmapping, so the record does not depend on
        // the buffer afterwards.
        if (indices) {
            draw.indices.assign(indices, indices + primitives.indexCount);
            buffer.unmap();
        }
    }
    draws.push_back(draw);
}

} // namespace testsupport
