#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Dimension2d.h"
#include "lumora/video/PixelFormat.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace lumora {
namespace io {
class IAttributes;
} // namespace io

namespace video {

class IVideoDriver;
class CTextureManager;
class CTexturePolicy;

// Display names: getTextureTypeNames(), getTextureLayoutNames(), getTextureFilterNames() and
// getTextureWrapNames(); compare modes use the first eight getComparisonFunctionNames().
enum E_TEXTURE_TYPE : uint32_t {
    ETT_1D = 0,
    ETT_2D,
    ETT_3D,
    ETT_CUBE_MAP,
    ETT_RECTANGLE,
    ETT_SHADOW_2D,
    ETT_SHADOW_CUBE,
    ETT_PROJECTION,
    ETT_COUNT,
};

// The faces of a cube map, in the order their data is stored.
enum E_TEXTURE_CUBE_MAP_FACE : uint8_t {
    ETCMF_POSITIVE_X = 0,
    ETCMF_NEGATIVE_X,
    ETCMF_POSITIVE_Y,
    ETCMF_NEGATIVE_Y,
    ETCMF_POSITIVE_Z,
    ETCMF_NEGATIVE_Z,
};

enum E_TEXTURE_LAYOUT : uint32_t {
    ETL_LINEAR = 0,
    ETL_LINEAR_UNIFORM_PITCH,
    ETL_TILED_32,
    ETL_SWIZZLED,
    ETL_PSP2_RAW,
};

// Filters above ETFT_LINEAR sample mipmaps.
enum E_TEXTURE_FILTER : uint32_t {
    ETFT_NEAREST = 0,
    ETFT_LINEAR,
    ETFT_NEAREST_MIPMAP_NEAREST,
    ETFT_LINEAR_MIPMAP_NEAREST,
    ETFT_NEAREST_MIPMAP_LINEAR,
    ETFT_LINEAR_MIPMAP_LINEAR,
};

// Wrap modes of texture coordinates outside 0-1.
enum E_TEXTURE_WRAP : uint32_t {
    ETW_REPEAT = 0,
    ETW_CLAMP,
    ETW_CLAMP_TO_EDGE,
    ETW_CLAMP_TO_BORDER,
    ETW_MIRROR,
};

// Sampling values and texel data a driver has still to apply; it clears what it applied.
enum E_TEXTURE_DIRTY : uint16_t {
    ETD_TEXEL_DATA = 0x0002, // the per-face, per-level bits say which levels
    ETD_MIN_FILTER = 0x0004,
    ETD_MAG_FILTER = 0x0008,
    ETD_WRAP_S = 0x0010, // T and R follow: 0x0010 << axis
    ETD_ANISOTROPY = 0x0080,
    ETD_LOD_BIAS = 0x0100,
    ETD_MIN_LOD = 0x0200,
    ETD_MAX_LOD = 0x0400,
    ETD_COMPARE_R_TO_TEXTURE = 0x0800,
    ETD_INITIAL = 0x1000,
    ETD_RELOAD_PENDING = 0x2000,
    ETD_ALL_AT_INITIALIZATION = 0x1FFE,
};

enum E_TEXTURE_FLAG : uint8_t {
    ETF_OWNS_CLIENT_DATA = 0x01,
    ETF_CLIENT_LEVEL_0_ONLY = 0x02,
    ETF_RENDER_TARGET = 0x04,
    ETF_BOUND = 0x08,
    ETF_BIND_FAILED = 0x10,
    ETF_DRIVER_MAPPING = 0x20,
    ETF_FIRST_LEVEL_MAPPED = 0x40,
    ETF_IN_USE = 0x80,
};

// Flags of bind and unbind, and of upload and releaseData, which pass them on. Upload flag 1 lets go of
// the client data once the driver has it; flag 2 says that data is borrowed.
enum E_TEXTURE_BIND_FLAG : uint32_t {
    ETBF_RELEASE_CLIENT_DATA = 1,
    ETBF_BORROWED_DATA = 2,
    ETBF_STAMP_USE = 4,
    ETBF_NO_PRIMING = 8, // the driver does not prime the texture after the bind
};

// Where a texture loaded from a file stands: its full data is in (resident), a task loads it
// (task-pending), only its header was read (deferred), or reading its file again failed (failed): no
// bind reads it again, nor logs it again, until the texture is loaded anew.
enum E_TEXTURE_LOAD_MARK : uint8_t {
    ETLM_RESIDENT = 0x1,
    ETLM_TASK_PENDING = 0x2,
    ETLM_DEFERRED = 0x4,
    ETLM_FAILED = 0x8,
};

// Access of map: read, write, read-write.
enum E_TEXTURE_ACCESS : uint32_t { ETA_READ = 0, ETA_WRITE = 1, ETA_READ_WRITE = 2 };

struct STextureDesc {
    uint32_t Type = ETT_2D;
    E_PIXEL_FORMAT PixelFormat = EPF_R8G8B8A8;
    uint32_t Layout = ETL_LINEAR;
    uint32_t Usage = 0; // the two low bits: "Static", "Dynamic", "Stream", "System"
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Depth = 1;
    bool HasMipmaps = false;
    bool IsRenderTarget = false;
    bool Track = false; // the texture manager drops its data on memory warnings
};

// The driver-independent part of a texture: name, id, size and descriptor, the client copy of its texel
// data (every face and mipmap level in one block, faces 128-byte aligned), which levels changed since
// the last upload, the sampling state with a dirty bit per value, counted mapping and the links to a
// master (whose state this alias shares), a low-resolution proxy and an alpha texture. Each driver
// derives its texture and implements the …Impl operations. The texture manager holds one reference;
// a drop that leaves only that one takes the texture out of the manager (the release rule).
class ITexture : public virtual IReferenceCounted {
public:
    static constexpr uint16_t kNoID = 0xFFFF;
    static constexpr uint32_t kFaceAlignment = 128;
    static constexpr uint32_t kCubeFaceCount = 6;
    static constexpr uint32_t kNoAlphaChannel = 3;

