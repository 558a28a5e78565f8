/*
 * Creates the one texture policy, connects the texture manager's hooks to it and hands it out for
 * every texture. The level rule is a static function of name and memory in use, reading its
 * settings from the constants table at each call; the policy calls it back when it has no cached
 * level.
 */
#include "engine/device/TexturePolicySelector.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "engine/device/GameTexturePolicy.h"
#include "lumora/video/TextureManager.h"

namespace {

constexpr float kBytesPerMiB = 1024.0f * 1024.0f;

bool contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

int32_t intConstant(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetInt();
}

} // namespace

TexturePolicySelector::TexturePolicySelector(lumora::video::CTextureManager& manager)
    : policy_(GAME_NEW GameTexturePolicy(kBudgetBytes, &manager)) {
    // The policy is made in the initialiser list, so its instance pointer is set before the first
    // hook can run.
    manager.setCallbacks(&GameTexturePolicy::OnTextureCreated, &GameTexturePolicy::OnTextureDestroyed);
}

TexturePolicySelector::~TexturePolicySelector() = default;

boost::intrusive_ptr<lumora::video::CTexturePolicy>
TexturePolicySelector::choosePolicy(lumora::video::ITexture*) {
    return policy_;
}

// The name search is case-sensitive, and a name holding both "character" and "habitat" takes the
// character level unless that constant is negative.
int32_t TexturePolicySelector::GetLevel(const std::string& name, int64_t textureMemoryBytes) {
    const int32_t characters = intConstant(ConstantId::TextureDownscaleCharacters);
    const int32_t habitats = intConstant(ConstantId::TextureDownscaleHabitats);
    const bool diffuse = contains(name, "diffuse");
    int32_t level = intConstant(ConstantId::TextureDownscaleDefault);
    // A character level of 0 counts; a habitat level of 0 leaves the default.
    if (characters >= 0 && diffuse && contains(name, "character"))
        level = characters;
    else if (habitats >= 1 && diffuse && contains(name, "habitat"))
        level = habitats;
    const float threshold =
        ConstantsTable::GetInstance().Get(ConstantId::TextureMemoryThresholdMiB).GetFloat();
    // The comparison is strict: with a threshold of 100, exactly 100 MiB adds nothing. A texture
    // at level 1 with 150 MiB in use gets level 2.
    if (threshold < static_cast<float>(textureMemoryBytes) / kBytesPerMiB) ++level;
    return level;
}
