/*
 * Turns a direction or a point into three or four weighted clips by finding the grid cell around
 * it. One shared reader loads the clip sets, weight vectors, weight sets and grid and checks the
 * indices that link them, because evaluation follows those without a test. A lookup maps the value
 * to grid coordinates, gets a cell with barycentric coordinates and mixes the weight vectors of
 * its corners. The planar kind projects onto two axes, the spherical one uses two angles, and the
 * three-dimensional one takes the point as it is.
 */
#include "lumora/collada/ParametricController2d.h"

#include "lumora/collada/AnimationPackageRecords.h"
#include "lumora/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace collada {

using namespace anim_pack;

namespace {

constexpr float kPi = core::PI;
constexpr float kYawTurn = 2.0f * core::PI;
constexpr uint32_t kWord = 4;

// The clip sets, weight vectors, weight sets and grid of a blend record whose lists start at first,
// with the grid in place at gridOffset; false (logged) when an index leaves its table.
template <size_t Corners, class Grid> struct SBlendTables {
    std::vector<std::array<SClipReference, Corners>> clipSets;
    std::vector<std::array<float, Corners>> weightVectors;
    // Rows of indices into weightVectors, one index for a corner of the cell, so cells can share a
    // vector.
    std::vector<std::array<uint32_t, Corners>> weightSets;
    boost::intrusive_ptr<Grid> grid;

    bool read(const SResRecord& data, uint32_t first, uint32_t gridOffset, const SClipTable& clips) {
        constexpr uint32_t kRowSize = kWord * Corners;
        // The three list fields follow one another 8 bytes apart. The count in a field's first
        // word must match the size of the list obtained, or the record is refused before a row is
        // read.
        const SResList lists[3] = {SResList::of(data, first, kRowSize),
                                   SResList::of(data, first + 2 * kWord, kRowSize),
                                   SResList::of(data, first + 4 * kWord, kRowSize)};
        for (uint32_t i = 0; i < 3; ++i)
            if (lists[i].size() != data.i32(first + 2 * kWord * i))
                return detail::rejectController("list outside the image");
        clipSets.resize(static_cast<size_t>(lists[0].size()));
        weightVectors.resize(static_cast<size_t>(lists[1].size()));
        weightSets.resize(static_cast<size_t>(lists[2].size()));
        for (size_t i = 0; i < clipSets.size(); ++i)
            for (uint32_t k = 0; k < Corners; ++k)
                if (!detail::clipAt(clips, lists[0][static_cast<int32_t>(i)].u32(kWord * k), clipSets[i][k]))
                    return detail::rejectController("clip index outside the table");
        for (size_t i = 0; i < weightVectors.size(); ++i)
            for (uint32_t k = 0; k < Corners; ++k)
                weightVectors[i][k] = lists[1][static_cast<int32_t>(i)].f32(kWord * k);
        for (size_t i = 0; i < weightSets.size(); ++i)
            for (uint32_t k = 0; k < Corners; ++k) {
                weightSets[i][k] = lists[2][static_cast<int32_t>(i)].u32(kWord * k);
                if (weightSets[i][k] >= weightVectors.size())
                    return detail::rejectController("weight vector index outside the table");
            }
        grid = Grid::create(data.at(gridOffset));
        if (!grid) return false; // the grid said why
        // These two indices can be checked only once the sets and the grid are both there.
        for (const auto& simplex : grid->getSimplices())
            if (simplex.data.clipsIndex >= clipSets.size() || simplex.data.weightsIndex >= weightSets.size())
                return detail::rejectController("grid payload outside the clip or weight sets");
        return true;
    }
};

// The output pairs of a grid hit: clip k of the clip set, weight k mixed from the corner vectors.
template <size_t Corners, class ClipSet, class WeightSet, class WeightVectors>
void mixCorners(const ClipSet& clips, const WeightSet& set, const WeightVectors& vectors,
                const float* barycentric, IParametricController::SClipWeight* out) {
    // A clip's weight is the sum over the corners of the corner's share times its weight for that
    // clip. Shares 0.5, 0.5 and 0 with the first two vectors (1, 0, 0) and (0, 0.5, 0.5) give 0.5,
    // 0.25 and 0.25. If the shares and each vector sum to 1, so does the result.
    for (size_t k = 0; k < Corners; ++k) {
        float weight = 0.0f;
        for (size_t corner = 0; corner < Corners; ++corner)
            weight += barycentric[corner] * vectors[set.vectorIndices[corner]][k];
        out[k].clip = clips.clips[k];
        out[k].weight = weight;
    }
}

// The yaw a turn closer to the others.
float unwrapped(float yaw) {
    // 3.0 becomes about -3.28 and -3.0 about 3.28; the direction meant stays the same.
    return yaw > 0.0f ? yaw - kYawTurn : yaw + kYawTurn;
}

} // namespace

