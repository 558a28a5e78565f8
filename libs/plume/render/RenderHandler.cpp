#include "plume/render/RenderHandler.h"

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
    transforms_.resize(transforms_.size() - 1);
    transformOwners_.resize(transformOwners_.size() - 1);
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
