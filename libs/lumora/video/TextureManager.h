#pragma once

#include "lumora/core/IDedCollection.h"
#include "lumora/io/IReadFile.h"
#include "lumora/video/IImageLoader.h"
#include "lumora/video/IImageWriter.h"
#include "lumora/video/ITexture.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumora {
namespace video {

class IVideoDriver;

// Bits of the texture manager's options word.
enum E_TEXTURE_MANAGER_OPTION : uint32_t {
    ETMO_KEEP_CLIENT_DATA = 0x1,  // textures keep their client data after an upload
    ETMO_UPLOAD_AFTER_LOAD = 0x2, // a texture is uploaded as soon as it was loaded
    ETMO_FILE_MIPMAPS = 0x40,     // mipmap levels present in a file or image are kept
    ETMO_RELOAD_ON_MAP = 0x200,   // mapping a texture without client data reloads it from its file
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
    static constexpr uint32_t kInitialOptions = ETMO_UPLOAD_AFTER_LOAD | ETMO_FILE_MIPMAPS;

    explicit CTextureManager(IVideoDriver* driver);
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // Enters a created texture under its own name, recording its source; answers its id (also written
    // into the texture), ITexture::kNoID, logged, when all 65,535 ids are taken.
    uint16_t registerTexture(const boost::intrusive_ptr<ITexture>& texture, E_PIXEL_FORMAT pixelFormat,
                             uint32_t layout, const char* sourceFile);
    // A new empty texture of the description made by the driver, and whether it was added. A taken
    // name gives the texture that has it (reuseExisting) or a new texture under a unique name. Names
    // longer than 1015 characters are refused.
    std::pair<boost::intrusive_ptr<ITexture>, bool> addTexture(const char* name, const STextureDesc& desc,
                                                               bool reuseExisting);
    // The texture held under the name (the file name when no name is given), or null.
    boost::intrusive_ptr<ITexture> getTexture(const char* fileName, const char* name = nullptr);
    // The source file recorded for the id; empty when the id is unknown or has none.
    std::string getTextureSourceFile(uint16_t id) const;
    // The pixel format recorded for the id; false, leaving the format, when there is no record.
    bool getRecordedPixelFormat(uint16_t id, E_PIXEL_FORMAT& format) const;
    uint32_t getTextureCount() const;

    // Takes out a texture that only the manager holds; false for a null or unregistered texture and
    // for one that is still held elsewhere.
    bool removeTexture(ITexture* texture);

    // Reads the texture's source file again into new client data (level 0 of a 2D texture, converted
    // to its pixel format); false, logged, when the file, a loader or the data is missing.
    bool reloadTextureData(ITexture* texture);
    // Before a bind: a texture whose data is not in yet gives way to its proxy, which takes over its
    // sampling state.
    void prepareForBinding(boost::intrusive_ptr<ITexture>& handle);
    // The 1 x 1 fallback texture of the kind and texture type, made on first use; null for an unknown
    // kind or type, or when the driver makes no textures.
    boost::intrusive_ptr<ITexture> getDefaultTexture(uint32_t kind, uint32_t type);

    // The image of the file through the first loader that recognises its content (the file is put back
    // where it was after each test), else the first that recognises its name; null when none does or
    // loading fails.
    boost::intrusive_ptr<CImage> createImageFromFile(io::IReadFile* file);
    // The first writer that takes the file name, or null.
    IImageWriter* getImageWriter(const char* fileName) const;
    // Lets go of every texture.
    void clear();

    uint32_t getOptions() const { return options_; }
    void setOptions(uint32_t options) { options_ = options; }
    TextureCallback getBoundCallback() const { return boundCallback_; }
    TextureCallback getUnboundCallback() const { return unboundCallback_; }
    void setCallbacks(TextureCallback bound, TextureCallback unbound) {
        boundCallback_ = bound;
        unboundCallback_ = unbound;
    }
    // Copied into a texture's last-use stamp by binds that ask for it.
    uint32_t getUseStamp() const { return useStamp_; }
    void setUseStamp(uint32_t stamp) { useStamp_ = stamp; }

private:
    IImageLoader* findImageLoader(io::IReadFile& file) const;
    bool copyImageInto(ITexture& texture, const CImage& image) const;

    using Collection = core::detail::SIDedCollection<boost::intrusive_ptr<ITexture>,
                                                     detail::texturemanager::STextureProperties>;
    Collection textures_;
    IVideoDriver* driver_;
    std::vector<boost::intrusive_ptr<IImageLoader>> loaders_;
    std::vector<boost::intrusive_ptr<IImageWriter>> writers_;
    boost::intrusive_ptr<ITexture> defaultTextures_[EDT_COUNT][ETT_COUNT];
    uint32_t options_ = kInitialOptions;
    TextureCallback boundCallback_ = nullptr;
    TextureCallback unboundCallback_ = nullptr;
    uint32_t useStamp_ = 0;
};

} // namespace video
} // namespace lumora
