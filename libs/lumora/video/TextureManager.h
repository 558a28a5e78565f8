#pragma once

#include "lumora/core/IDedCollection.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/io/IReadFile.h"
#include "lumora/video/IImageLoader.h"
#include "lumora/video/IImageWriter.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/TexturePolicy.h"
#include "twf/thread/Mutex.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumora {
namespace video {

class IVideoDriver;

// Bits of the texture manager's options word.
enum E_TEXTURE_MANAGER_OPTION : uint32_t {
    ETMO_KEEP_CLIENT_DATA = 0x1,        // textures keep their client data after an upload
    ETMO_UPLOAD_AFTER_LOAD = 0x2,       // a texture is uploaded as soon as it was loaded
    ETMO_KEY_BY_ABSOLUTE_PATH = 0x4,    // a texture's key is the file system's absolute path of its name
    ETMO_KEY_BY_OPENED_FILE_NAME = 0x8, // its key is the name of the file opened for it (wins over 0x4)
    ETMO_USAGE_1 = 0x10,                // texture descriptions get usage 1
    ETMO_USAGE_3 = 0x20,                // texture descriptions get usage 3 (wins over 0x10)
    ETMO_FILE_MIPMAPS = 0x40,           // mipmap levels present in a file or image are kept
    ETMO_PACKED_FILES = 0x80,           // texture files may be zip archives of the SPLIT or MULTI form
    ETMO_DEFERRED_LOAD = 0x100,         // a file's data is read on the texture's first upload
    ETMO_RELOAD_ON_MAP = 0x200,         // mapping a texture without client data reloads it from its file
};

// What a loading task needs: the file and loader when known, the texture (loaded as its file describes
// it), and what to do with the data once it is in.
struct STextureLoadRequest {
    io::ReadFilePtr file;
    boost::intrusive_ptr<IImageLoader> loader;
    boost::intrusive_ptr<ITexture> texture;
    bool releaseClientData = false;
    bool upload = false;
};

// The fallback textures: pink where a texture was not found, green where its binding failed.
enum E_DEFAULT_TEXTURE : uint32_t { EDT_NOT_FOUND = 0, EDT_BIND_FAILED = 1, EDT_COUNT = 2 };

namespace detail {
namespace texturemanager {

// What the manager records of each texture's source.
struct STextureProperties {
    std::string sourceFile;
    E_PIXEL_FORMAT pixelFormat = EPF_COUNT; // none
    uint32_t layout = 255;                  // none
};

} // namespace texturemanager
} // namespace detail

// The driver's registry of textures: each held once under its name and a 16-bit id, with what it
// was loaded from. A texture leaves it as soon as the manager's reference is the only one left (the
// release rule of ITexture). Images are read from files through its image loaders.
class CTextureManager {
public:
    using TextureCallback = void (*)(ITexture*);
    using TexturePtr = boost::intrusive_ptr<ITexture>;
    static constexpr uint32_t kInitialOptions = ETMO_UPLOAD_AFTER_LOAD | ETMO_FILE_MIPMAPS;

    explicit CTextureManager(IVideoDriver* driver);
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // The texture under the key (by default the name's key, see resolveTextureName), else the file
    // loaded under it; null, logged, when the file is missing or does not load.
    TexturePtr getTexture(const char* path, const char* key = nullptr);
    TexturePtr getTexture(io::IReadFile* file, const char* key = nullptr);
    // The key of a texture file name under the options: the opened file's name, the absolute path or
    // the name itself.
    std::string resolveTextureName(const char* name) const;