    ~ITexture() override;

    // The release rule: hides IReferenceCounted::drop for every texture reference. A texture leaves its
    // manager on the frame thread only: off it, the drop that would leave the manager's reference alone
    // hands the reference to the frame thread instead.
    bool drop() const;

    const std::string& getName() const { return name_; }
    uint16_t getID() const { return id_; }
    // Written by the texture manager.
    void setID(uint16_t id) { id_ = id; }
    IVideoDriver* getDriver() const;
    // The texture whose state this alias shares; null for an ordinary texture.
    ITexture* getMaster() const { return master_.get(); }
    // The texture that stands for this one in batch identity: the master of an alias, else itself.
    const ITexture* getIdentity() const { return master_ ? master_.get() : this; }

    uint32_t getWidth() const { return width_; }
    uint32_t getHeight() const { return height_; }
    uint32_t getDepth() const { return depth_; }
    core::dimension2d<uint32_t> getSize() const { return {width_, height_}; }
    uint32_t getType() const;
    E_PIXEL_FORMAT getPixelFormat() const;
    uint32_t getLayout() const;
    uint32_t getFaceCount() const;
    uint32_t getLevelCount() const;
    bool isPowerOfTwo() const;

    void initialize(const STextureDesc& desc);
    // A new descriptor in place: keeps the id and the sampling state.
    void recreate(const STextureDesc& desc);
    void getDescriptor(STextureDesc& out) const;

    virtual void setData(void* data, bool takeOwnership, bool levelZeroOnly);
    // Gives a texture without client data a zeroed block of its own (keeping whether it holds level 0
    // only); false when the block cannot be allocated.
    bool ensureClientData();
    virtual uint32_t getClientDataMemory() const;
    virtual uint32_t getTextureMemory() const;
    virtual uint32_t getDataSize() const;
    virtual uint32_t getFaceSize() const;
    virtual uint32_t getLevelSize(uint32_t level) const;
    virtual uint32_t getPitch() const;
    virtual uint32_t getLevelPitch(uint32_t level) const;
    virtual uint32_t getSlicePitch() const;
    virtual uint32_t getLevelSlicePitch(uint32_t level) const;
    // One face and level; null for a face or level the texture lacks, for another face or level while
    // one is mapped, and for reading a texture that has no data.
    virtual void* map(uint32_t access, uint32_t face, uint32_t level);
    void unmap();
    virtual void getTexCoordScaleOffset(float scale[3], float offset[3]) const;
    virtual void* getData() const;
    virtual void* getLevelData(uint32_t level) const;
    virtual void* getFaceLevelData(uint32_t face, uint32_t level) const;

    void markLevelDirty(uint32_t face, uint32_t level, bool force);
    void markAllLevelsDirty(bool force);
    bool isLevelDirty(uint32_t face, uint32_t level) const;
    // Every face and level is uploaded: none is dirty any more.
    void clearLevelsDirty();
    uint16_t getDirtyBits() const;
    void clearDirtyBits(uint16_t bits);
    void markDirtyBits(uint16_t bits);
    // The next bind has the texture manager read the source again first.
    void markReloadPending();
    uint8_t getFlags() const;

    // Hands the dirty state to the driver, which then primes the texture when it wants that; false when
    // the driver failed.
    bool bind(uint32_t flags, uint32_t waitTimeoutMs);
    void unbind(uint32_t flags, uint32_t waitTimeoutMs);

