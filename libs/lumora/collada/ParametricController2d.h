#pragma once

#include "lumora/collada/BarycentricGrid.h"
#include "lumora/collada/ParametricController.h"
#include "lumora/math/Vector2d.h"

#include <array>

namespace lumora {
namespace collada {

// Three clips blended over a triangulated parameter plane: the triangle holding the parameter names a
// clip set and a weight set, whose corner weight vectors are mixed by the parameter's barycentric
// weights.
class IParametricController2d : public IParametricController {
public:
    struct SSurfaceClips {
        SClipReference clips[3];
    };
    struct SSurfaceWeights {
        uint32_t vectorIndices[3] = {};
    };
    using Grid = CBarycentricGrid2d<SAnimationSurface>;

    // The parameter at which the blend of the context's clips by the three weights puts the measured
    // node.
    virtual core::vector2df sample(const SParametricSampleContext& context, const float* weights) = 0;
    virtual core::vector2df vectorToParameter(const core::vector3df& vector) const = 0;
    virtual core::vector3df parameterToVector(const core::vector2df& parameter) const = 0;
    // Hands the triangle to the grid, which takes none once it has its cells.
    virtual void addSurface(const SAnimationSurface& surface, core::vector2df* corners) {
        grid_->add(surface, corners[0], corners[1], corners[2]);
    }

    // The three clips and weights at the parameter; 0 when no triangle holds it.
    int32_t evaluateSurface(const core::vector2df& parameter, SClipWeight* out) const;

    const Grid& getGrid() const { return *grid_; }

protected:
    using IParametricController::IParametricController;
    bool load(const SResRecord& data, const SClipTable& clips) override;
    virtual void setAxes(const core::vector3df& first, const core::vector3df& second) = 0;

private:
    std::vector<SSurfaceClips> clipSets_;
    std::vector<std::array<float, 3>> weightVectors_;
    std::vector<SSurfaceWeights> surfaceWeights_;
    boost::intrusive_ptr<Grid> grid_;
};

// The parameter is a point projected on the plane of two axes.
class CPlanarParametricController2d : public IParametricController2d {
public:
    CPlanarParametricController2d(const char* name, int32_t type) : IParametricController2d(name, type) {}

    int32_t getWeights(const core::vector3df& value, SClipWeight* out) override;
    core::vector2df sample(const SParametricSampleContext& context, const float* weights) override;
    core::vector2df vectorToParameter(const core::vector3df& vector) const override;
    core::vector3df parameterToVector(const core::vector2df& parameter) const override;

protected:
    void setAxes(const core::vector3df& first, const core::vector3df& second) override;

private:
    core::vector3df axisU_;
    core::vector3df axisV_;
};

// The parameter is a direction as yaw (about axisZ, from axisX towards axisY) and pitch (from axisZ).
class CSphericalParametricController2d : public IParametricController2d {
public:
    CSphericalParametricController2d(const char* name, int32_t type) : IParametricController2d(name, type) {}

    // A direction outside every triangle is tried once more a turn further round; a zero vector has no
    // direction and gets no pairs.
    int32_t getWeights(const core::vector3df& value, SClipWeight* out) override;
    core::vector2df sample(const SParametricSampleContext& context, const float* weights) override;
    core::vector2df vectorToParameter(const core::vector3df& vector) const override;
    core::vector3df parameterToVector(const core::vector2df& parameter) const override;
    // Moves a corner whose yaw lies more than half a turn from both others a turn closer to them (at
    // most one corner), in the caller's array, before the triangle is added.
    void addSurface(const SAnimationSurface& surface, core::vector2df* corners) override;

protected:
    void setAxes(const core::vector3df& first, const core::vector3df& second) override;

private:
    core::vector3df axisX_;
    core::vector3df axisY_;
    core::vector3df axisZ_;
};

// Four clips blended over a tetrahedralised parameter volume (a position in space).
class CParametricController3d : public IParametricController {
public:
    struct SVolumeClips {
        SClipReference clips[4];
    };
    struct SVolumeWeights {
        uint32_t vectorIndices[4] = {};
    };
    using Grid = CBarycentricGrid3d<SAnimationVolume>;

    CParametricController3d(const char* name, int32_t type) : IParametricController(name, type) {}

    int32_t getWeights(const core::vector3df& value, SClipWeight* out) override;

protected:
    bool load(const SResRecord& data, const SClipTable& clips) override;

private:
    std::vector<SVolumeClips> clipSets_;
    std::vector<std::array<float, 4>> weightVectors_;
    std::vector<SVolumeWeights> volumeWeights_;
    boost::intrusive_ptr<Grid> grid_;
};

} // namespace collada
} // namespace lumora