    // Enters a created texture under its own name (or the target's id), recording its source; answers
    // its id (also written into the texture), ITexture::kNoID, logged, when all 65,535 ids are taken.
    uint16_t registerTexture(const TexturePtr& texture, E_PIXEL_FORMAT pixelFormat, uint32_t layout,
                             const char* sourceFile, ITexture* target = nullptr);
    // A new empty texture of the description made by the driver, and whether it was added. A taken
    // name gives the texture that has it (reuseExisting) or a new texture under a unique name. Names
    // longer than 1015 characters are refused.
    std::pair<TexturePtr, bool> addTexture(const char* name, const STextureDesc& desc, bool reuseExisting);
    // The same for a 2D texture of the size and format.
    std::pair<TexturePtr, bool> addTexture(const char* name, const core::dimension2d<uint32_t>& size,
                                           E_PIXEL_FORMAT format, bool reuseExisting);
    // A texture made from the image's pixels.
    std::pair<TexturePtr, bool> addTexture(const char* name, const boost::intrusive_ptr<CImage>& image,
                                           bool reuseExisting, uint32_t layoutOverride);
    boost::intrusive_ptr<CImage> createImage(E_PIXEL_FORMAT format, const core::dimension2d<uint32_t>& size);

    // The source file recorded for the id; empty when the id is unknown or has none.
    std::string getTextureSourceFile(uint16_t id) const;
    // The pixel format and layout recorded for the id; false when there is no record.
    bool getTextureProperties(uint16_t id, E_PIXEL_FORMAT& format, uint32_t& layout) const;
    bool getRecordedPixelFormat(uint16_t id, E_PIXEL_FORMAT& format) const;
    uint32_t getTextureCount() const;

    // Takes out a texture that only the manager holds; false for a null or unregistered texture and
    // for one that is still held elsewhere.
    bool removeTexture(ITexture* texture);
    // Empties the handle; true when the texture left the manager with it.
    bool dropTexture(TexturePtr& handle);
    // Takes out every texture that only the manager holds; answers how many left.
    uint32_t removeUnusedTextures();
    // Keeps a reference handed over by a thread other than the frame thread where no graphics queue
    // runs; the frame thread drops it at its next removeUnusedTextures or clear.
    void deferDrop(const ITexture* texture);
    // Tracked textures give up their data on unloadTrackedTextures.
    void trackTexture(ITexture* texture);
    void unloadTrackedTextures();
    // Every texture gives up its GPU copy; each is bound again when next used.
    void unloadAllTextures();
    // The graphics context goes: every texture gives up its GPU copy, also one whose data cannot be
    // read again (a render target's, whose next bind gives it fresh storage).
    void releaseContextTextures();
    // Takes a texture's full data out of memory for its policy: the next bind loads it again.
    void evictTexture(ITexture* texture);
    // Deletes the old selector and keeps the new one.
    void setTexturePolicySelector(ITexturePolicySelector* selector);
    ITexturePolicySelector* getTexturePolicySelector() const { return selector_; }

    // Reads the texture's source file again into its client data; false, logged, when the file, a
    // loader or the data is missing. The failure is marked on the texture (ETLM_FAILED): no later
    // reload reads the file, nor logs, until the texture is loaded anew.
    bool reloadTextureData(ITexture* texture);
    // Reads the data of a texture whose header alone was read.
    bool loadDeferredTexture(ITexture* texture);
    // Before a bind: a texture whose first load made a reduced copy and whose full data is not in has a
    // task load it and gives way to that copy (read again when it was released), which takes over its
    // sampling state. A texture loaded in full is left to its bind, which reads its file again.
    void prepareForBinding(TexturePtr& handle);
    // Loads the request's full data into its texture and uploads it; run by a CPU task thread.
    void runLoadingTask(const STextureLoadRequest& request);
    // The 1 x 1 fallback texture of the kind and texture type, made on first use; null for an unknown
    // kind or type, or when the driver makes no textures.
    TexturePtr getDefaultTexture(uint32_t kind, uint32_t type);

    // The loader for the file: the first that recognises its content (the file is put back where it
    // was after each test), else the first that recognises its name; null when none does.
    IImageLoader* getImageLoader(io::IReadFile* file) const;
    // The image of the file through its loader; null when none fits or loading fails.
    boost::intrusive_ptr<CImage> createImageFromFile(io::IReadFile* file);
    // The first writer that takes the file name, or null.
    IImageWriter* getImageWriter(const char* fileName) const;
    // Lets go of every texture, once the loading tasks queued so far have run.
    void clear();

