// Depth-only triangles at the near plane: areas that something opaque drawn after the scene will cover,
// so that the scene's fragments there fail their depth test early instead of being shaded.
#include "lumora/video/IVideoDriver.h"

#include <new>

namespace lumora {
namespace video {
namespace {

// Names the renderer that makeDepthOnlyObjects registers with the material renderer manager.
constexpr char kDepthOnlyRendererName[] = "Depth Only At Near Plane";
constexpr char kDepthOnlyTechniqueName[] = "depth";
constexpr uint32_t kPositionAttributes = 1u << EVA_POSITION;
constexpr uint16_t kPointComponents = 2;
constexpr uint16_t kPointStride = kPointComponents * sizeof(float);
// Clip z is -w for every point: the near plane, the smallest depth.
constexpr float kNearPlaneZ = -1.0f;

// Starts from the identity and replaces only the z row: z becomes 0 * z - 1 while w stays 1. With
// world and view at identity as well, x and y pass through, so the points are given directly in
// the clip range -1 to 1.
core::matrix4 ontoNearPlane() {
    core::matrix4 projection;
    projection[10] = 0.0f;
    projection[14] = kNearPlaneZ;
    return projection;
}

} // namespace

// Returns null if any object cannot be made. drawDepthOccluders then draws nothing and tries again
// on its next call, because depthOnly_ stays empty.
std::unique_ptr<IVideoDriver::SDepthOnlyObjects> IVideoDriver::makeDepthOnlyObjects() {
    IShaderManager* shaders = getShaderManager();
    const boost::intrusive_ptr<IShader> shader = shaders ? shaders->getPinkShader() : nullptr;
    if (!shader) return nullptr;
    CreationContext context;
    uint16_t id =
        materialRendererManager_->beginMaterialRenderer(context, *this, kDepthOnlyRendererName, true);
    // The technique is built only while the context tests true; otherwise the id from
    // beginMaterialRenderer is used as it came.
    if (context) {
        detail::renderpass::SRenderState state;
        // The triangles must pass whatever depth the target already holds.
        state.set(detail::renderpass::DepthFunction, ECF_ALWAYS);
        materialRendererManager_->beginTechnique(context, kDepthOnlyTechniqueName, true);
        materialRendererManager_->addRenderPass(context, shader, state);
        materialRendererManager_->endTechnique(context, false, 0);
        id = materialRendererManager_->endMaterialRenderer(context);
    }
    CMaterialRenderer* renderer = materialRendererManager_->getRenderer(id);
    std::unique_ptr<SDepthOnlyObjects> objects(new (std::nothrow) SDepthOnlyObjects());
    if (!renderer || !objects) return nullptr;
    objects->Material = CMaterial::allocate(renderer, nullptr, 0);
    // Made with no size and no storage; every draw lends it the caller's points.
    objects->Positions = createBuffer(EBT_VERTEX, EBU_NONE, 0, nullptr, true);
    objects->Streams = CVertexStreams::create(kPositionAttributes);
    if (!objects->Material || !objects->Positions || !objects->Streams) return nullptr;
    SVertexStreamData position;
    position.buffer = objects->Positions;
    position.valueType = EVAVT_FLOAT;
    position.componentCount = kPointComponents;
    position.stride = kPointStride;
    objects->Streams->setStreamData(&position, kPositionAttributes, false);
    return objects;
}

// Takes x, y pairs, three points to a triangle, and vertexCount counts points rather than floats.
// A rectangle of two triangles has 6 points, so 12 floats or 48 bytes are lent.
void IVideoDriver::drawDepthOccluders(const float* points, uint32_t vertexCount) {
    if (!points || vertexCount == 0) return;
    if (!depthOnly_) depthOnly_ = makeDepthOnlyObjects();
    if (!depthOnly_) return;
    // A draw collected for later would meet the lent array and the temporary transforms after they
    // are gone, so batching is off for this one.
    const bool batching = isOptionOn(EDO_BATCHING);
    if (batching) setOption(EDO_BATCHING, false);
    static const E_TRANSFORMATION_STATE kOrder[] = {ETS_WORLD, ETS_VIEW, ETS_PROJECTION};
    core::matrix4 saved[ETS_COUNT];
    for (E_TRANSFORMATION_STATE kind : kOrder) {
        saved[kind] = transforms_[kind];
        setTransform(kind, kind == ETS_PROJECTION ? ontoNearPlane() : core::matrix4());
    }
    // With no colour channel written, the picture stays as it is and only depth can change.
    const uint8_t colorMask = getColorMask();
    setColorMask(0);
    borrowArray(*depthOnly_->Positions, points, vertexCount * kPointStride);
    depthOnly_->Streams->setVertexCount(vertexCount);
    setMaterial(depthOnly_->Material, nullptr);
    CPrimitiveStream triangles;
    triangles.indexCount = vertexCount;
    triangles.endVertex = vertexCount;
    // There are no indices, so indexCount holds the number of vertices to take in sequence.
    triangles.indexType = EIT_NONE;
    triangles.primitiveType = EPT_TRIANGLES;
    draw(depthOnly_->Streams, triangles, nullptr, nullptr);
    setMaterial(nullptr, nullptr);
    // Nothing may read the caller's array after the call.
    depthOnly_->Positions->resetClientData(0, nullptr, true, false);
    setColorMask(colorMask);
    for (E_TRANSFORMATION_STATE kind : kOrder)
        setTransform(kind, saved[kind]);
    if (batching) setOption(EDO_BATCHING, true);
}

} // namespace video
} // namespace lumora
