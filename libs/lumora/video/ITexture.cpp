// ITexture, part: set-up, client data, level table, mapping, binding and the release rule. The sampling
// state and the attribute forms are in TextureSampling.cpp.
#include "lumora/video/ITexture.h"

#include "lumora/core/Printer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TextureState.h"
#include "twf/core/Globals.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Thread.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace lumora {
namespace video {
namespace {

// How the two mapping bytes are packed. mapState holds the access above five bits of nesting
// count, so access 2 mapped once is 2 << 5 | 1 = 65, and 31 is the highest count that fits.
// mappedFaceLevel holds the level above three bits of face, so level 4 of face 5 is 4 << 3 | 5 =
// 37.
constexpr uint32_t kMaxMapNesting = 31;
constexpr uint8_t kMapAccessShift = 5;
constexpr uint8_t kMapNestingMask = 0x1F;
constexpr uint8_t kMappedFaceMask = 0x7;
constexpr uint8_t kMappedLevelShift = 3;

// The frame thread; in a program without the framework's globals, the one thread there is.
bool isFrameThread() {
    return !twf::Globals::getInstance() || twf::Thread::isMainThread();
}

bool isPowerOfTwoValue(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// Counts the shifts needed to reach 1: 300 gives 8, 1 gives 0. Zero gives 0 as well.
uint32_t floorLog2(uint32_t value) {
    uint32_t log = 0;
    while (value > 1) {
        value >>= 1;
        ++log;
    }
    return log;
}

// Works in 64 bits and caps the result, since a size near the 32-bit limit would otherwise wrap to
// a small one.
uint32_t roundUpToFace(uint32_t size) {
    const uint64_t rounded =
        (uint64_t(size) + ITexture::kFaceAlignment - 1) / ITexture::kFaceAlignment * ITexture::kFaceAlignment;
    return static_cast<uint32_t>(std::min<uint64_t>(rounded, std::numeric_limits<uint32_t>::max()));
}

uint32_t saturate(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

} // namespace

// The driver is stored before initialize() runs, because that method asks it for capabilities and
// the frame number.
ITexture::ITexture(const char* name, IVideoDriver* driver, const STextureDesc& desc)
    : name_(name ? name : ""), state_(new STextureState()) {
    state_->driver = driver;
    initialize(desc);
}

// Shares the master's state instead of making its own, so client data, flags and dirty bits are
// common to both, while the name and id are its own and the sizes are copies taken now. The
// reference to the master, which must not be null, keeps the shared state alive.
ITexture::ITexture(const char* name, const boost::intrusive_ptr<ITexture>& master)
    : master_(master), name_(name ? name : ""), state_(master->state_), width_(master->width_),
      height_(master->height_), depth_(master->depth_) {}

// A texture with a master leaves the shared state to it. For an owner the state goes last, because
// setData(), which frees owned client data, still works on it.
ITexture::~ITexture() {
    if (master_) return;
    if (state_->policy) state_->policy->forgetTexture(this);
    setData(nullptr, false, false);
    delete[] state_->levelTable;
    delete state_;
}

// Answers true when the object is gone. On the frame thread, or without an id, the reference is
// dropped directly; if one is left on a registered texture, that one is taken to be the texture
// manager's and the texture leaves the manager. Other threads must not do that removal, so a drop
// that would leave one reference is refused there and handed over; false is then right, as nothing
// has been released yet.
bool ITexture::drop() const {
    if (id_ == kNoID || isFrameThread()) {
        const int32_t left = dropAndCount();
        // The count is tested before id_: at zero the object is gone and its members must not be
        // read.
        if (left != 1 || id_ == kNoID) return left == 0;
        return const_cast<ITexture*>(this)->removeFromTextureManager();
    }
    const int32_t left = dropUnlessLeaving(1);
    if (left != kDropRefused) return left == 0;
    handDropToFrameThread();
    return false;
}

void ITexture::handDropToFrameThread() const {
    CTextureManager* manager = getTextureManager();
    if (!manager) {
        IReferenceCounted::drop(); // no manager to leave
        return;
    }
    // Only a device drains the frame thread's queue, and a disabled queue would run the drop right here.
    if (state_->driver->getDevice() && twf::TaskManager<CPU_GRAPHICS_TASK>::GetInstance().isEnabled()) {
        // A plain pointer is enough: the reference that was not released keeps the texture alive
        // until the task drops it on the frame thread.
        const ITexture* texture = this;
        twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(
            twf::makeTask([texture] { texture->drop(); }, true));
        return;
    }
    manager->deferDrop(this);
}

bool ITexture::removeFromTextureManager() {
    // Only a registered texture has an id, and the manager takes the ids back before it goes.
    CTextureManager* manager = id_ != kNoID ? getTextureManager() : nullptr;
    if (!manager) return false;
    // Extra references keep the linked textures alive while this one goes; releasing them applies
    // the rule to each in turn.
    boost::intrusive_ptr<ITexture> master = master_;
    boost::intrusive_ptr<ITexture> proxy = state_->proxy;
    boost::intrusive_ptr<ITexture> alpha = state_->alpha;
    // This object may be gone after the call, so only locals are used from here on.
    const bool removed = manager->removeTexture(this);
    proxy.reset();
    alpha.reset();
    master.reset();
    return removed;
}

IVideoDriver* ITexture::getDriver() const {
    return state_->driver;
}

CTextureManager* ITexture::getTextureManager() const {
    return state_->driver ? &state_->driver->getTextureManager() : nullptr;
}

// The mask is built by shifting a 32-bit 1, so a field must be narrower than 32 bits. Three bits
// give the mask 7.
uint32_t ITexture::getDescriptorField(uint32_t shift, uint32_t bits) const {
    return state_->descriptor >> shift & ((1u << bits) - 1);
}

// The mask cuts off bits that do not fit, so a wide value cannot spill into neighbouring fields: 9
// in a three-bit field is stored as 1.
void ITexture::setDescriptorField(uint32_t shift, uint32_t bits, uint32_t value) {
    const uint32_t mask = ((1u << bits) - 1) << shift;
    state_->descriptor = (state_->descriptor & ~mask) | (value << shift & mask);
}

uint32_t ITexture::getType() const {
    return getDescriptorField(texturestate::kTypeShift, texturestate::kThreeBits);
}

E_PIXEL_FORMAT ITexture::getPixelFormat() const {
    return static_cast<E_PIXEL_FORMAT>(
        getDescriptorField(texturestate::kFormatShift, texturestate::kSixBits));
}

uint32_t ITexture::getLayout() const {
    return getDescriptorField(texturestate::kLayoutShift, texturestate::kThreeBits);
}

uint32_t ITexture::getFaceCount() const {
    return getType() == ETT_CUBE_MAP ? kCubeFaceCount : 1;
}

uint32_t ITexture::getLevelCount() const {
    return state_->levelCount;
}

bool ITexture::isPowerOfTwo() const {
    // A depth of 1 is a power of two, so for textures that are not 3D the width and height decide.
    return isPowerOfTwoValue(width_) && isPowerOfTwoValue(height_) && isPowerOfTwoValue(depth_);
}

uint8_t ITexture::getFlags() const {
    return state_->flags;
}

// Clears first and sets second, so a bit given in both masks ends up set.
void ITexture::setFlags(uint8_t set, uint8_t clear) {
    state_->flags = static_cast<uint8_t>((state_->flags & ~clear) | set);
}

uint16_t ITexture::getDirtyBits() const {
    return state_->dirty;
}

void ITexture::clearDirtyBits(uint16_t bits) {
    state_->dirty = static_cast<uint16_t>(state_->dirty & ~bits);
}

void ITexture::markDirtyBits(uint16_t bits) {
    state_->dirty |= bits;
}

// Resets the whole state from a description, for both the constructor and recreate(). The order
// matters: the sizes must be in place before the power-of-two test, the level count and descriptor
// before the level table is built, and the table before the levels are marked in it. The id and
// sampling state are reset too, so recreate() has to carry them over itself.
void ITexture::initialize(const STextureDesc& desc) {
    STextureState& state = *state_;
    width_ = desc.Width;
    height_ = desc.Height;
    depth_ = desc.Type == ETT_3D ? desc.Depth : 1;
    IVideoDriver* driver = state.driver;

    // Sizes that are not powers of two keep their mipmaps only if a driver is there and supports
    // them.
    const bool mipmaps =
        desc.HasMipmaps && (isPowerOfTwo() || (driver && driver->queryCapability(EVDC_NPOT_MIPMAPS)));
    if (desc.HasMipmaps && !mipmaps)
        os::Printer::logf(
            ELL_ERROR,
            "initializing texture %s: disabling mipmaps because driver does not support NPOT mipmaps",
            name_.c_str());

    if (state.flags & ETF_OWNS_CLIENT_DATA) delete[] state.clientData;
    state.compareAndAlpha = texturestate::kNoAlphaTextureWord;
    state.clientData = nullptr;
    id_ = kNoID;
    state.dirty = ETD_ALL_AT_INITIALIZATION;
    // A plain assignment that drops all earlier flags, ownership included, which is why owned
    // client data is freed above first.
    state.flags = desc.IsRenderTarget ? ETF_RENDER_TARGET : 0;
    state.mapState = 0;
    state.mappedFaceLevel = 0;
    // The full chain down to a largest side of 1: 300 x 200 x 1 gives 1 + 8 = 9 levels, with
    // widths 300, 150, 75, 37, 18, 9, 4, 2 and 1.
    state.levelCount = static_cast<uint8_t>(mipmaps ? 1 + floorLog2(std::max({width_, height_, depth_})) : 1);
    state.anisotropy = 1.0f;
    state.lodBias = 0.0f;
    state.minLOD = 0.0f;
    state.proxy.reset();
    CDeviceStub* device = driver ? driver->getDevice() : nullptr;
    state.lastBindStamp = device ? device->getFrameNumber() : 0;

    state.descriptor = 0;
    setDescriptorField(texturestate::kTypeShift, texturestate::kThreeBits, desc.Type);
    setDescriptorField(texturestate::kLayoutShift, texturestate::kThreeBits, desc.Layout);
    setDescriptorField(texturestate::kFormatShift, texturestate::kSixBits, desc.PixelFormat);
    setDescriptorField(texturestate::kUsageShift, texturestate::kTwoBits, desc.Usage);
    setDescriptorField(texturestate::kMinFilterShift, texturestate::kThreeBits,
                       mipmaps ? ETFT_LINEAR_MIPMAP_NEAREST : ETFT_LINEAR);
    setDescriptorField(texturestate::kMagFilterShift, texturestate::kThreeBits, ETFT_LINEAR);
    for (uint32_t axis = 0; axis < texturestate::kAxisCount; ++axis)
        setDescriptorField(texturestate::kWrapShift + axis * texturestate::kThreeBits,
                           texturestate::kThreeBits, ETW_CLAMP_TO_EDGE);
    if (desc.Type != ETT_CUBE_MAP)
        for (uint32_t axis = 0; axis < texturestate::kAxisCount; ++axis)
            setWrap(axis, ETW_REPEAT);

    // The index of the last level, so that sampling may reach the whole chain.
    state.maxLOD = static_cast<float>(state.levelCount - 1);
    rebuildLevelTable();
    // Forced because there is no client data yet, and an unforced call would return without
    // marking anything.
    markAllLevelsDirty(true);
}

// Gives the same object a new description. The texels are lost, but the sampling state is saved as
// attributes before the reset and read back after it, and the id is put back so that the texture
// still counts as registered.
void ITexture::recreate(const STextureDesc& desc) {
    if (state_->policy) state_->policy->forgetTexture(this);
    setLoadMarks(0, ETLM_RESIDENT | ETLM_FAILED);
    boost::intrusive_ptr<io::IAttributes> saved = texturestate::makeAttributeSet();
    writeAttributes(saved.get());
    const uint16_t id = id_;
    setData(nullptr, false, false);
    delete[] state_->levelTable;
    // initialize() leads to rebuildLevelTable(), which deletes the table it finds; a pointer left
    // here would be freed twice.
    state_->levelTable = nullptr;
    initialize(desc);
    id_ = id;
    readSamplingState(saved.get());
}

void ITexture::getDescriptor(STextureDesc& out) const {
    out.Type = getType();
    out.PixelFormat = getPixelFormat();
    out.Layout = getLayout();
    out.Usage = getDescriptorField(texturestate::kUsageShift, texturestate::kTwoBits);
    out.Width = width_;
    out.Height = height_;
    out.Depth = depth_;
    out.HasMipmaps = state_->levelCount > 1;
    out.IsRenderTarget = (state_->flags & ETF_RENDER_TARGET) != 0;
}

// One bit per face and level, rounded up to whole words: 6 faces of 9 levels need 54 bits, and (54
// + 31) / 32 = 2 words.
uint32_t ITexture::getDirtyWordCount() const {
    return (getFaceCount() * state_->levelCount + 31) / 32;
}

// One block holds two tables: levels + 1 byte offsets within a face, then the dirty words. Entry n
// is where level n starts and the entry after the last level is the size of the face, so
// neighbouring entries differ by a level's size. For a 4 x 4 texture with 4 bytes per pixel,
// unpadded rows and 3 levels, the offsets are 0, 64, 80 and 84. The allocation is zeroed, which
// supplies the first offset and clears the dirty words.
void ITexture::rebuildLevelTable() {
    const uint32_t levels = state_->levelCount;
    const uint32_t words = getDirtyWordCount();
    uint32_t* table = new uint32_t[levels + 1 + words]();
    const bool uniformPitch = getLayout() == ETL_LINEAR_UNIFORM_PITCH;
    uint64_t offset = 0;
    for (uint32_t level = 0; level < levels; ++level) {
        offset += pixel_format::computeMipLevelVolumeSize(getPixelFormat(), width_, height_, depth_, level,
                                                          uniformPitch);
        table[level + 1] = saturate(offset);
    }
    delete[] state_->levelTable;
    state_->levelTable = table;
}

bool ITexture::isLevelDirty(uint32_t face, uint32_t level) const {
    if (face >= getFaceCount() || level >= state_->levelCount) return false;
    // With 9 levels, face 4 level 5 is bit 4 * 9 + 5 = 41, which is bit 9 of word 1.
    const uint32_t bit = face * state_->levelCount + level;
    const uint32_t* dirty = state_->levelTable + state_->levelCount + 1;
    return (dirty[bit / 32] >> (bit % 32) & 1) != 0;
}

void ITexture::clearLevelsDirty() {
    uint32_t* dirty = state_->levelTable + state_->levelCount + 1;
    std::fill(dirty, dirty + getDirtyWordCount(), 0u);
}

// Without client data there are no texels to send, so the call does nothing unless forced. When
// the data holds level 0 only, just that level of each face is marked.
void ITexture::markAllLevelsDirty(bool force) {
    STextureState& state = *state_;
    if (!force && !state.clientData) return;
    state.dirty |= ETD_TEXEL_DATA;
    uint32_t* dirty = state.levelTable + state.levelCount + 1;
    if (state.flags & ETF_CLIENT_LEVEL_0_ONLY) {
        for (uint32_t face = 0; face < getFaceCount(); ++face) {
            const uint32_t bit = face * state.levelCount;
            dirty[bit / 32] |= 1u << (bit % 32);
        }
        return;
    }
    // This also sets bits past the last level, which isLevelDirty() never looks at because it
    // checks the range first.
    std::fill(dirty, dirty + getDirtyWordCount(), ~0u);
}

void ITexture::markLevelDirty(uint32_t face, uint32_t level, bool force) {
    STextureState& state = *state_;
    if (!state.clientData && !force) return;
    if (face >= getFaceCount() || level >= state.levelCount) return;
    state.dirty |= ETD_TEXEL_DATA;
    const uint32_t bit = face * state.levelCount + level;
    state.levelTable[state.levelCount + 1 + bit / 32] |= 1u << (bit % 32);
}

// Replaces the client data, freeing the old block if it was owned. A block handed over with
// takeOwnership must come from new uint8_t[], as it is released with delete[]. Passing the current
// pointer again updates the flags but marks no level dirty by itself. levelZeroOnly counts only
// with two or more levels, since otherwise level 0 is the whole data.
void ITexture::setData(void* data, bool takeOwnership, bool levelZeroOnly) {
    STextureState& state = *state_;
    auto* bytes = static_cast<uint8_t*>(data);
    bool changed = false;
    if (bytes != state.clientData) {
        if (state.flags & ETF_OWNS_CLIENT_DATA) delete[] state.clientData;
        state.clientData = bytes;
        changed = true;
    }
    const bool levelZero = levelZeroOnly && state.levelCount >= 2;
    if (bytes) {
        setFlags(takeOwnership ? ETF_OWNS_CLIENT_DATA : 0, takeOwnership ? 0 : ETF_OWNS_CLIENT_DATA);
        if (levelZero) {
            // On a change from full data to level 0 only, marks left on other levels are cleared,
            // as no data stands behind them any more.
            if (!(state.flags & ETF_CLIENT_LEVEL_0_ONLY))
                std::fill(state.levelTable + state.levelCount + 1,
                          state.levelTable + state.levelCount + 1 + getDirtyWordCount(), 0u);
            setFlags(ETF_CLIENT_LEVEL_0_ONLY, 0);
        } else {
            setFlags(0, ETF_CLIENT_LEVEL_0_ONLY);
        }
        // Comes after the level-0 flag is settled, because that flag decides which levels get
        // marked.
        if (changed) markAllLevelsDirty(false);
    } else {
        // Harmless without data, since delete[] on null does nothing.
        setFlags(ETF_OWNS_CLIENT_DATA, 0);
        // With its texels gone, a bound texture has nothing left to send; clearing the bit lets
        // bind() return early.
        if (state.flags & ETF_BOUND) clearDirtyBits(ETD_TEXEL_DATA);
        setFlags(levelZero ? ETF_CLIENT_LEVEL_0_ONLY : 0, levelZero ? 0 : ETF_CLIENT_LEVEL_0_ONLY);
    }
    applyLevelZeroOnlyRule();
}

// Level-0-only data needs the driver to build the other levels; without that the texture keeps one.
void ITexture::applyLevelZeroOnlyRule() {
    STextureState& state = *state_;
    // Matters only while texels wait to be sent and they cover level 0 alone.
    if (!(state.dirty & ETD_TEXEL_DATA) || !(state.flags & ETF_CLIENT_LEVEL_0_ONLY)) return;
    const IVideoDriver* driver = state.driver;
    const bool generates = driver && driver->queryCapability(EVDC_MIPMAP_GENERATION);
    const bool compressed = pixel_format::isCompressed(getPixelFormat());
    const bool generatesCompressed = driver && driver->queryCapability(EVDC_COMPRESSED_MIPMAP_GENERATION);
    // A compressed format needs both capabilities, any other format only the general one.
    if (generates && (generatesCompressed || !compressed)) return;
    os::Printer::logf(ELL_ERROR,
                      "texture %s: disablin mipmaps for texture with level 0 only data because %smipmap "
                      "generation is not supported",
                      name_.c_str(), generates && compressed ? "compressed pixel format " : "");
    state.levelCount = 1;
    setFlags(0, ETF_CLIENT_LEVEL_0_ONLY);
    if (getMinFilter() != ETFT_NEAREST) {
        setDescriptorField(texturestate::kMinFilterShift, texturestate::kThreeBits, ETFT_NEAREST);
        state.dirty |= ETD_MIN_FILTER;
    }
}

// Follows proxies recursively, so a chain of proxies must not lead back to its start.
uint32_t ITexture::getClientDataMemory() const {
    const uint32_t own = state_->clientData ? getDataSize() : 0;
    const ITexture* proxy = state_->proxy.get();
    return saturate(uint64_t(own) + (proxy ? proxy->getClientDataMemory() : 0));
}

// Computed from sizes and format, whether or not the texture is bound. Unlike
// getClientDataMemory() it adds only the direct proxy, and counts it with this texture's format,
// pitch rule and number of faces. Padding between faces is left out.
uint32_t ITexture::getTextureMemory() const {
    E_PIXEL_FORMAT format = getPixelFormat();
    if (const CTextureManager* manager = getTextureManager()) manager->getRecordedPixelFormat(id_, format);
    const bool uniformPitch = getLayout() == ETL_LINEAR_UNIFORM_PITCH;
    uint64_t bytes =
        pixel_format::computeMipChainSize(format, width_, height_, depth_, state_->levelCount, uniformPitch);
    if (const ITexture* proxy = state_->proxy.get())
        bytes += pixel_format::computeMipChainSize(format, proxy->width_, proxy->height_, proxy->depth_,
                                                   proxy->getLevelCount(), uniformPitch);
    return saturate(bytes * getFaceCount());
}

// The offset table's entry after the last level held is the size of a face; with level 0 only,
// that is entry 1.
uint32_t ITexture::getFaceSize() const {
    const uint32_t levels = state_->flags & ETF_CLIENT_LEVEL_0_ONLY ? 1 : state_->levelCount;
    return state_->levelTable[levels];
}

uint32_t ITexture::getDataSize() const {
    const uint32_t face = getFaceSize();
    return saturate(face + uint64_t(getFaceCount() - 1) * roundUpToFace(face));
}

uint32_t ITexture::getLevelSize(uint32_t level) const {
    if (level >= state_->levelCount) return 0;
    return state_->levelTable[level + 1] - state_->levelTable[level];
}

uint32_t ITexture::getPitch() const {
    return pixel_format::computePitch(getPixelFormat(), width_);
}

// In the uniform-pitch layout all levels share level 0's pitch. Otherwise the width halves per
// level and stops at 1: 300 at level 3 is 37. Shifting a 32-bit value by 32 or more is undefined,
// hence the test on the level.
uint32_t ITexture::getLevelPitch(uint32_t level) const {
    if (getLayout() == ETL_LINEAR_UNIFORM_PITCH) return getPitch();
    return pixel_format::computePitch(getPixelFormat(), level < 32 ? std::max(width_ >> level, 1u) : 1u);
}

uint32_t ITexture::getSlicePitch() const {
    return saturate(uint64_t(getPitch()) * height_);
}

uint32_t ITexture::getLevelSlicePitch(uint32_t level) const {
    return saturate(uint64_t(getLevelPitch(level)) * (level < 32 ? std::max(height_ >> level, 1u) : 1u));
}

void ITexture::getTexCoordScaleOffset(float scale[3], float offset[3]) const {
    for (int axis = 0; axis < 3; ++axis) {
        scale[axis] = 1.0f;
        offset[axis] = 0.0f;
    }
}

void* ITexture::getData() const {
    return state_->clientData;
}

// Points into face 0; getFaceLevelData() reaches the other faces.
void* ITexture::getLevelData(uint32_t level) const {
    if (!state_->clientData || level >= state_->levelCount) return nullptr;
    return state_->clientData + state_->levelTable[level];
}

uint32_t ITexture::getLevelDataOffset(uint32_t face, uint32_t level) const {
    // Faces holding level 0 only follow each other without padding, while full faces each start on
    // a kFaceAlignment boundary.
    if (state_->flags & ETF_CLIENT_LEVEL_0_ONLY) return saturate(uint64_t(face) * state_->levelTable[1]);
    return saturate(state_->levelTable[level] + uint64_t(face) * roundUpToFace(getFaceSize()));
}

void* ITexture::getFaceLevelData(uint32_t face, uint32_t level) const {
    if (!state_->clientData || face >= getFaceCount() || level >= state_->levelCount) return nullptr;
    return state_->clientData + getLevelDataOffset(face, level);
}

// Without client data: the texture manager may load it; otherwise a write gets a zeroed block and a
// read gets nothing, so no caller ever reads undefined bytes.
void ITexture::reloadOrMakeClientData(uint32_t access) {
    CTextureManager* manager = getTextureManager();
    if (manager && (manager->getOptions() & ETMO_RELOAD_ON_MAP)) {
        const uint32_t options = manager->getOptions();
        // Raised for this one reload so that the loaded texels stay in client memory, where map()
        // looks for them; the caller's options are put back afterwards.
        manager->setOptions(options | ETMO_KEEP_CLIENT_DATA);
        manager->reloadTextureData(this);
        manager->setOptions(options);
    }
    if (access != ETA_READ) ensureClientData();
}

bool ITexture::ensureClientData() {
    if (state_->clientData) return true;
    // Zeroed, and null instead of an exception when memory runs out. The level-0 flag is passed on
    // unchanged because getDataSize() has just used it to size the block.
    uint8_t* block = new (std::nothrow) uint8_t[getDataSize()]();
    if (block) setData(block, true, (state_->flags & ETF_CLIENT_LEVEL_0_ONLY) != 0);
    return block != nullptr;
}

// Gives access to one face and level and counts nested calls; each successful call needs its own
// unmap(). While mapped, only the same face and level can be mapped again, up to 31 deep, and
// other requests get null. A bound texture without client data is mapped by the driver; otherwise
// client memory is used, reloaded or created first if it is missing.
void* ITexture::map(uint32_t access, uint32_t face, uint32_t level) {
    STextureState& state = *state_;
    if (face >= getFaceCount() || level >= state.levelCount) return nullptr;
    const uint32_t nesting = state.mapState & kMapNestingMask;
    if (nesting != 0) {
        const uint32_t mappedFace = state.mappedFaceLevel & kMappedFaceMask;
        const uint32_t mappedLevel = state.mappedFaceLevel >> kMappedLevelShift;
        if (face != mappedFace || level != mappedLevel || nesting >= kMaxMapNesting) return nullptr;
        // A nested call keeps the access of the first one; its own is not looked at.
        ++state.mapState;
        return state.flags & ETF_DRIVER_MAPPING ? getMappedDataImpl() : getFaceLevelData(face, level);
    }
    void* result = nullptr;
    if (!state.clientData && (state.flags & ETF_BOUND)) {
        result = mapImpl(access, face, level);
        if (!result) return nullptr;
        // Set only after the driver succeeded, so that unmap() calls unmapImpl() for driver
        // mappings alone.
        setFlags(ETF_DRIVER_MAPPING, 0);
    } else {
        if (!state.clientData) reloadOrMakeClientData(access);
        if (!state.clientData) return nullptr;
        // Marked whatever the access, and before the caller writes, since writes through the
        // pointer are not seen here.
        markLevelDirty(face, level, false);
        result = getFaceLevelData(face, level);
    }
    state.mapState = static_cast<uint8_t>(access << kMapAccessShift | 1);
    state.mappedFaceLevel = static_cast<uint8_t>(level << kMappedLevelShift | face);
    if (face == 0 && level == 0) setFlags(ETF_FIRST_LEVEL_MAPPED, 0);
    return result;
}

// Inner calls only count down; the last one ends the mapping. A call without a matching map() does
// nothing.
void ITexture::unmap() {
    STextureState& state = *state_;
    const uint32_t nesting = state.mapState & kMapNestingMask;
    if (nesting == 0) return;
    if (nesting >= 2) {
        --state.mapState;
        return;
    }
    // Runs before the mapping state is cleared, so the face and level are still recorded during
    // the call.
    if (state.flags & ETF_DRIVER_MAPPING) unmapImpl();
    state.mapState = 0;
    state.mappedFaceLevel = 0;
    setFlags(0, ETF_FIRST_LEVEL_MAPPED | ETF_DRIVER_MAPPING);
}

void ITexture::markReloadPending() {
    state_->dirty |= ETD_RELOAD_PENDING;
}

// Runs a pending reload, then binds if the texture is unbound or has texels waiting. The bound
// callback, the use stamp and priming follow only when bindImpl() succeeds.
bool ITexture::bind(uint32_t flags, uint32_t waitTimeoutMs) {
    STextureState& state = *state_;
    CTextureManager* manager = getTextureManager();
    if (state.dirty & ETD_RELOAD_PENDING) {
        // Cleared before the reload, so a bind() made during it would not start another.
        clearDirtyBits(ETD_RELOAD_PENDING);
        if (manager) manager->reloadTextureData(this);
    }
    // An already bound, unchanged texture returns here, without callback, stamp or priming.
    if ((state.flags & ETF_BOUND) && !(state.dirty & ETD_TEXEL_DATA)) return true;
    if (!bindImpl(flags, waitTimeoutMs)) return false;
    if (manager && manager->getBoundCallback()) manager->getBoundCallback()(this);
    if (flags & ETBF_STAMP_USE) {
        setLastUseStamp(manager ? manager->getUseStamp() : 0);
        setFlags(ETF_IN_USE, 0);
    }
    primeAfterBind(flags);
    return true;
}

void ITexture::primeAfterBind(uint32_t flags) {
    IVideoDriver* driver = getDriver();
    if (!driver || (flags & ETBF_NO_PRIMING) || !driver->queryCapability(EVDC_TEXTURE_PRIMING)) return;
    // Priming draws, which must not happen inside a draw or while a render target is being bound.
    const uint32_t busy = EDSF_DRAWING | EDSF_PUSHING_TARGET;
    // Off the main thread the state is not tested, because primeTexture() does not draw there but
    // pushes a task.
    if (twf::Thread::isMainThread() && (driver->getStateFlags() & busy) != 0) return;
    driver->primeTexture(this, flags);
}

// The callback and the in-use flag follow only if the texture was bound and unbindImpl()
// succeeded.
void ITexture::unbind(uint32_t flags, uint32_t waitTimeoutMs) {
    if (!(state_->flags & ETF_BOUND) || !unbindImpl(flags, waitTimeoutMs)) return;
    CTextureManager* manager = getTextureManager();
    if (manager && manager->getUnboundCallback()) manager->getUnboundCallback()(this);
    if (flags & ETBF_STAMP_USE) setFlags(0, ETF_IN_USE);
}

ITexture* ITexture::getProxy() const {
    return state_->proxy.get();
}

void ITexture::setProxy(const boost::intrusive_ptr<ITexture>& proxy) {
    state_->proxy = proxy;
}

void ITexture::setSourceFile(const char* path, int32_t offset, int32_t size) {
    // A null path is stored as empty, since a std::string must not be assigned from null.
    state_->sourcePath = path ? path : "";
    state_->sourceOffset = offset;
    state_->sourceSize = size;
}

const std::string& ITexture::getSourcePath() const {
    return state_->sourcePath;
}

uint32_t ITexture::getLastBindStamp() const {
    return state_->lastBindStamp;
}

void ITexture::setLastBindStamp(uint32_t stamp) {
    state_->lastBindStamp = stamp;
}

// Records the frame and tells the policy, if there is one, that the texture is in use.
void ITexture::notifyTextureUsed(uint32_t frameStamp) {
    state_->lastBindStamp = frameStamp;
    if (state_->policy) state_->policy->touchTexture(this);
}

uint32_t ITexture::getLastUseStamp() const {
    return state_->lastUseStamp.load(std::memory_order_relaxed);
}

// The stamp is atomic, so threads may read and store it at the same time; relaxed order means it
// tells nothing about other memory.
void ITexture::setLastUseStamp(uint32_t stamp) {
    state_->lastUseStamp.store(stamp, std::memory_order_relaxed);
}

// Counts the full chain even when the client data holds level 0 only, which is where it differs
// from getDataSize().
uint32_t ITexture::getFullDataSize() const {
    const uint32_t face = state_->levelTable[state_->levelCount];
    return saturate(face + uint64_t(getFaceCount() - 1) * roundUpToFace(face));
}

} // namespace video
} // namespace lumora
