/*
 * Answers two yes-or-no questions about pairs of materials and keeps what it learned in one byte
 * per ordered pair. Callers number their materials with indexOf, hand the list to the constructor
 * or reset, then ask by index; answer works out only what the byte from slot does not hold yet.
 * The list holds plain pointers, so the materials must outlive the asking.
 */
#include "lumora/scene/MaterialPairAnswers.h"

#include "lumora/scene/DrawInfoOrder.h"

namespace lumora {
namespace scene {
namespace {

// Up to this many distinct materials the answers of every pair fit one table.
constexpr size_t kLargestPairTable = 1024;
// Each question has two bits, one for having been asked and one for the answer, so a remembered no
// differs from never asked. A pair that is compatible but not less reads 1 + 2 + 4 = 7.
constexpr uint8_t kCompatibleKnown = 1, kCompatible = 2, kOrderKnown = 4, kOrderLess = 8;

} // namespace

uint32_t CMaterialPairAnswers::indexOf(const video::CMaterial* material,
                                       std::unordered_map<const video::CMaterial*, uint32_t>& indices,
                                       std::vector<const video::CMaterial*>& materials) {
    if (!material) return kNoMaterial;
    const auto found = indices.emplace(material, uint32_t(materials.size()));
    if (found.second) materials.push_back(material);
    return found.first->second;
}

CMaterialPairAnswers::CMaterialPairAnswers(std::vector<const video::CMaterial*> materials)
    : materials_(std::move(materials)),
      table_(materials_.size() <= kLargestPairTable ? materials_.size() * materials_.size() : 0) {}

void CMaterialPairAnswers::reset(const std::vector<const video::CMaterial*>& materials) {
    materials_.assign(materials.begin(), materials.end());
    table_.assign(materials_.size() <= kLargestPairTable ? materials_.size() * materials_.size() : 0, 0);
    pairs_.clear();
}

bool CMaterialPairAnswers::compatible(uint32_t a, uint32_t b) {
    return answer(a, b, kCompatibleKnown, kCompatible,
                  [this, a, b] { return areBatchCompatible(materials_[a], materials_[b]); });
}

bool CMaterialPairAnswers::orderLess(uint32_t a, uint32_t b) {
    return answer(a, b, kOrderKnown, kOrderLess,
                  [this, a, b] { return video::CMaterial::batchOrderLess(*materials_[a], *materials_[b]); });
}

template <class Ask>
bool CMaterialPairAnswers::answer(uint32_t a, uint32_t b, uint8_t known, uint8_t yes, Ask ask) {
    uint8_t& bits = slot(a, b);
    if (!(bits & known)) bits |= known | (ask() ? yes : 0);
    return (bits & yes) != 0;
}

uint8_t& CMaterialPairAnswers::slot(uint32_t a, uint32_t b) {
    if (!table_.empty()) return table_[size_t(a) * materials_.size() + b];
    // A pair not met before is inserted as 0, nothing asked. The key keeps the order: 1, 2 gives
    // 0x100000002 and 2, 1 gives 0x200000001.
    return pairs_[uint64_t(a) << 32 | b];
}

} // namespace scene
} // namespace lumora
