#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Vector2d.h"
#include "lumora/math/Vector3d.h"
#include "lumora/scene/ResRecord.h"

#include <boost/intrusive_ptr.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumora {
namespace collada {

// What a triangle (or tetrahedron) of a parametric controller's grid blends: a clip set and a weight
// set of the controller.
struct SAnimationSurface {
    uint32_t clipsIndex = 0;
    uint32_t weightsIndex = 0;
};
struct SAnimationVolume {
    uint32_t clipsIndex = 0;
    uint32_t weightsIndex = 0;
};

// A cell of a grid: the run of the entry list naming the simplices that overlap it.
struct SBarycentricGridCell {
    uint32_t first = 0;
    uint32_t count = 0;
};

// A uniform grid over a box of a parameter space of Dimension axes, each cell listing the simplices
// (triangles, tetrahedra) that overlap it. Every simplex carries the linear functions that give its
// barycentric weights directly from the point's coordinates normalised to the whole box, so a lookup
// is one cell read and a few multiply-adds per candidate.
//
// Grids are made from records of a resource image (little-endian; references are image offsets):
// cell counts (signed, one per axis), minimum and maximum (floats, one per axis), then three lists of
// count and reference: the simplices (payload, then Dimension + 1 rows of Dimension + 1 floats: the
// constants, then one gradient per axis), the cells (8 bytes each) and the cell entries (unsigned 16-bit
// simplex indices).
template <int Dimension, class Payload> class CBarycentricGrid : public IReferenceCounted {
public:
    static constexpr int kCorners = Dimension + 1;
    static constexpr uint32_t kRecordSize = 12 * Dimension + 24;
    static constexpr uint32_t kSimplexSize = 8 + 4 * kCorners * kCorners;
    static constexpr uint32_t kCellSize = 8;
    static constexpr uint32_t kEntrySize = 2;

    using SPoint = std::array<float, Dimension>;
    using SWeights = std::array<float, kCorners>;

    struct SSimplex {
        Payload data;
        float constant[kCorners];
        float gradients[Dimension][kCorners];
    };

    // The simplex holding the point (the first listed in its cell on shared edges), with the point's
    // weights; null for a point outside the box, outside every listed simplex or not a number, in which
    // case the weights are those of the last candidate tried.
    const SSimplex* find(const SPoint& point, SWeights& weights) const;

    const std::vector<SSimplex>& getSimplices() const { return simplices_; }
    const int32_t* getCellCounts() const { return cellCounts_; }
    const float* getMinimum() const { return minimum_; }
    const float* getCellSize() const { return cellSize_; }

protected:
    CBarycentricGrid() = default;

    // The grid of the record, or null (logged) when the record breaks the grid's rules: cell counts
    // not positive or not multiplying to the number of cells, a maximum not above the minimum, a list
    // shorter than its count, a cell past the entry list or an entry past the simplices.
    template <class Grid> static boost::intrusive_ptr<Grid> make(const SResRecord& record) {
        boost::intrusive_ptr<Grid> grid(new Grid());
        return grid->read(record) ? grid : nullptr;
    }

private:
    // Reads the record; false when it breaks a rule (the reason is logged).
    bool read(const SResRecord& record);

    int32_t cellCounts_[Dimension] = {};
    float minimum_[Dimension] = {};
    float maximum_[Dimension] = {};
    float extent_[Dimension] = {};
    float cellSize_[Dimension] = {};
    std::vector<SSimplex> simplices_;
    std::unique_ptr<SBarycentricGridCell[]> cells_;
    uint32_t cellCount_ = 0;
    std::vector<uint16_t> entries_;
};

// The triangulated parameter plane of the two-dimensional controllers.
template <class Payload> class CBarycentricGrid2d : public CBarycentricGrid<2, Payload> {
public:
    using Base = CBarycentricGrid<2, Payload>;
    using SSurface = typename Base::SSimplex;

    // Null (logged) for a record that breaks the grid's rules.
    static boost::intrusive_ptr<CBarycentricGrid2d> create(const SResRecord& record) {
        return Base::template make<CBarycentricGrid2d>(record);
    }
    // Weights in corner order.
    const SSurface* get(const core::vector2df& point, core::vector3df& weights) const {
        typename Base::SWeights w;
        const SSurface* found = this->find({point.X, point.Y}, w);
        weights.set(w[0], w[1], w[2]);
        return found;
    }
    // Grids made from records never take triangles at run time: the record's cells already list every
    // triangle there is, so nothing is added.
    void add(const Payload&, const core::vector2df&, const core::vector2df&, const core::vector2df&) {}

private:
    friend Base;
    CBarycentricGrid2d() = default;
};

// The tetrahedralised parameter volume of the three-dimensional controller.
template <class Payload> class CBarycentricGrid3d : public CBarycentricGrid<3, Payload> {
public:
    using Base = CBarycentricGrid<3, Payload>;
    using SVolume = typename Base::SSimplex;

    // Null (logged) for a record that breaks the grid's rules.
    static boost::intrusive_ptr<CBarycentricGrid3d> create(const SResRecord& record) {
        return Base::template make<CBarycentricGrid3d>(record);
    }
    const SVolume* get(const core::vector3df& point, std::array<float, 4>& weights) const {
        return this->find({point.X, point.Y, point.Z}, weights);
    }

private:
    friend Base;
    CBarycentricGrid3d() = default;
};

} // namespace collada
} // namespace lumora
