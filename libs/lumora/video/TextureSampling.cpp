// ITexture, part: the sampling state (filters, wrap modes, comparison, level of detail), the alpha
// texture link and the attribute forms.
#include "lumora/core/Printer.h"
#include "lumora/io/AttributeReading.h"
#include "lumora/io/CAttributes.h"
#include "lumora/video/EnumerationNames.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/NameTables.h"
#include "lumora/video/ShaderParameters.h"
#include "lumora/video/TextureState.h"

#include <algorithm>

namespace lumora {
namespace video {
namespace {

constexpr uint8_t kLastCompareMode = 7; // "Always"
const char* const kSamplingStateGroup = "Sampling State";
// Indexed by axis, so the order must match the wrap fields of the descriptor: S, T, R.
// writeAttributes and readSamplingState share these keys.
const char* const kWrapKeys[texturestate::kAxisCount] = {"Wrap S", "Wrap T", "Wrap R"};

// Zero needs its own test, because 0 & anything is 0 and would pass. 256 & 255 is 0, while 300 &
// 299 is 296, so 300 is refused.
bool isPowerOfTwoSize(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// Stores a changed value with its dirty bit.
void storeFloat(float& field, float value, uint16_t& dirty, uint16_t bit) {
    // An exact comparison is meant here: an equal value leaves the dirty bit as it was, so copying
    // or reading back the same state marks nothing as changed.
    if (field == value) return;
    field = value;
    dirty |= bit;
}

} // namespace

namespace texturestate {

// Callers receive the interface only, so they do not depend on the concrete attribute class.
boost::intrusive_ptr<io::IAttributes> makeAttributeSet() {
    return new io::CAttributes();
}

} // namespace texturestate

uint32_t ITexture::getMinFilter() const {
    return getDescriptorField(texturestate::kMinFilterShift, texturestate::kThreeBits);
}

uint32_t ITexture::getMagFilter() const {
    return getDescriptorField(texturestate::kMagFilterShift, texturestate::kThreeBits);
}

uint32_t ITexture::getWrap(uint32_t axis) const {
    // Without this test axis 3 would give shift 20 + 3 * 3 = 29 and read the compare mode instead
    // of a wrap mode. Valid axes read at shifts 20, 23 and 26.
    if (axis >= texturestate::kAxisCount) return ETW_REPEAT;
    return getDescriptorField(texturestate::kWrapShift + axis * texturestate::kThreeBits,
                              texturestate::kThreeBits);
}

// Takes the top three bits of the descriptor word, 29 to 31, so the value lies between 0 and 7.
uint32_t ITexture::getCompareMode() const {
    return getDescriptorField(texturestate::kCompareModeShift, texturestate::kThreeBits);
}

bool ITexture::getCompareRToTexture() const {
    return (state_->compareAndAlpha & texturestate::kCompareRToTextureBit) != 0;
}

float ITexture::getAnisotropy() const {
    return state_->anisotropy;
}

float ITexture::getLODBias() const {
    return state_->lodBias;
}

float ITexture::getMinLOD() const {
    return state_->minLOD;
}

float ITexture::getMaxLOD() const {
    return state_->maxLOD;
}

// An unchanged, unknown or unusable filter is ignored without a report, and the old one stays. A
// caller that must know whether the change took effect has to read the filter back.
void ITexture::setMinFilter(uint32_t filter) {
    if (filter == getMinFilter() || filter > ETFT_LINEAR_MIPMAP_LINEAR) return;
    // The level count must therefore be set before a mipmap filter is asked for; with one level
    // the request is dropped, also when it comes from copySamplingState or readSamplingState.
    if (filter > ETFT_LINEAR && state_->levelCount < 2) return; // mipmap filters need mipmaps
    setDescriptorField(texturestate::kMinFilterShift, texturestate::kThreeBits, filter);
    state_->dirty |= ETD_MIN_FILTER;
}

void ITexture::setMagFilter(uint32_t filter) {
    if (filter == getMagFilter() || filter > ETFT_LINEAR_MIPMAP_LINEAR) return;
    setDescriptorField(texturestate::kMagFilterShift, texturestate::kThreeBits, filter);
    state_->dirty |= ETD_MAG_FILTER;
}

// Only a real change sets the dirty bit; the value is stored as given.
void ITexture::setMaxLOD(float value) {
    if (value == state_->maxLOD) return;
    state_->maxLOD = value;
    state_->dirty |= ETD_MAX_LOD;
}

// Tells whether this texture can use the wrap mode, from its own size and the driver's
// capabilities. Nothing is changed, so setWrap can ask before it writes.
bool ITexture::acceptsWrap(uint32_t mode) const {
    if (mode > ETW_MIRROR) return false;
    // Modes other than repeat and mirror depend on neither size nor driver, so they pass before
    // the driver is looked at.
    if (mode != ETW_REPEAT && mode != ETW_MIRROR) return true;
    const IVideoDriver* driver = state_->driver;
    // Depth counts as well; a flat texture of depth 1 passes, since 1 & 0 is 0. A 256 x 256 x 1
    // texture is a power of two in all directions, a 300 x 256 x 1 one is not.
    const bool powerOfTwo = isPowerOfTwoSize(width_) && isPowerOfTwoSize(height_) && isPowerOfTwoSize(depth_);
    // Without a driver no capability can be confirmed, so a size that is not a power of two is
    // refused. Mirror must pass this test and the next one.
    if (!powerOfTwo && !(driver && driver->queryCapability(EVDC_NPOT_WRAP_MODES))) return false;
    return mode != ETW_MIRROR || (driver && driver->queryCapability(EVDC_MIRRORED_REPEAT));
}

void ITexture::setWrap(uint32_t axis, uint32_t mode) {
    // The axis test comes first because getWrap answers repeat for a bad axis, which would not
    // stop another mode from being written over the neighbouring field.
    if (axis >= texturestate::kAxisCount || mode == getWrap(axis)) return;
    // A refused mode leaves both the stored mode and the dirty bits alone; the log line is the
    // only sign of it.
    if (!acceptsWrap(mode)) {
        os::Printer::logf(ELL_INFORMATION, "set wrap mode %s failed",
                          getEnumerationName(getTextureWrapNames(), mode));
        return;
    }
    setDescriptorField(texturestate::kWrapShift + axis * texturestate::kThreeBits, texturestate::kThreeBits,
                       mode);
    // Relies on the dirty bits for S, T and R being neighbours in that order, as axis 1 shifts the
    // S bit by one and axis 2 by two.
    state_->dirty |= ETD_WRAP_S << axis;
}

ITexture* ITexture::getAlphaTexture() const {
    return state_->alpha.get();
}

uint32_t ITexture::getAlphaChannel() const {
    // The channel sits in the top two bits, so the shift alone isolates it and drops the compare
    // bit 13. A fresh state holds 0xC000, which gives 3.
    return state_->compareAndAlpha >> texturestate::kAlphaChannelShift;
}

bool ITexture::setAlphaTexture(const boost::intrusive_ptr<ITexture>& texture, uint32_t channel) {
    // Both tests run before anything is stored, so a refusal keeps the earlier link and channel.
    // The alpha texture must have the same type as this one.
    if (channel > kNoAlphaChannel || (texture && texture->getType() != getType())) return false;
    state_->alpha = texture;
    // A null texture removes the link, and the channel passed with it is replaced by the
    // no-channel value, so link and channel cannot disagree.
    const uint32_t stored = texture ? channel : kNoAlphaChannel;
    // Clears bits 14 and 15 only, which keeps the compare bit 13. Linking channel 1 to a fresh
    // word turns 0xC000 into 0, then into 0x4000.
    state_->compareAndAlpha =
        static_cast<uint16_t>((state_->compareAndAlpha & ~(3u << texturestate::kAlphaChannelShift)) |
                              stored << texturestate::kAlphaChannelShift);
    return true;
}

void ITexture::copySamplingState(const ITexture& other) {
    STextureState& state = *state_;
    // Anisotropy is held at 1 or more. With 1.0f as the first argument, std::max also answers 1
    // for a NaN.
    storeFloat(state.anisotropy, std::max(1.0f, other.getAnisotropy()), state.dirty, ETD_ANISOTROPY);
    storeFloat(state.lodBias, other.getLODBias(), state.dirty, ETD_LOD_BIAS);
    storeFloat(state.minLOD, other.getMinLOD(), state.dirty, ETD_MIN_LOD);
    storeFloat(state.maxLOD, other.getMaxLOD(), state.dirty, ETD_MAX_LOD);
    // Filters and wrap modes go through the setters, because this texture may have fewer levels or
    // another size than the source. What it cannot use is skipped and its own setting stays.
    setMinFilter(other.getMinFilter());
    setMagFilter(other.getMagFilter());
    setWrap(0, other.getWrap(0));
    setWrap(1, other.getWrap(1));
}

void ITexture::writeAttributes(io::IAttributes* out) const {
    if (!out) return;
    const STextureState& state = *state_;
    out->addString("Name", name_.c_str(), true);
    out->addInt("Id", id_, true);
    out->addEnum("Type", static_cast<int32_t>(getType()), getTextureTypeNames(), true);
    out->addEnum("Layout", static_cast<int32_t>(getLayout()), getTextureLayoutNames(), true);
    out->addEnum("Usage",
                 static_cast<int32_t>(getDescriptorField(texturestate::kUsageShift, texturestate::kTwoBits)),
                 getUsageNames(), true);
    out->addEnum("Pixel Format", static_cast<int32_t>(getPixelFormat()), pixel_format::getNameTable(), true);
    out->addInt("Width", static_cast<int32_t>(width_), true);
    out->addInt("Height", static_cast<int32_t>(height_), true);
    out->addInt("Depth", static_cast<int32_t>(depth_), true);
    out->addInt("Size", static_cast<int32_t>(getDataSize()), true);
    out->addInt("Pitch", static_cast<int32_t>(getPitch()), true);
    out->addInt("Slice Pitch", static_cast<int32_t>(getSlicePitch()), true);
    out->addInt("Mipmap Count", state.levelCount, true);
    out->addBool("Has Only Client Level 0", (state.flags & ETF_CLIENT_LEVEL_0_ONLY) != 0, true);
    out->addBool("Is Render Target", (state.flags & ETF_RENDER_TARGET) != 0, true);
    // Bound is tested first, so it wins if both flags are set.
    const char* status = state.flags & ETF_BOUND         ? "bound"
                         : state.flags & ETF_BIND_FAILED ? "failed"
                                                         : "not bound";
    out->addString("Bind Status", status, true);

    // readSamplingState reads only this group. Group name, keys and name tables must stay the same
    // in both methods, or a saved state no longer comes back.
    out->pushContext(kSamplingStateGroup);
    out->addEnum("Min Filter", static_cast<int32_t>(getMinFilter()), getTextureFilterNames(), false);
    // The mag filter goes under the key "Max Filter", here and in readSamplingState.
    out->addEnum("Max Filter", static_cast<int32_t>(getMagFilter()), getTextureFilterNames(), false);
    for (uint32_t axis = 0; axis < texturestate::kAxisCount; ++axis)
        out->addEnum(kWrapKeys[axis], static_cast<int32_t>(getWrap(axis)), getTextureWrapNames(), false);
    out->addBool("Compare R To Texture", getCompareRToTexture(), false);
    out->addEnum("Compare Mode", static_cast<int32_t>(getCompareMode()), getComparisonFunctionNames(), false);
    out->addFloat("Anisotropy", state.anisotropy, false);
    out->addFloat("LOD Bias", state.lodBias, false);
    out->addFloat("Min LOD", state.minLOD, false);
    out->addFloat("Max LOD", state.maxLOD, false);
    out->popContext();
}

void ITexture::readSamplingState(io::IAttributes* in) {
    if (!in) return;
    STextureState& state = *state_;
    // The context must be popped again before returning, so no early exit may be added between
    // here and popContext.
    in->pushContext(kSamplingStateGroup);
    // Each read is handed the current value. When that value comes back, the setter returns early
    // and no dirty bit is set.
    setMinFilter(
        io::readEnum(*in, "Min Filter", getTextureFilterNames(), static_cast<uint8_t>(getMinFilter())));
    setMagFilter(
        io::readEnum(*in, "Max Filter", getTextureFilterNames(), static_cast<uint8_t>(getMagFilter())));
    for (uint32_t axis = 0; axis < texturestate::kAxisCount; ++axis)
        setWrap(axis, io::readEnum(*in, kWrapKeys[axis], getTextureWrapNames(),
                                   static_cast<uint8_t>(getWrap(axis))));
    const bool compareR = io::readBool(*in, "Compare R To Texture", getCompareRToTexture());
    if (compareR != getCompareRToTexture()) {
        // The bit is known to differ at this point, so flipping it stores the value read.
        state.compareAndAlpha ^= texturestate::kCompareRToTextureBit;
        state.dirty |= ETD_COMPARE_R_TO_TEXTURE;
    }
    const uint8_t compareMode = io::readEnum(*in, "Compare Mode", getComparisonFunctionNames(),
                                             static_cast<uint8_t>(getCompareMode()));
    // A larger number would not fit the three-bit field, so it is ignored and the current mode
    // stays.
    if (compareMode <= kLastCompareMode)
        setDescriptorField(texturestate::kCompareModeShift, texturestate::kThreeBits, compareMode);
    storeFloat(state.anisotropy, std::max(1.0f, io::readFloat(*in, "Anisotropy", state.anisotropy)),
               state.dirty, ETD_ANISOTROPY);
    storeFloat(state.lodBias, io::readFloat(*in, "LOD Bias", state.lodBias), state.dirty, ETD_LOD_BIAS);
    storeFloat(state.minLOD, io::readFloat(*in, "Min LOD", state.minLOD), state.dirty, ETD_MIN_LOD);
    storeFloat(state.maxLOD, io::readFloat(*in, "Max LOD", state.maxLOD), state.dirty, ETD_MAX_LOD);
    in->popContext();
}

} // namespace video
} // namespace lumora
