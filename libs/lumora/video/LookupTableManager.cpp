#include "lumora/video/LookupTableManager.h"

#include "lumora/video/IVideoDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kInversePolynomialCurve = 1;
constexpr float kMaxDistance = 1000.0f;
constexpr size_t kNameSize = 32;

// The integer part of a coefficient, clamped to what the name can show.
unsigned long integerPart(float value) {
    if (!(value > 0.0f)) return 0;
    constexpr float kLimit = 4294967295.0f;
    return static_cast<unsigned long>(std::min(value, kLimit));
}

void ensureName(ILookupTableGenerator& generator) {
    if (!generator.NameDirty) return;
    generator.updateName();
    generator.NameDirty = false;
}

} // namespace

void CAttenuationLookupTableGenerator::generate(float* values, uint32_t count) {
    if (Curve != kInversePolynomialCurve) {
        for (uint32_t i = 0; i < count; ++i)
            values[i] = 1.0f - float(i) / float(count);
        return;
    }
    const auto attenuation = [this](float d) { return 1.0f / (Constant + Linear * d + Quadratic * d * d); };
    const uint32_t half = count / 2;
    const uint32_t last = half > 0 ? half - 1 : 0;
    if (count > 0) values[0] = 1.0f / Constant;
    if (count > 3) {
        const uint32_t end = count < 6 ? 1 : last;
        for (uint32_t i = 1; i <= end && last > 0; ++i) {
            values[i] = attenuation(float(i) / float(last) * kMaxDistance);
            values[i + half - 1] = values[i] - values[i - 1];
        }
    }
    if (count > 0 && half > 0) values[count - 1] = -attenuation(kMaxDistance) - values[half - 1];
}

void CAttenuationLookupTableGenerator::updateName() {
    char name[kNameSize];
    std::snprintf(name, sizeof(name), "Att%08lx%08lx%08lx%02x", integerPart(Constant), integerPart(Linear),
                  integerPart(Quadratic), Curve & 0xFFu);
    Name = name;
}

boost::intrusive_ptr<ITexture> CLookupTableManager::get(ILookupTableGenerator& generator) {
    ensureName(generator);
    const uint16_t found = getId(generator.Name.c_str());
    if (found != kNoTable) return found < entries_.size() ? entries_[found].Texture : nullptr;
    float* values = new (std::nothrow) float[kTableSize];
    if (!values) return nullptr;
    generator.generate(values, kTableSize);
    ensureName(generator);
    STextureDesc desc;
    desc.Type = ETT_1D;
    desc.PixelFormat = EPF_LF;
    desc.Width = kTableSize;
    desc.Height = 1;
    const boost::intrusive_ptr<ITexture> texture =
        driver_ ? driver_->createTexture(generator.Name.c_str(), desc) : nullptr;
    if (!texture) {
        delete[] values;
        return nullptr;
    }
    texture->setData(values, true, false);
    const auto free =
        std::find_if(entries_.begin(), entries_.end(), [](const SEntry& e) { return !e.Texture; });
    const auto id = static_cast<uint16_t>(free - entries_.begin());
    if (free == entries_.end()) entries_.emplace_back();
    entries_[id] = SEntry{texture, &generator, generator.Name};
    names_[generator.Name] = id;
    return texture;
}

uint16_t CLookupTableManager::getId(const char* name) const {
    const auto found = names_.find(name ? name : "");
    return found == names_.end() ? kNoTable : found->second;
}

bool CLookupTableManager::remove(uint16_t id, bool force) {
    if (id >= entries_.size() || !entries_[id].Texture) return false;
    if (!force && entries_[id].Texture->getReferenceCount() != 1) return false;
    names_.erase(entries_[id].Name);
    entries_[id] = SEntry();
    while (!names_.empty() && !entries_.back().Texture)
        entries_.pop_back();
    return true;
}

} // namespace video
} // namespace lumora
