#pragma once

#include "lumora/video/material/Material.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lumora {
namespace scene {

// What sorting by material asks of two materials (whether they batch together in their current
// techniques, and which goes first otherwise), asked once per ordered pair and remembered. A sort does
// not change the materials, so every later comparison would get the same answer. Materials are named
// by their index in the list given.
class CMaterialPairAnswers {
public:
    static constexpr uint32_t kNoMaterial = UINT32_MAX;

    // Appends the material to `materials` unless `indices` has it; answers its index (kNoMaterial for
    // none).
    static uint32_t indexOf(const video::CMaterial* material,
                            std::unordered_map<const video::CMaterial*, uint32_t>& indices,
                            std::vector<const video::CMaterial*>& materials);

    CMaterialPairAnswers() = default;
    explicit CMaterialPairAnswers(std::vector<const video::CMaterial*> materials);
    // Forgets every answer and names these materials instead, keeping the storage: a sort every frame
    // then asks without a heap call once the storage has grown to the scene's.
    void reset(const std::vector<const video::CMaterial*>& materials);

    bool compatible(uint32_t a, uint32_t b);
    bool orderLess(uint32_t a, uint32_t b);

private:
    template <class Ask> bool answer(uint32_t a, uint32_t b, uint8_t known, uint8_t yes, Ask ask);
    uint8_t& slot(uint32_t a, uint32_t b);

    std::vector<const video::CMaterial*> materials_;
    std::vector<uint8_t> table_; // every pair, when there are few materials
    std::unordered_map<uint64_t, uint8_t> pairs_;
};

} // namespace scene
} // namespace lumora
