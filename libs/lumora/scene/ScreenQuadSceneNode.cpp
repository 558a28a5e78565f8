/*
 * Draws a textured quad that faces the camera and turns with the node's distance from the eye.
 * Registration hands the node to the scene manager's registerer unless the draw filter objects.
 * Rendering then works out the corners from the matrices the driver holds at that moment, so view
 * and projection must be set and a camera active by then. The vertex array is the shared state:
 * construction fills in texture coordinates and colours, each placement rewrites positions and
 * normals and refreshes the buffer, and drawing uses the streams over that buffer.
 */
#include "lumora/scene/ScreenQuadSceneNode.h"

#include "lumora/collada/RootSceneNode.h"
#include "lumora/io/IAttributes.h"
#include "lumora/math/MathUtil.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/ScopedBufferMapping.h"

#include <cmath>
#include <cstring>

namespace lumora {
namespace scene {
namespace {

// The array goes to the buffer as raw bytes, so padding or an extra field would shift every vertex
// after the first.
static_assert(sizeof(CScreenQuadSceneNode::SVertex) == 36,
              "the quad's vertex layout is interleaved in 36 bytes");

constexpr uint32_t kAlwaysPasses = 7;

core::vector3df rotateDirection(const core::matrix4& m, core::vector3df v) {
    m.rotateVect(v);
    return v;
}

// Turns v about the unit axis by the angle (right-hand rule).
core::vector3df turnAbout(const core::vector3df& v, const core::vector3df& axis, float angle) {
    // Rodrigues' rotation formula, valid only for an axis of length 1. Turning (1, 0, 0) about (0,
    // 0, 1) by a quarter turn has c = 0 and s = 1, which gives (0, 1, 0).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return v * c + axis.crossProduct(v) * s + axis * (axis.dotProduct(v) * (1.0f - c));
}

// A matrix without an inverse is replaced by the identity, so the placement still has a defined
// matrix to work with.
core::matrix4 inverseOrIdentity(const core::matrix4& m) {
    core::matrix4 inverse;
    if (!m.getInverse(inverse)) inverse.makeIdentity();
    return inverse;
}

} // namespace

CScreenQuadSceneNode::CScreenQuadSceneNode(video::IVideoDriver& driver,
                                           const SScreenQuadDescription& description)
    : ISceneNode(0, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      spinRate_(description.spinRate), spinOffset_(description.spinOffset), width_(description.width),
      height_(description.height), vertices_(), vertexStreams_(video::CVertexStreams::createWithTexCoords(
                                                    1, 1u << video::EVA_NORMAL | 1u << video::EVA_COLOR0)) {
    setName(description.name);
    // The order matches the corners in placeQuad: right bottom, right top, left bottom, left top
    // before any spin. Changing one order without the other would twist or mirror the texture.
    const core::vector2df texCoords[4] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        vertices_[i].texCoord = texCoords[i];
        vertices_[i].color = video::SColor(255, 255, 255, 255);
    }
    // Positions are still zero at this point; placeQuad fills them in before each draw.
    const boost::intrusive_ptr<video::IBuffer> buffer =
        driver.createBuffer(video::EBT_VERTEX, video::EBU_NONE, sizeof(vertices_), vertices_, false);
    vertexStreams_->setStreams(buffer, 0xFFFFFFFF, false, false);
    vertexStreams_->setVertexCount(4);
}

// Zero is replaced by 1 because it would collapse the quad to a line. Negative sizes are kept.
void CScreenQuadSceneNode::setSize(float width, float height) {
    width_ = width == 0.0f ? 1.0f : width;
    height_ = height == 0.0f ? 1.0f : height;
}

bool CScreenQuadSceneNode::registerPart(uint32_t part) {
    CSceneManager* manager = getSceneManager();
    if (!manager) return true;
    if (drawFilter) {
        const core::vector3df node = getAbsolutePosition();
        const CCameraSceneNode* camera = manager->getActiveCamera();
        const core::vector3df eye =
            camera ? camera->getAbsolutePosition() : core::vector3df(0.0f, 0.0f, 0.0f);
        // The filter gets the node's position followed by the eye's, with the origin standing in
        // when there is no camera. A nonzero answer leaves the quad out of the lists, yet the
        // result is still true.
        const float positions[6] = {node.X, node.Y, node.Z, eye.X, eye.Y, eye.Z};
        if (drawFilter(positions, drawFilterData) != 0) return true;
    }
    manager->getRegisterer()->registerNodeForRendering(this, part, material_,
                                                       reinterpret_cast<void*>(uintptr_t(1)), ERP_AUTOMATIC,
                                                       nullptr, INodeRegisterer::kNodeLayer);
    return true;
}

// Part 0 only updates the corners; any other part also draws them. Without a manager, driver or
// active camera nothing happens.
void CScreenQuadSceneNode::render(uint32_t part) {
    CSceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    const CCameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
    if (!driver || !camera) return;
    placeQuad(*driver, *camera);
    if (part != 0) draw(*driver);
}

void CScreenQuadSceneNode::placeQuad(video::IVideoDriver& driver, const CCameraSceneNode& camera) {
    const core::matrix4& projection = driver.getTransform(video::ETS_PROJECTION);
    const core::matrix4& view = driver.getTransform(video::ETS_VIEW);
    const core::matrix4 inverseProjection = inverseOrIdentity(projection);
    const core::matrix4 inverseView = inverseOrIdentity(view);
    const core::vector3df node = getAbsolutePosition();
    const core::vector3df eye = camera.getAbsolutePosition();
    // Points from the target back to the eye. It serves as the quad's normal and as the axis of
    // its spin.
    core::vector3df direction = eye - camera.getTarget();
    direction.normalize();

    // The node's screen position through both matrices as affine transformations, divided by depth
    // rather than w.
    const core::vector3df clip = projection.transformedVect(view.transformedVect(node));
    // For a transformed point (1, 0.5, 10) this gives sx = 0.2 and sy = 0.1.
    const float sx = 2.0f * clip.X / clip.Z;
    const float sy = 2.0f * clip.Y / clip.Z;
    // The screen point is taken back to world space, then moved one unit along the camera's
    // viewing direction, away from the eye.
    const core::vector3df centre =
        inverseView.transformedVect(inverseProjection.transformedVect(core::vector3df(sx, sy, 0.0f))) -
        direction;
    // The screen's x and y axes in world space. Only rotateVect is used, as a direction must not
    // pick up the matrices' translation, and both are normalized below because the inverse
    // projection also scales them.
    core::vector3df right =
        rotateDirection(inverseView, rotateDirection(inverseProjection, core::vector3df(1, 0, 0)));
    core::vector3df up =
        rotateDirection(inverseView, rotateDirection(inverseProjection, core::vector3df(0, 1, 0)));
    right.normalize();
    up.normalize();

    const float distance = std::sqrt((node - eye).getLengthSQ());
    // At a spin rate of 1 and no offset, every 50 units of distance add half a turn: a distance of
    // 25 gives about 1.57 radians. The absolute value makes a negative sum turn the same way as a
    // positive one.
    const float angle = std::fabs(spinOffset_ + distance / 50.0f * 3.1415927f * spinRate_);
    // These are half extents, added to and taken from the centre, so the quad is four times width_
    // wide and four times height_ high: a width of 1 spans 4 units.
    const core::vector3df a = turnAbout(right * (2.0f * width_), direction, angle);
    const core::vector3df b = turnAbout(up * (2.0f * height_), direction, angle);
    const core::vector3df corners[4] = {centre + a - b, centre + a + b, centre - a - b, centre - a + b};
    for (int i = 0; i < 4; ++i) {
        vertices_[i].position = corners[i];
        vertices_[i].normal = direction;
    }
    // Buffers that copied the vertices at creation get them again.
    const video::SVertexStream* stream = vertexStreams_->getStream(video::EVA_POSITION);
    video::CScopedBufferMapping mapping(stream ? stream->buffer.get() : nullptr, 0, video::EBMA_WRITE);
    // If the mapping is the vertex array itself, the new corners are already there, and memcpy
    // must not copy a block onto itself. A failed mapping is skipped.
    if (mapping.data() && mapping.data() != reinterpret_cast<uint8_t*>(vertices_))
        std::memcpy(mapping.data(), vertices_, sizeof(vertices_));
}

// Leaves the driver's depth function as it was found; the world transformation and material stay
// as set here.
void CScreenQuadSceneNode::draw(video::IVideoDriver& driver) {
    const uint32_t depthFunction = driver.getDepthFunction();
    // The corners are already in world space, so the node's own transformation must not be applied
    // again.
    driver.setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver.setMaterial(material_, nullptr);
    driver.setDepthFunction(kAlwaysPasses);
    video::CPrimitiveStream primitives;
    // No index buffer is passed: the count covers the four vertices in order, which the strip
    // turns into two triangles.
    primitives.indexCount = 4;
    primitives.endVertex = 4;
    primitives.indexType = video::EIT_NONE;
    primitives.primitiveType = video::EPT_TRIANGLE_STRIP;
    driver.draw(vertexStreams_, primitives, nullptr, nullptr);
    driver.setDepthFunction(depthFunction);
}

void CScreenQuadSceneNode::serializeAttributes(io::IAttributes* out,
                                               io::SAttributeReadWriteOptions* options) const {
    if (!out) return;
    out->addFloat("Width", width_, false);
    out->addFloat("Height", height_, false);
    out->addColor("VColor", vertices_[0].color, false);
}

void CScreenQuadSceneNode::deserializeAttributes(io::IAttributes* in,
                                                 io::SAttributeReadWriteOptions* options) {
    if (!in) return;
    const float width = in->getAttributeAsFloat("Width");
    const float height = in->getAttributeAsFloat("Height");
    vertices_[0].color = in->getAttributeAsColor("VColor");
    // Goes through setSize so that a stored size of 0 becomes 1 here as well.
    setSize(width, height);
}

void CScreenQuadSceneNode::setMaterialFromDatabase(const collada::SResRecord& material,
                                                   collada::CRootSceneNode* root,
                                                   video::IVideoDriver* driver) {
    if (!root) return;
    // A failed look-up keeps the current material instead of clearing it.
    if (boost::intrusive_ptr<video::CMaterial> found = root->getOrCreateMaterial(material, driver))
        material_ = found;
}

} // namespace scene
} // namespace lumora
