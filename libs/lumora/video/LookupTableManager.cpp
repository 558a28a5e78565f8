/*
 * Builds lookup tables on request and shares them by name. A generator turns its inputs into a
 * name, and the manager uses that name as the key: a known name returns the stored texture, an
 * unknown one has the table computed, uploaded and stored with its generator. Entries leave the
 * collection when their last outside user lets go, or by force when the manager is cleared.
 */
#include "lumora/video/LookupTableManager.h"

#include "lumora/video/IVideoDriver.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace lumora {
namespace video {

namespace {

constexpr float kAttenuationRange = 1000.0f;

// The integer part of a coefficient as the name shows it; clamped so that no value is undefined.
unsigned long nameDigits(float coefficient) {
    // The conversion rounds up to 4294967296, which is why the test below uses >=: a float of that
    // size no longer fits 32 bits.
    constexpr float kLargest = static_cast<float>(std::numeric_limits<uint32_t>::max());
    // Written as a negated comparison so that NaN gives 0 as well, along with zero and negative
    // values.
    if (!(coefficient > 0.0f)) return 0;
    return coefficient >= kLargest ? std::numeric_limits<uint32_t>::max()
                                   : static_cast<unsigned long>(static_cast<uint32_t>(coefficient));
}

} // namespace

void ILookupTableGenerator::refreshName() {
    if (!nameDirty_) return;
    updateName();
    nameDirty_ = false;
}

float CAttenuationLookupTableGenerator::attenuation(float distance) const {
    return 1.0f / (constant_ + linear_ * distance + quadratic_ * distance * distance);
}

void CAttenuationLookupTableGenerator::generate(float* values, uint32_t count) {
    if (count == 0) return;
    if (curve_ != kInversePolynomial) {
        for (uint32_t i = 0; i < count; ++i)
            values[i] = 1.0f - static_cast<float>(i) / static_cast<float>(count);
        return;
    }
    const uint32_t half = count / 2;
    const uint32_t last = half - 1;
    values[0] = 1.0f / constant_;
    if (count > 3) {
        const uint32_t end = count < 6 ? 1 : last;
        for (uint32_t i = 1; i <= end; ++i) {
            values[i] = attenuation(static_cast<float>(i) / static_cast<float>(last) * kAttenuationRange);
            // The upper half holds the steps between neighbouring samples. With 512 entries, half
            // is 256 and last is 255, so i = 1 puts values[1] - values[0] into entry 256; sample k
            // thus finds its step to sample k + 1 at k + 256.
            values[i + half - 1] = values[i] - values[i - 1];
        }
    }
    values[count - 1] = -attenuation(kAttenuationRange) - values[half - 1];
}

void CAttenuationLookupTableGenerator::updateName() {
    char text[40];
    // Coefficients 1, 0, 0 with curve 0 give "Att00000001000000000000000000": 29 characters, which
    // fit the buffer with their terminator.
    std::snprintf(text, sizeof(text), "Att%08lx%08lx%08lx%02x", nameDigits(constant_), nameDigits(linear_),
                  nameDigits(quadratic_), curve_);
    name_ = text;
}

boost::intrusive_ptr<ITexture> CLookupTableManager::get(ILookupTableGenerator& source) {
    // Keeps the generator counted during the call. If nobody else holds it and the name is already
    // known, it is destroyed on return, so a caller that needs it later must hold its own
    // reference.
    const boost::intrusive_ptr<ILookupTableGenerator> generator(&source);
    generator->refreshName();
    const uint16_t existing = tables_.find(generator->getName().c_str());
    if (existing != kNoId) return tables_.get(existing);

    float* values = new float[kTableSize];
    generator->generate(values, kTableSize);
    // Repeated because generate is virtual and may dirty the name; for a clean name this is just a
    // flag test.
    generator->refreshName();
    STextureDesc desc;
    desc.Type = ETT_1D;
    desc.PixelFormat = EPF_LF;
    desc.Width = kTableSize;
    desc.Height = 1;
    desc.Depth = 1;
    const boost::intrusive_ptr<ITexture> texture =
        driver_ ? driver_->createTexture(generator->getName().c_str(), desc) : nullptr;
    if (!texture) {
        // The buffer is freed here only when there is no texture; otherwise it is passed on to
        // setData.
        delete[] values;
        return nullptr;
    }
    texture->setData(values, true, false);
    generator->refreshName();
    tables_.insert(generator->getName().c_str(), texture, detail::SLookupTableProperties{generator});
    return texture;
}

uint16_t CLookupTableManager::insert(const char* name, const boost::intrusive_ptr<ITexture>& texture) {
    return tables_.insert(name, texture);
}

bool CLookupTableManager::remove(uint16_t id, bool force) {
    return tables_.remove(id, force);
}

void CLookupTableManager::release(boost::intrusive_ptr<ITexture>& texture) {
    if (!texture) return;
    const uint16_t id = tables_.find(texture->getName().c_str());
    // Another texture may be stored under the same name, so the pointers are compared too. Any
    // temporary reference from get ends with this statement, before the count is read.
    const bool sharedWithCollection = id != kNoId && tables_.get(id) == texture;
    // The collection's reference and this one: after this one goes, nobody else holds it.
    const bool lastUser = sharedWithCollection && texture->getReferenceCount() == 2;
    // Must precede the remove, which is unforced and would refuse while this reference still
    // counted.
    texture.reset();
    if (lastUser) remove(id, false);
}

void CLookupTableManager::clear() {
    removeUnused(false);
    removeUnused(true);
}

// The pointer is borrowed from the entry, so it must not be used after the entry is removed unless
// the caller takes a reference. It is null when no entry is visited.
ILookupTableGenerator* CLookupTableManager::getGenerator(uint16_t id) const {
    ILookupTableGenerator* generator = nullptr;
    tables_.visit(id, [&generator](const boost::intrusive_ptr<ITexture>&,
                                   const detail::SLookupTableProperties& properties) {
        generator = properties.generator.get();
    });
    return generator;
}

} // namespace video
} // namespace lumora