    // Whether the texture holds data: a client copy or a GPU texture.
    bool hasData() const;
    // Whether texel data waits for the driver.
    bool needsUpload() const;
    // Binds the data (a deferred texture reads it first); flag 1 then lets go of the client copy, flag 4
    // also marks the texture resident. False when the driver failed.
    bool upload(uint32_t flags);
    // Gives up the GPU texture of a texture with data; flag 4 also clears the resident mark.
    void releaseData(uint32_t flags);
    bool hasLoadMark(uint8_t mark) const;
    void setLoadMarks(uint8_t set, uint8_t clear);
    // Sets the mark; false when it was set already.
    bool trySetLoadMark(uint8_t mark);
    CTexturePolicy* getPolicy() const;
    void setPolicy(const boost::intrusive_ptr<CTexturePolicy>& policy);
    // Replaces borrowed client data by a copy the texture owns; false when memory runs out.
    bool takeOwnCopyOfData();
    // Bytes of every level of every face, whether or not the client copy holds them.
    uint32_t getFullDataSize() const;

    uint32_t getMinFilter() const;
    uint32_t getMagFilter() const;
    uint32_t getWrap(uint32_t axis) const;
    uint32_t getCompareMode() const;
    bool getCompareRToTexture() const;
    float getAnisotropy() const;
    float getLODBias() const;
    float getMinLOD() const;
    float getMaxLOD() const;
    void setMinFilter(uint32_t filter);
    void setMagFilter(uint32_t filter);
    // Axis 0 S, 1 T, 2 R. A mode the driver cannot use here is logged and refused.
    void setWrap(uint32_t axis, uint32_t mode);
    void setMaxLOD(float value);

    ITexture* getProxy() const;
    void setProxy(const boost::intrusive_ptr<ITexture>& proxy);
    ITexture* getAlphaTexture() const;
    uint32_t getAlphaChannel() const;
    // False, changing nothing, for a channel above 3 or a texture of another type.
    bool setAlphaTexture(const boost::intrusive_ptr<ITexture>& texture, uint32_t channel);

    void copySamplingState(const ITexture& other);
    void writeAttributes(io::IAttributes* out) const;
    void readSamplingState(io::IAttributes* in);

    void setSourceFile(const char* path, int32_t offset, int32_t size);
    const std::string& getSourcePath() const;
    int32_t getSourceOffset() const;
    int32_t getSourceSize() const;
    // Whether the data can be read again from a source file.
    bool isReloadable() const;
    uint32_t getLastBindStamp() const;
    void setLastBindStamp(uint32_t stamp);
    // The driver's texture binding calls this each time it sets the texture on a unit: the bind stamp
    // takes the frame's stamp and the policy the texture was loaded under learns that it is in use.
    void notifyTextureUsed(uint32_t frameStamp);
    uint32_t getLastUseStamp() const;
    void setLastUseStamp(uint32_t stamp);

    // Called when only the texture manager holds the texture: it leaves the manager, and its master,
    // proxy and alpha textures follow by the same rule. True when it left the manager.
    bool removeFromTextureManager();

protected:
    ITexture(const char* name, IVideoDriver* driver, const STextureDesc& desc);
    // An alias: shares the master's state and keeps the master alive.
    ITexture(const char* name, const boost::intrusive_ptr<ITexture>& master);

    // Create or update the GPU texture from the dirty state; false on failure.
    virtual bool bindImpl(uint32_t flags, uint32_t waitTimeoutMs) = 0;
    // Release the GPU texture; false when nothing was done.
    virtual bool unbindImpl(uint32_t flags, uint32_t waitTimeoutMs) = 0;
    virtual void* mapImpl(uint32_t access, uint32_t face, uint32_t level) = 0;
    virtual void unmapImpl() = 0;
    // The pointer of the current GPU mapping, for a nested map.
    virtual void* getMappedDataImpl() = 0;
    virtual void generateMipmapsImpl() = 0;

    void setFlags(uint8_t set, uint8_t clear);

private:
    struct STextureState;

    void primeAfterBind(uint32_t flags);
    uint32_t getDescriptorField(uint32_t shift, uint32_t bits) const;
    void setDescriptorField(uint32_t shift, uint32_t bits, uint32_t value);
    CTextureManager* getTextureManager() const;
    uint32_t getLevelDataOffset(uint32_t face, uint32_t level) const;
    uint32_t getDirtyWordCount() const;
    void rebuildLevelTable();
    void applyLevelZeroOnlyRule();
    bool acceptsWrap(uint32_t mode) const;
    void reloadOrMakeClientData(uint32_t access);
    // The last reference but the manager's, held by a thread other than the frame thread, goes to the
    // frame thread: through the graphics task queue where a device runs it, else through the manager.
    void handDropToFrameThread() const;

    boost::intrusive_ptr<ITexture> master_;
    std::string name_;
    STextureState* state_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t depth_ = 1;
    uint16_t id_ = kNoID;
};

inline void intrusive_ptr_add_ref(const ITexture* texture) {
    texture->grab();
}

inline void intrusive_ptr_release(const ITexture* texture) {
    texture->drop();
}

} // namespace video
} // namespace lumora
