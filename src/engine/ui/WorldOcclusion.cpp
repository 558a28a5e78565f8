/*
 * Reuses the interface's opaque triangles of earlier frames as depth occluders for the world. A
 * frame runs DrawBeforeWorld(), BeginInterface() and EndInterface() in that order: the first picks
 * from last_ what has been steady long enough, and the last compares the new recording with it.
 * last_ and steady_ describe the same triangles by index and must change together. used_ carries
 * this frame's choice from the first call to the last.
 */
#include "engine/ui/WorldOcclusion.h"

#include "lumora/video/IVideoDriver.h"
#include "plume/render/FrameOccluders.h"
#include "plume/render/RenderHandler.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kPointFloats = 2;
constexpr size_t kTriangleFloats = 3 * kPointFloats;

plume::FrameOccluders* recorder() {
    plume::RenderHandler* handler = plume::getRenderHandler();
    return handler ? handler->getFrameOccluders() : nullptr;
}

// Compares bit for bit, so even the smallest shift counts as movement.
bool sameTriangle(const float* a, const float* b) {
    return std::memcmp(a, b, kTriangleFloats * sizeof(float)) == 0;
}

bool hasTriangle(const float* points, size_t triangles, const float* triangle) {
    for (size_t t = 0; t < triangles; ++t)
        if (sameTriangle(points + t * kTriangleFloats, triangle)) return true;
    return false;
}

// The corners' smallest and largest x and y.
void boundsOf(const float* triangle, float& left, float& bottom, float& right, float& top) {
    left = right = triangle[0];
    bottom = top = triangle[1];
    for (size_t i = kPointFloats; i < kTriangleFloats; i += kPointFloats) {
        left = std::min(left, triangle[i]);
        right = std::max(right, triangle[i]);
        bottom = std::min(bottom, triangle[i + 1]);
        top = std::max(top, triangle[i + 1]);
    }
}

} // namespace

WorldOcclusion::WorldOcclusion() {
    distrusted_.reserve(kMostDistrusted);
}

bool WorldOcclusion::IsDistrusted(const float* triangle) const {
    float left, bottom, right, top;
    boundsOf(triangle, left, bottom, right, top);
    // Compares bounding boxes, not the triangles themselves, and touching edges count as overlap.
    // Expired places stay in the list but no longer match.
    return std::any_of(distrusted_.begin(), distrusted_.end(), [&](const Distrusted& place) {
        return place.until > frame_ && left <= place.right && place.left <= right && bottom <= place.top &&
               place.bottom <= top;
    });
}

void WorldOcclusion::Distrust(const float* triangle) {
    Distrusted place;
    boundsOf(triangle, place.left, place.bottom, place.right, place.top);
    place.until = frame_ + kDistrustFrames;
    // The list stays within its reserved size. Expired places have the smallest `until`, so they
    // are the first to be replaced once it is full.
    if (distrusted_.size() < kMostDistrusted) {
        distrusted_.push_back(place);
        return;
    }
    // The one trusted again soonest makes way.
    *std::min_element(distrusted_.begin(), distrusted_.end(),
                      [](const Distrusted& a, const Distrusted& b) { return a.until < b.until; }) = place;
}

bool WorldOcclusion::DrawBeforeWorld(lumora::video::IVideoDriver& driver) {
    used_.clear();
    for (size_t t = 0; t < steady_.size(); ++t) {
        const float* triangle = &last_[t * kTriangleFloats];
        if (steady_[t] < kSteadyFrames || IsDistrusted(triangle)) continue;
        used_.insert(used_.end(), triangle, triangle + kTriangleFloats);
    }
    if (used_.empty()) return false;
    driver.drawDepthOccluders(used_.data(), uint32_t(used_.size() / kPointFloats));
    return true;
}

void WorldOcclusion::BeginInterface() {
    if (plume::FrameOccluders* occluders = recorder()) occluders->begin();
}

bool WorldOcclusion::EndInterface(bool drewBefore) {
    plume::FrameOccluders* occluders = recorder();
    if (!occluders) {
        Forget();
        return false;
    }
    occluders->end();
    const plume::array<float>& now = occluders->points();
    const size_t triangles = size_t(now.size()) / kTriangleFloats;
    const size_t lastTriangles = steady_.size();
    steady_.resize(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        // Looks only at the same index: a triangle that moves within the list starts again at 0.
        // This has to run before last_ takes the new points.
        const bool still =
            t < lastTriangles && sameTriangle(&now[int(t * kTriangleFloats)], &last_[t * kTriangleFloats]);
        // A triangle first seen has 0 and gains 1 for each unchanged frame, so it reaches 10 in
        // its eleventh recording and stays there.
        steady_[t] = !still ? 0 : steady_[t] < kSteadyFrames ? uint16_t(steady_[t] + 1) : kSteadyFrames;
    }
    last_.assign(now.begin(), now.end());
    ++frame_;
    bool missing = false;
    for (size_t u = 0; drewBefore && u < used_.size(); u += kTriangleFloats) {
        // Searches the whole list, unlike the steady count: a triangle that only changed its index
        // is still drawn and leaves no hole.
        if (hasTriangle(last_.data(), triangles, &used_[u])) continue;
        Distrust(&used_[u]);
        missing = true;
    }
    return missing;
}

// Also drops the distrusted places; frame_ runs on.
void WorldOcclusion::Forget() {
    last_.clear();
    steady_.clear();
    used_.clear();
    distrusted_.clear();
}