bool IParametricController2d::load(const SResRecord& data, const SClipTable& clips) {
    core::vector3df first, second;
    detail::readAxes(data, kData2dAxes, first, second);
    setAxes(first, second);
    // Read into a local first, so the controller's own tables are filled only from a record that
    // passed.
    SBlendTables<3, Grid> tables;
    if (!tables.read(data, kData2dClipSets, kData2dGrid, clips)) return false;
    // Appends, while the grid's indices count from 0, so load expects a controller whose clip and
    // weight sets are still empty.
    for (const auto& set : tables.clipSets)
        clipSets_.push_back(SSurfaceClips{{set[0], set[1], set[2]}});
    weightVectors_ = tables.weightVectors;
    for (const auto& set : tables.weightSets)
        surfaceWeights_.push_back(SSurfaceWeights{{set[0], set[1], set[2]}});
    grid_ = tables.grid;
    return true;
}

int32_t IParametricController2d::evaluateSurface(const core::vector2df& parameter, SClipWeight* out) const {
    core::vector3df barycentric;
    const Grid::SSurface* surface = grid_->get(parameter, barycentric);
    // On a miss out is left untouched, which lets the spherical kind try again with another yaw.
    if (!surface) return 0;
    const float weights[3] = {barycentric.X, barycentric.Y, barycentric.Z};
    mixCorners<3>(clipSets_[surface->data.clipsIndex], surfaceWeights_[surface->data.weightsIndex],
                  weightVectors_, weights, out);
    return 3;
}

void CPlanarParametricController2d::setAxes(const core::vector3df& first, const core::vector3df& second) {
    // The axes keep their given length, which scales the coordinates: axis (2, 0, 0) turns the
    // vector (3, 0, 0) into 6.
    axisU_ = first;
    axisV_ = second;
}

int32_t CPlanarParametricController2d::getWeights(const core::vector3df& value, SClipWeight* out) {
    return evaluateSurface(vectorToParameter(value), out);
}

core::vector2df CPlanarParametricController2d::sample(const SParametricSampleContext& context,
                                                      const float* weights) {
    // The weights go in first because measuring plays the blend they define.
    setBlendWeights(context, weights, 3);
    return vectorToParameter(measurePosition(context));
}

core::vector2df CPlanarParametricController2d::vectorToParameter(const core::vector3df& vector) const {
    return core::vector2df(vector.dotProduct(axisU_), vector.dotProduct(axisV_));
}

core::vector3df CPlanarParametricController2d::parameterToVector(const core::vector2df& parameter) const {
    // Undoes vectorToParameter only for perpendicular axes of unit length and a vector in their
    // plane.
    return axisU_ * parameter.X + axisV_ * parameter.Y;
}

void CSphericalParametricController2d::setAxes(const core::vector3df& first, const core::vector3df& second) {
    axisX_ = first;
    axisZ_ = second;
    axisX_.normalize();
    axisZ_.normalize();
    axisY_ = axisZ_.crossProduct(axisX_);
    // Needed when the two given axes are not perpendicular, as their cross product is then shorter
    // than 1.
    axisY_.normalize();
}

