/*
 * Draws a sky as six textured quads around the camera. The constructor gives each face its own
 * material and builds one vertex buffer plus the attribute map made from it and the renderer. In
 * the sky pass a perspective camera gets the cube moved to its own position, while an orthogonal
 * one gets a single face stretched over the render target. A face index means the same side in the
 * vertex table, the constructor's texture list and faceAlong, so the three must be reordered
 * together.
 */
#include "lumora/scene/SkyBoxSceneNode.h"

#include "lumora/scene/SceneManager.h"
#include "lumora/video/ScopedBufferMapping.h"
#include "lumora/video/Video2DDriver.h"

#include <cmath>
#include <cstring>

namespace lumora {
namespace scene {
namespace {

constexpr uint32_t kVertexCount = 24;
constexpr uint16_t kVertexSize = 20; // u, v, then x, y, z

// Four vertices (u, v, x, y, z) per face, drawn as a fan.
constexpr float kFaceVertices[6][4][5] = {
    {{1, 1, -10, -10, -10}, {0, 1, 10, -10, -10}, {0, 0, 10, 10, -10}, {1, 0, -10, 10, -10}},
    {{1, 1, 10, -10, -10}, {0, 1, 10, -10, 10}, {0, 0, 10, 10, 10}, {1, 0, 10, 10, -10}},
    {{1, 1, 10, -10, 10}, {0, 1, -10, -10, 10}, {0, 0, -10, 10, 10}, {1, 0, 10, 10, 10}},
    {{1, 1, -10, -10, 10}, {0, 1, -10, -10, -10}, {0, 0, -10, 10, -10}, {1, 0, -10, 10, 10}},
    {{1, 1, 10, 10, -10}, {0, 1, 10, 10, 10}, {0, 0, -10, 10, 10}, {1, 0, -10, 10, -10}},
    {{0, 0, 10, -10, 10}, {1, 0, 10, -10, -10}, {1, 1, -10, -10, -10}, {0, 1, -10, -10, 10}},
};

// The face the perspective cube shows along the dominant axis of a direction.
uint32_t faceAlong(const core::vector3df& d) {
    const float x = std::fabs(d.X);
    const float y = std::fabs(d.Y);
    const float z = std::fabs(d.Z);
    // On a tie x wins over y, and y over z. The direction (0.6, -0.8, 0) is led by y and gives 5,
    // the bottom; a zero vector passes this first test and gives 3.
    if (x >= y && x >= z) return d.X > 0 ? 1 : 3;
    if (y >= x && y >= z) return d.Y > 0 ? 4 : 5;
    return d.Z > 0 ? 2 : 0;
}

} // namespace

CSkyBoxSceneNode::CSkyBoxSceneNode(video::IVideoDriver* driver, const TexturePtr& top,
                                   const TexturePtr& bottom, const TexturePtr& right, const TexturePtr& left,
                                   const TexturePtr& front, const TexturePtr& back, int32_t id)
    : ISceneNode(id, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)) {
    // Leaving early keeps streams_ and the face materials null, which render and getFaceTexture
    // test for.
    if (!driver) return;
    video::CMaterialRendererManager& renderers = driver->getMaterialRendererManager();
    const uint16_t rendererId =
        renderers.getDefaultRendererID(*driver, video::EDR_UNLIT_TEXTURED_ON_FAR, false);
    video::CMaterialRenderer* renderer = renderers.getRenderer(rendererId);
    if (!renderer) return;
    textureParameter_ = renderer->getParameterIDByType(video::ESPT_TEXTURE);
    const uint16_t colourParameter = renderer->getParameterIDByType(video::ESPT_DIFFUSE_COLOR);
    const TexturePtr faceTextures[kFaceCount] = {front, right, back, left, top, bottom};
    for (uint32_t face = 0; face < kFaceCount; ++face) {
        faceMaterials_[face] =
            renderers.createDefaultMaterial(*driver, video::EDR_UNLIT_TEXTURED_ON_FAR, false);
        const TexturePtr& texture = faceTextures[face];
        if (!texture || !faceMaterials_[face]) continue;
        // Clamping stops filtering at a face's border from blending in the opposite edge, which
        // would show as lines along the cube. The setting belongs to the texture, so its other
        // users get it too.
        for (uint32_t axis = 0; axis < 3; ++axis)
            texture->setWrap(axis, video::ETW_CLAMP_TO_EDGE);
        faceMaterials_[face]->setParameter(textureParameter_, 0, texture.get());
        if (colourParameter != 0xFFFF)
            faceMaterials_[face]->setParameter(colourParameter, 0, video::SColor(255, 255, 255, 255));
    }
    buildVertices(*driver);
    // Takes streams_, so buildVertices has to run first.
    attributeMap_ = video::CMaterialVertexAttributeMap::create(renderer, streams_);
}

void CSkyBoxSceneNode::buildVertices(video::IVideoDriver& driver) {
    streams_ = video::CVertexStreams::create(1u << video::EVA_TEXCOORD0);
    boost::intrusive_ptr<video::IBuffer> buffer = driver.createBuffer(video::EBT_VERTEX, 0, 0, nullptr, true);
    if (!buffer) return;
    // Records in attribute order: the position at byte 8, the texture coordinates at byte 0.
    const video::SVertexStreamData layout[2] = {{buffer, 8, video::EVAVT_FLOAT, 3, kVertexSize},
                                                {buffer, 0, video::EVAVT_FLOAT, 2, kVertexSize}};
    streams_->setStreamData(layout, 1u << video::EVA_POSITION | 1u << video::EVA_TEXCOORD0, false);
    streams_->setVertexCount(kVertexCount);
    // The buffer was created with size 0 and needs storage before it is mapped. 24 * 20 = 480
    // bytes is exactly sizeof(kFaceVertices), so the copy below fits; a change to the table must
    // be matched in both constants.
    buffer->resetClientData(kVertexCount * kVertexSize, new uint8_t[kVertexCount * kVertexSize](), true,
                            false);
    {
        video::CScopedBufferMapping mapping(buffer.get(), 0, video::EBMA_WRITE);
        if (mapping.data()) std::memcpy(mapping.data(), kFaceVertices, sizeof(kFaceVertices));
    }
    buffer->bind(0, 0);
}

// Reads the texture back from the material, so one set there later, or through a clone sharing the
// material, counts at the next draw. The index is not checked: callers stay below kFaceCount.
CSkyBoxSceneNode::TexturePtr CSkyBoxSceneNode::getFaceTexture(uint32_t face) const {
    TexturePtr texture;
    if (faceMaterials_[face]) faceMaterials_[face]->getParameter(textureParameter_, 0, texture);
    return texture;
}

boost::intrusive_ptr<video::CMaterial> CSkyBoxSceneNode::getMaterial(uint32_t index) {
    return index < kFaceCount ? faceMaterials_[index] : nullptr;
}

bool CSkyBoxSceneNode::registerPart(uint32_t part) {
    // No material is passed along, because render sets one per face.
    if (CSceneManager* manager = getSceneManager())
        manager->getRegisterer()->registerNodeForRendering(this, part, nullptr, nullptr, ERP_SKY, nullptr,
                                                           INodeRegisterer::kNodeLayer);
    return true;
}

void CSkyBoxSceneNode::render(uint32_t part) {
    CSceneManager* manager = getSceneManager();
    CCameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!camera || !driver) return;
    if (camera->isOrthogonal()) {
        renderFacing(*driver, *camera);
        return;
    }
    // Keeps the node's rotation and scale but replaces its position with the camera's, so the
    // camera cannot travel towards a face. Without rotation, at scale 1 and with the camera at x =
    // 100, the cube spans x = 90 to 110.
    core::matrix4 world = getAbsoluteTransformation();
    world.setTranslation(camera->getAbsolutePosition());
    driver->setTransform(video::ETS_WORLD, world);
    if (!streams_) return;
    for (uint32_t face = 0; face < kFaceCount; ++face) {
        if (!getFaceTexture(face)) continue;
        driver->setMaterial(faceMaterials_[face], attributeMap_);
        video::CPrimitiveStream fan;
        // Without indices this counts vertices. Face 2 draws vertices 8 to 11, and endVertex is
        // one past the last.
        fan.indexCount = 4;
        fan.firstVertex = 4 * face;
        fan.endVertex = 4 * face + 4;
        fan.indexType = video::EIT_NONE;
        fan.primitiveType = video::EPT_TRIANGLE_FAN;
        driver->draw(streams_, fan, nullptr, nullptr);
    }
}

