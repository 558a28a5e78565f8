/*
 * Holds the player's global handler pointer and the handler state that needs no driver: the
 * transform stack and the perspective. setPerspective stores the viewport and focal length that
 * projectVertices later combines with the top transform. It also empties the stack, so transforms
 * have to be pushed after it.
 */
#include "plume/render/RenderHandler.h"

#include "plume/base/Finite.h"
#include "plume/render/Vertex.h"

#include <cmath>

namespace plume {

namespace {

RenderHandler* globalHandler = nullptr;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

} // namespace

RenderHandler* getRenderHandler() {
    return globalHandler;
}

void setRenderHandler(RenderHandler* handler) {
    globalHandler = handler;
}

RenderHandler::~RenderHandler() = default;

void RenderHandler::pushTransform(const Transform& transform, Character* character) {
    transforms_.push_back(transform);
    transformOwners_.push_back(character);
}

void RenderHandler::popTransform() {
    if (transforms_.empty()) return;
    // Both arrays shrink together, because topTransform and topTransformOwner must describe the
    // same push.
    transforms_.resize(transforms_.size() - 1);
    transformOwners_.resize(transformOwners_.size() - 1);
}

void RenderHandler::projectVertices(Vertex* vertices, int count) const {
    if (transforms_.empty()) return;
    const Transform& t = transforms_.back();
    const float cx = float(perspectiveWidth) / 2, cy = float(perspectiveHeight) / 2;
    for (int i = 0; i < count; ++i) {
        Vertex& v = vertices[i];
        const float x = t.m[0][0] * v.x + t.m[0][1] * v.y + t.m[0][3];
        const float y = t.m[1][0] * v.x + t.m[1][1] * v.y + t.m[1][3];
        const float z = t.m[2][0] * v.x + t.m[2][1] * v.y + t.m[2][3];
        // A point at the eye's own depth is kept where the transform put it.
        const float k = focalLength + z != 0 ? focalLength / (focalLength + z) : 1;
        // Offsets from the viewport centre shrink with depth. With focal length 1000, a centre x
        // of 400 and z 1000, k is 0.5, so x 600 moves to 500. v.z is left alone.
        v.x = finite(cx + (x - cx) * k);
        v.y = finite(cy + (y - cy) * k);
    }
}

void RenderHandler::setPerspective(float fov, int viewportWidth, int viewportHeight) {
    fieldOfView = fov;
    perspectiveWidth = viewportWidth;
    perspectiveHeight = viewportHeight;
    const float half = fov * kDegreesToRadians / 2;
    cosineTerm = std::cos(half);
    focalLength = float(viewportWidth) / std::tan(half);
    transforms_.resize(0);
    transformOwners_.resize(0);
}

} // namespace plume
