/*
 * Turns simplices given by corner points into the tables of a blend grid. Each call to simplex
 * solves for the barycentric weight functions and keeps the corners beside the coefficients, so
 * corners_ and grid_.simplices share their indices. Then make divides the box into cells and lists
 * for each the simplices whose bounding boxes reach it. It works on a copy of grid_, so it can be
 * called again after more simplices are added.
 */
#include "support/BlendGridMaker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace testsupport {
namespace {

using Matrix = std::vector<std::vector<double>>;

// The inverse by Gauss-Jordan elimination with partial pivoting.
Matrix inverse(Matrix m) {
    const size_t n = m.size();
    Matrix result(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i)
        result[i][i] = 1.0;
    // After each round the columns done so far are those of the identity matrix, and the same row
    // operations have been applied to result.
    for (size_t column = 0; column < n; ++column) {
        size_t pivot = column;
        for (size_t row = column + 1; row < n; ++row)
            if (std::fabs(m[row][column]) > std::fabs(m[pivot][column])) pivot = row;
        // Corners on one line, or in one plane for a tetrahedron, have no inverse. The test is for
        // exact zero, so a nearly flat simplex may pass and get very large coefficients.
        if (m[pivot][column] == 0.0) throw std::invalid_argument("degenerate simplex");
        std::swap(m[pivot], m[column]);
        std::swap(result[pivot], result[column]);
        // Copied out because the loop overwrites this element when k reaches column; factor below
        // is kept for the same reason.
        const double scale = m[column][column];
        for (size_t k = 0; k < n; ++k) {
            m[column][k] /= scale;
            result[column][k] /= scale;
        }
        for (size_t row = 0; row < n; ++row) {
            if (row == column) continue;
            const double factor = m[row][column];
            for (size_t k = 0; k < n; ++k) {
                m[row][k] -= factor * m[column][k];
                result[row][k] -= factor * result[column][k];
            }
        }
    }
    return result;
}

} // namespace

BlendGridMaker::BlendGridMaker(std::vector<float> minimum, std::vector<float> maximum,
                               std::vector<int32_t> cellCounts)
    : minimum_(std::move(minimum)), maximum_(std::move(maximum)), cellCounts_(std::move(cellCounts)) {}

BlendGridMaker& BlendGridMaker::simplex(const std::vector<std::vector<float>>& corners, uint32_t clipsIndex,
                                        uint32_t weightsIndex) {
    const size_t dimension = cellCounts_.size();
    const size_t n = dimension + 1;
    // Column k is corner k in normalised coordinates with a 1 below; weights = M^-1 (u, v[, w], 1).
    Matrix m(n, std::vector<double>(n, 1.0));
    // With a box from 0 to 4, a corner at 1 becomes 0.25. The box must have a nonzero extent on
    // every axis, as it is the divisor.
    for (size_t k = 0; k < n; ++k)
        for (size_t axis = 0; axis < dimension; ++axis)
            m[axis][k] =
                (double(corners[k][axis]) - minimum_[axis]) / (double(maximum_[axis]) - minimum_[axis]);
    const Matrix weights = inverse(m);
    bdae::SGridSource::SSimplex simplex;
    simplex.clipsIndex = clipsIndex;
    simplex.weightsIndex = weightsIndex;
    // The constant terms of all corners come first, then their factors for each axis in turn. A
    // triangle gives nine numbers: c0 c1 c2, u0 u1 u2, v0 v1 v2.
    for (size_t k = 0; k < n; ++k)
        simplex.coefficients.push_back(static_cast<float>(weights[k][dimension]));
    for (size_t axis = 0; axis < dimension; ++axis)
        for (size_t k = 0; k < n; ++k)
            simplex.coefficients.push_back(static_cast<float>(weights[k][axis]));
    grid_.simplices.push_back(simplex);
    corners_.push_back(corners);
    return *this;
}

bdae::SGridSource BlendGridMaker::make() const {
    bdae::SGridSource grid = grid_;
    grid.cellCounts = cellCounts_;
    grid.minimum = minimum_;
    grid.maximum = maximum_;
    const size_t dimension = cellCounts_.size();
    size_t cellTotal = 1;
    for (int32_t count : cellCounts_)
        cellTotal *= static_cast<size_t>(count);
    for (size_t cell = 0; cell < cellTotal; ++cell) {
        // The cell's box along each axis, from its index (x fastest).
        std::vector<double> low(dimension), high(dimension);
        size_t rest = cell;
        // With 3 by 2 cells, cell 5 gives 5 % 3 = 2 along x, then 5 / 3 = 1 and 1 % 2 = 1 along y.
        for (size_t axis = 0; axis < dimension; ++axis) {
            const size_t index = rest % static_cast<size_t>(cellCounts_[axis]);
            rest /= static_cast<size_t>(cellCounts_[axis]);
            const double size = (double(maximum_[axis]) - minimum_[axis]) / cellCounts_[axis];
            low[axis] = minimum_[axis] + size * index;
            high[axis] = low[axis] + size;
        }
        const uint32_t first = static_cast<uint32_t>(grid.entries.size());
        for (size_t s = 0; s < corners_.size(); ++s) {
            bool touches = true;
            for (size_t axis = 0; axis < dimension && touches; ++axis) {
                double lowest = corners_[s][0][axis], highest = lowest;
                for (const std::vector<float>& corner : corners_[s]) {
                    lowest = std::min<double>(lowest, corner[axis]);
                    highest = std::max<double>(highest, corner[axis]);
                }
                // Both comparisons include equality, so a simplex that ends exactly on a cell
                // border is listed in the cells on both sides.
                touches = highest >= low[axis] && lowest <= high[axis];
            }
            if (touches) grid.entries.push_back(static_cast<uint16_t>(s));
        }
        // A cell is a start and a count in the shared entries list; a cell that no box touches
        // gets a count of 0.
        grid.cells.push_back({first, static_cast<uint32_t>(grid.entries.size()) - first});
    }
    return grid;
}

} // namespace testsupport