// Only the direction from camera to target picks the face: the node's rotation and the camera's
// roll have no effect, and the texture's aspect ratio is not kept.
void CSkyBoxSceneNode::renderFacing(video::IVideoDriver& driver, const CCameraSceneNode& camera) {
    core::vector3df direction = camera.getTarget() - camera.getAbsolutePosition();
    direction.normalize();
    const TexturePtr texture = getFaceTexture(faceAlong(direction));
    if (!texture) return;
    const core::dimension2d<int32_t> target = driver.getCurrentRenderTargetSize();
    const core::dimension2d<uint32_t>& size = texture->getSize();
    video::draw2DImage(&driver, texture.get(), core::recti(-1, 0, target.Width - 1, target.Height),
                       core::recti(0, 0, static_cast<int32_t>(size.Width), static_cast<int32_t>(size.Height)),
                       nullptr, nullptr, false);
}

// The copy builds its own vertices and attribute map. The untextured materials its constructor
// makes are then replaced by this node's, so a parameter changed through one node shows in both.
boost::intrusive_ptr<ISceneNode> CSkyBoxSceneNode::clone() {
    CSceneManager* manager = getSceneManager();
    boost::intrusive_ptr<CSkyBoxSceneNode> copy(
        new CSkyBoxSceneNode(manager ? manager->getVideoDriver() : nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, getID()));
    copy->cloneMembers(this);
    for (uint32_t face = 0; face < kFaceCount; ++face)
        copy->faceMaterials_[face] = faceMaterials_[face];
    return copy;
}

} // namespace scene
} // namespace lumora
