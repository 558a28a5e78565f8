/*
 * Loads a grid from a resource record and finds the simplex that contains a point. Loading checks
 * the links from cell to entry and from entry to simplex once, so the lookup can follow them
 * without bounds checks. A failed load can leave the object half filled, which is why make hands
 * out the grid only when read succeeds. A lookup goes from point to cell, then tries that cell's
 * simplices in listed order until one has no negative weight.
 */
#include "lumora/collada/BarycentricGrid.h"

#include "lumora/core/Printer.h"

namespace lumora {
namespace collada {
namespace {

constexpr uint32_t kWord = 4;
constexpr uint32_t kPayloadSize = 8;

// A list of the record whose stated count must fit in its block.
bool readList(const SResRecord& record, uint32_t countOffset, uint32_t stride, SResList& list,
              uint32_t& count) {
    count = record.u32(countOffset);
    list = SResList(record.ref(countOffset + kWord), static_cast<int32_t>(count), stride);
    // A count above INT32_MAX turns negative in the cast above, so it is refused here as well as a
    // list that came out shorter than stated.
    return count <= static_cast<uint32_t>(INT32_MAX) && static_cast<uint32_t>(list.size()) == count;
}

bool reject(const char* reason) {
    os::Printer::logf(ELL_ERROR, "bad blend grid record: %s", reason);
    return false;
}

} // namespace

template <int Dimension, class Payload>
bool CBarycentricGrid<Dimension, Payload>::read(const SResRecord& record) {
    if (!record.holds(0, kRecordSize)) return reject("truncated");
    uint64_t product = 1;
    for (int axis = 0; axis < Dimension; ++axis) {
        cellCounts_[axis] = record.i32(kWord * axis);
        minimum_[axis] = record.f32(kWord * (Dimension + axis));
        maximum_[axis] = record.f32(kWord * (2 * Dimension + axis));
        if (cellCounts_[axis] <= 0) return reject("cell count not positive");
        // Written as a negation so that a NaN bound is rejected too.
        if (!(maximum_[axis] > minimum_[axis])) return reject("maximum not above minimum");
        extent_[axis] = maximum_[axis] - minimum_[axis];
        cellSize_[axis] = extent_[axis] / static_cast<float>(cellCounts_[axis]);
        product *= static_cast<uint64_t>(cellCounts_[axis]);
        // Testing after each axis keeps the product in range: a value below 2^32 times a positive
        // 32-bit count still fits 64 bits.
        if (product > UINT32_MAX) return reject("too many cells");
    }

    // In two dimensions the counts sit at 0, the minimum at 8, the maximum at 16 and the three
    // lists at 24, 32 and 40, which makes 48 bytes.
    const uint32_t lists = kWord * 3 * Dimension;
    SResList simplexList, cellList, entryList;
    uint32_t simplexCount = 0, entryCount = 0;
    if (!readList(record, lists, kSimplexSize, simplexList, simplexCount) ||
        !readList(record, lists + 2 * kWord, kCellSize, cellList, cellCount_) ||
        !readList(record, lists + 4 * kWord, kEntrySize, entryList, entryCount))
        return reject("list outside the image");
    // The lookup derives its cell index from the axis counts alone, so a shorter cell array would
    // be read past its end.
    if (cellCount_ != product) return reject("cell count is not the product of the axis counts");

    simplices_.resize(simplexCount);
    for (uint32_t i = 0; i < simplexCount; ++i) {
        const SResRecord source = simplexList[static_cast<int32_t>(i)];
        SSimplex& simplex = simplices_[i];
        simplex.data.clipsIndex = source.u32(0);
        simplex.data.weightsIndex = source.u32(kWord);
        for (int k = 0; k < kCorners; ++k) {
            // For a triangle the constants start at byte 8, the first axis's gradients at 20 and
            // the second's at 32, 44 bytes in all.
            simplex.constant[k] = source.f32(kPayloadSize + kWord * k);
            for (int axis = 0; axis < Dimension; ++axis)
                simplex.gradients[axis][k] = source.f32(kPayloadSize + kWord * (kCorners * (axis + 1) + k));
        }
    }
    entries_.resize(entryCount);
    for (uint32_t i = 0; i < entryCount; ++i) {
        entries_[i] = entryList[static_cast<int32_t>(i)].u16(0);
        if (entries_[i] >= simplexCount) return reject("cell entry past the simplices");
    }
    cells_.reset(new SBarycentricGridCell[cellCount_]);
    for (uint32_t i = 0; i < cellCount_; ++i) {
        const SResRecord source = cellList[static_cast<int32_t>(i)];
        cells_[i].first = source.u32(0);
        cells_[i].count = source.u32(kWord);
        // The sum is widened so it cannot wrap. An empty cell may start right at the end of the
        // entry list.
        if (static_cast<uint64_t>(cells_[i].first) + cells_[i].count > entryCount)
            return reject("cell past the entry list");
    }
    return true;
}

template <int Dimension, class Payload>
const typename CBarycentricGrid<Dimension, Payload>::SSimplex*
CBarycentricGrid<Dimension, Payload>::find(const SPoint& point, SWeights& weights) const {
    float d[Dimension];
    for (int axis = 0; axis < Dimension; ++axis) {
        d[axis] = point[axis] - minimum_[axis];
        if (!(d[axis] >= 0.0f)) return nullptr; // left of the box, or not a number
    }
    uint32_t cell = 0;
    uint32_t stride = 1;
    for (int axis = 0; axis < Dimension; ++axis) {
        // Compared before the conversion: a far point's quotient may not fit an integer.
        const float index = d[axis] / cellSize_[axis];
        // A quotient equal to the count is outside: with five cells over 0 to 10, 9.9 gives 4.95
        // and cell 4, while 10 gives 5 and null.
        if (!(index < static_cast<float>(cellCounts_[axis]))) return nullptr;
        // The first axis varies fastest: in a 4 by 3 grid, column 2 of row 1 is cell 2 + 4 * 1 =
        // 6.
        cell += stride * static_cast<uint32_t>(index);
        stride *= static_cast<uint32_t>(cellCounts_[axis]);
    }
    float normalised[Dimension];
    // The gradients expect coordinates relative to the whole box, not to the cell.
    for (int axis = 0; axis < Dimension; ++axis)
        normalised[axis] = d[axis] / extent_[axis];

    const SBarycentricGridCell& entry = cells_[cell];
    for (uint32_t i = entry.first; i < entry.first + entry.count; ++i) {
        const SSimplex& simplex = simplices_[entries_[i]];
        bool inside = true;
        for (int k = 0; k < kCorners; ++k) {
            // With constant 1 and gradients -1 and -1, the point (0.25, 0.25) gets weight 0.5 for
            // this corner.
            float weight = simplex.constant[k];
            for (int axis = 0; axis < Dimension; ++axis)
                weight += normalised[axis] * simplex.gradients[axis][k];
            weights[k] = weight;
            // The loop goes on after a negative weight, so a tried candidate has all its weights
            // written.
            inside = inside && weight >= 0.0f; // a NaN weight fails
        }
        if (inside) return &simplex;
    }
    return nullptr;
}

// The templates are defined only in this source file, so another dimension or payload needs its
// own line here to link.
template class CBarycentricGrid<2, SAnimationSurface>;
template class CBarycentricGrid<3, SAnimationVolume>;

} // namespace collada
} // namespace lumora