    uint32_t getOptions() const { return options_; }
    void setOptions(uint32_t options) { options_ = options; }
    TextureCallback getBoundCallback() const { return boundCallback_; }
    TextureCallback getUnboundCallback() const { return unboundCallback_; }
    void setCallbacks(TextureCallback bound, TextureCallback unbound) {
        boundCallback_ = bound;
        unboundCallback_ = unbound;
    }
    // The current frame stamp, copied into last-use stamps: the device's frame number, or the stamp
    // set here for a driver without a device.
    uint32_t getUseStamp() const;
    void setUseStamp(uint32_t stamp) { useStamp_ = stamp; }

private:
    // What a loaded file records of its data.
    struct SLoadedFile {
        E_PIXEL_FORMAT pixelFormat = EPF_COUNT;
        uint32_t layout = ETL_LINEAR;
    };
    struct SFileParts;

    // Loading, in TextureLoading.cpp.
    TexturePtr loadTexture(io::IReadFile* file, const char* key, ITexture* colorTarget,
                           ITexture* alphaTarget);
    bool findFileParts(io::IReadFile* file, SFileParts& parts);
    TexturePtr loadTextureFile(io::IReadFile* dataFile, const char* sourceName, int32_t offset,
                               const char* key, ITexture* target, SLoadedFile& loaded);
    bool loadTextureData(ITexture* texture, io::IReadFile* file, const char* sourceName, int32_t offset);
    bool loadProxy(ITexture* texture, io::IReadFile* file, IImageLoader& loader, const STextureDesc& header,
                   const char* proxyName);
    // Reads the reduced copy of a texture whose copy was released; false, logged and marked, when it
    // does not read.
    bool reloadProxy(ITexture& texture);
    // Logs the failed read of the texture's file and marks it failed; false.
    bool failRead(ITexture& texture, const char* format, const char* name);
    // Whether the texture gets its storage before its data is read (the driver's early storage).
    bool takesEarlyStorage(const ITexture& texture) const;
    void uploadLoaded(ITexture& texture);
    TexturePtr createTextureFromImage(const char* key, const CImage& image, uint32_t layoutOverride,
                                      ITexture* target);
    io::ReadFilePtr openTextureFile(ITexture* texture) const;
    void startLoadingTask(ITexture* texture);
    uint32_t getDescUsage() const;
    bool wantsFileMipmaps(bool hasMipmaps) const;
    TexturePtr createOrRecreate(const char* key, const STextureDesc& desc, ITexture* target);
    // Runs queued CPU tasks, and waits for those running elsewhere, until no loading task of this
    // manager is left: they hold the manager.
    void finishLoadingTasks();
    void dropDeferredTextures();
    io::IFileSystem* getFileSystem() const;

    std::pair<TexturePtr, bool> checkTextureName(const char* name, bool reuseExisting,
                                                 std::string& nameToUse);
    bool copyImageInto(ITexture& texture, const CImage& image) const;

    using Collection = core::detail::SIDedCollection<TexturePtr, detail::texturemanager::STextureProperties>;
    Collection textures_;
    IVideoDriver* driver_;
    std::vector<boost::intrusive_ptr<IImageLoader>> loaders_;
    std::vector<boost::intrusive_ptr<IImageWriter>> writers_;
    TexturePtr defaultTextures_[EDT_COUNT][ETT_COUNT];
    // Guards the tracked and the deferred textures, which any thread may reach.
    mutable twf::Mutex listLock_;
    std::vector<ITexture*> trackedTextures_;
    std::vector<const ITexture*> deferredDrops_;
    std::atomic<int32_t> queuedLoadingTasks_{0};
    uint32_t options_ = kInitialOptions;
    TextureCallback boundCallback_ = nullptr;
    TextureCallback unboundCallback_ = nullptr;
    ITexturePolicySelector* selector_ = nullptr;
    uint32_t useStamp_ = 0;
};

} // namespace video
} // namespace lumora