int32_t CSphericalParametricController2d::getWeights(const core::vector3df& value, SClipWeight* out) {
    // A zero vector has no direction, yet vectorToParameter would turn it into (0, 0), the
    // parameter of axisZ_.
    if (value.getLengthSQ() == 0.0f) return 0;
    core::vector2df parameter = vectorToParameter(value);
    if (const int32_t count = evaluateSurface(parameter, out)) return count;
    // The yaw so far lies between -pi and pi, but a surface across that seam has a corner beyond
    // it. A yaw of -3.1 misses a surface spanning 3.0 to 3.28 and is found on the second try as
    // 3.18.
    parameter.X = unwrapped(parameter.X);
    return evaluateSurface(parameter, out);
}

core::vector2df CSphericalParametricController2d::sample(const SParametricSampleContext& context,
                                                         const float* weights) {
    setBlendWeights(context, weights, 3);
    return vectorToParameter(measureDirection(context));
}

core::vector2df CSphericalParametricController2d::vectorToParameter(const core::vector3df& vector) const {
    const float length = vector.getLength();
    if (length == 0.0f) return core::vector2df(0.0f, 0.0f);
    const float yaw = std::atan2(vector.dotProduct(axisY_), vector.dotProduct(axisX_));
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp. With
    // perpendicular axes, axisX_ + axisZ_ has length 1.414 and quotient 0.707, so the angle is
    // pi/4.
    const float cosine = std::max(-1.0f, std::min(1.0f, vector.dotProduct(axisZ_) / length));
    return core::vector2df(yaw, std::acos(cosine));
}

core::vector3df CSphericalParametricController2d::parameterToVector(const core::vector2df& parameter) const {
    // X turns from axisX_ towards axisY_ and Y tilts away from axisZ_: (0, 0) gives axisZ_, (0,
    // pi/2) gives axisX_.
    return (axisX_ * std::cos(parameter.X) + axisY_ * std::sin(parameter.X)) * std::sin(parameter.Y) +
           axisZ_ * std::cos(parameter.Y);
}

// Pulls a surface across the yaw seam together by moving the corner that is more than half a turn
// from both others. Yaws 3.0, 3.1 and -3.0 become 3.0, 3.1 and 3.28. With a single far pair, as in
// -2, 0 and 2, nothing moves. The references write into the caller's array, so the caller sees the
// moved yaw.
void CSphericalParametricController2d::addSurface(const SAnimationSurface& surface,
                                                  core::vector2df* corners) {
    float& a0 = corners[0].X;
    float& a1 = corners[1].X;
    float& a2 = corners[2].X;
    const bool far01 = std::fabs(a0 - a1) > kPi;
    const bool far02 = std::fabs(a0 - a2) > kPi;
    const bool far12 = std::fabs(a1 - a2) > kPi;
    if (far01 && far02)
        a0 = unwrapped(a0);
    else if (far01 && far12)
        a1 = unwrapped(a1);
    else if (far12 && far02)
        a2 = unwrapped(a2);
    IParametricController2d::addSurface(surface, corners);
}

bool CParametricController3d::load(const SResRecord& data, const SClipTable& clips) {
    // The same reader with rows of four; this kind reads no axes, as its grid is looked up with
    // the value itself.
    SBlendTables<4, Grid> tables;
    if (!tables.read(data, kData3dClipSets, kData3dGrid, clips)) return false;
    for (const auto& set : tables.clipSets)
        clipSets_.push_back(SVolumeClips{{set[0], set[1], set[2], set[3]}});
    weightVectors_ = tables.weightVectors;
    for (const auto& set : tables.weightSets)
        volumeWeights_.push_back(SVolumeWeights{{set[0], set[1], set[2], set[3]}});
    grid_ = tables.grid;
    return true;
}

int32_t CParametricController3d::getWeights(const core::vector3df& value, SClipWeight* out) {
    std::array<float, 4> barycentric;
    const Grid::SVolume* volume = grid_->get(value, barycentric);
    if (!volume) return 0;
    // The indices were checked while loading. A hit fills four pairs, so out needs room for them.
    mixCorners<4>(clipSets_[volume->data.clipsIndex], volumeWeights_[volume->data.weightsIndex],
                  weightVectors_, barycentric.data(), out);
    return 4;
}

} // namespace collada
} // namespace lumora
