#include "lumora/video/TextureManager.h"

#include "lumora/core/Printer.h"
#include "lumora/core/UniqueName.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/video/EnumerationNames.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/ImageLoaderJPG.h"
#include "lumora/video/ImageLoaderPNG.h"
#include "lumora/video/ImageLoaderPVR.h"
#include "lumora/video/ImageLoaderTGA.h"
#include "lumora/video/ImageWriterDDS.h"
#include "lumora/video/ImageWriterPNG.h"
#include "lumora/video/PixelConversion.h"

#include <cctype>
#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr size_t kMaxNameLength = 1015;
constexpr size_t kDefaultNameSize = 64;

struct SDefaultTexture {
    const char* baseName;
    uint8_t rgba[4];
};

const SDefaultTexture kDefaultTextures[EDT_COUNT] = {
    {"lumora::texture-not-found", {255, 0, 128, 255}},
    {"lumora::texture-bind-failed", {55, 215, 55, 255}},
};

// "%s-%s" of the kind and the type's display name, lower-cased, blanks as "-".
std::string makeDefaultTextureName(uint32_t kind, uint32_t type) {
    char name[kDefaultNameSize];
    std::snprintf(name, sizeof(name), "%s-%s", kDefaultTextures[kind].baseName,
                  getEnumerationName(getTextureTypeNames(), type));
    for (char* c = name; *c; ++c)
        *c = *c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return name;
}

// Whether a texture's data is in: a client copy or a GPU texture.
bool hasData(const ITexture& texture) {
    return texture.getData() || (texture.getFlags() & ETF_BOUND);
}

} // namespace

CTextureManager::CTextureManager(IVideoDriver* driver) : driver_(driver) {
    loaders_ = {new CImageLoaderPVR(), new CImageLoaderJPG(), new CImageLoaderTGA(), new CImageLoaderPNG()};
    writers_ = {new CImageWriterJPG(), new CImageWriterPNG(), new CImageWriterDDS(), new CImageWriterPVR()};
}

CTextureManager::~CTextureManager() {
    clear();
}

uint16_t CTextureManager::registerTexture(const boost::intrusive_ptr<ITexture>& texture,
                                          E_PIXEL_FORMAT pixelFormat, uint32_t layout,
                                          const char* sourceFile) {
    if (!texture) return ITexture::kNoID;
    detail::texturemanager::STextureProperties properties;
    properties.sourceFile = sourceFile ? sourceFile : "";
    properties.pixelFormat = pixelFormat;
    properties.layout = layout;
    const uint16_t id = textures_.insert(texture->getName().c_str(), texture, properties);
    if (id == ITexture::kNoID) {
        os::Printer::logf(ELL_ERROR, "adding texture %s: no texture id left", texture->getName().c_str());
        return id;
    }
    texture->setID(id);
    return id;
}

std::pair<boost::intrusive_ptr<ITexture>, bool>
CTextureManager::addTexture(const char* name, const STextureDesc& desc, bool reuseExisting) {
    if (!name || !driver_) return {nullptr, false};
    if (std::strlen(name) > kMaxNameLength) {
        os::Printer::logf(ELL_ERROR, "adding texture %.*s...: name too long", int(kDefaultNameSize), name);
        return {nullptr, false};
    }
    std::string nameToUse = name;
    const uint16_t existing = textures_.find(name);
    if (existing != ITexture::kNoID) {
        if (reuseExisting) {
            os::Printer::logf(ELL_INFORMATION, "adding texture %s: name exists already", name);
            return {textures_.get(existing), false};
        }
        nameToUse = core::detail::createUniqueName(
            name,
            [this](const std::string& candidate) {
                return textures_.find(candidate.c_str()) != ITexture::kNoID;
            },
            kMaxNameLength);
        if (nameToUse.empty()) {
            os::Printer::logf(ELL_ERROR, "adding texture %s: Could not generate a unique name", name);
            return {textures_.get(existing), false};
        }
    }
    boost::intrusive_ptr<ITexture> texture = driver_->createTexture(nameToUse.c_str(), desc);
    if (!texture || registerTexture(texture, desc.PixelFormat, desc.Layout, nullptr) == ITexture::kNoID)
        return {nullptr, false};
    return {texture, true};
}

boost::intrusive_ptr<ITexture> CTextureManager::getTexture(const char* fileName, const char* name) {
    const char* key = name ? name : fileName;
    return key ? textures_.get(textures_.find(key)) : nullptr;
}

std::string CTextureManager::getTextureSourceFile(uint16_t id) const {
    std::string fileName;
    textures_.visit(id, [&fileName](const boost::intrusive_ptr<ITexture>&,
                                    const detail::texturemanager::STextureProperties& properties) {
        fileName = properties.sourceFile;
    });
    return fileName;
}

bool CTextureManager::getRecordedPixelFormat(uint16_t id, E_PIXEL_FORMAT& format) const {
    E_PIXEL_FORMAT recorded = EPF_COUNT;
    textures_.visit(id, [&recorded](const boost::intrusive_ptr<ITexture>&,
                                    const detail::texturemanager::STextureProperties& properties) {
        recorded = properties.pixelFormat;
    });
    if (recorded == EPF_COUNT) return false;
    format = recorded;
    return true;
}

uint32_t CTextureManager::getTextureCount() const {
    return textures_.getCount();
}

bool CTextureManager::removeTexture(ITexture* texture) {
    if (!texture) return false;
    const uint16_t id = texture->getID();
    bool registered = false;
    textures_.visit(id, [&registered, texture](const boost::intrusive_ptr<ITexture>& held,
                                               const detail::texturemanager::STextureProperties&) {
        registered = held.get() == texture;
    });
    if (!registered) return false;
    return textures_.remove(id, false,
                            [](boost::intrusive_ptr<ITexture>& removed) { removed->setID(ITexture::kNoID); });
}

bool CTextureManager::reloadTextureData(ITexture* texture) {
    if (!texture || !driver_ || !driver_->getDevice() || !driver_->getDevice()->getFileSystem()) return false;
    const char* source = texture->getSourcePath().c_str();
    io::ReadFilePtr file = driver_->getDevice()->getFileSystem()->createAndOpenFile(source);
    if (!file) return false;
    IImageLoader* loader = findImageLoader(*file);
    if (!loader) {
        os::Printer::logf(ELL_ERROR, "loading %s: no available loader", source);
        return false;
    }
    const boost::intrusive_ptr<CImage> image =
        loader->loadsImages() ? loader->loadImage(file.get()) : nullptr;
    if (!image || !copyImageInto(*texture, *image)) {
        os::Printer::logf(ELL_ERROR, "loading %s: failed to load data", source);
        return false;
    }
    return true;
}

// The image becomes level 0 of a 2D texture of its size; the other levels are left to the driver.
bool CTextureManager::copyImageInto(ITexture& texture, const CImage& image) const {
    if (!image.getData() || texture.getFaceCount() != 1 || image.getSize().Width != texture.getWidth() ||
        image.getSize().Height != texture.getHeight() || texture.getDepth() != 1)
        return false;
    uint8_t* block = new (std::nothrow) uint8_t[texture.getDataSize()]();
    if (!block) return false;
    if (!pixel_format::convert(image.getPixelFormat(), image.getData(), image.getPitch(),
                               texture.getPixelFormat(), block, texture.getLevelPitch(0), texture.getWidth(),
                               texture.getHeight(), false)) {
        delete[] block;
        return false;
    }
    texture.setData(block, true, texture.getLevelCount() > 1);
    return true;
}

void CTextureManager::prepareForBinding(boost::intrusive_ptr<ITexture>& handle) {
    if (!handle || hasData(*handle)) return;
    const boost::intrusive_ptr<ITexture> proxy = handle->getProxy();
    if (!proxy || !hasData(*proxy)) return;
    proxy->copySamplingState(*handle);
    handle = proxy;
}

boost::intrusive_ptr<ITexture> CTextureManager::getDefaultTexture(uint32_t kind, uint32_t type) {
    if (kind >= EDT_COUNT || type >= ETT_COUNT) return nullptr;
    boost::intrusive_ptr<ITexture>& slot = defaultTextures_[kind][type];
    if (slot) return slot;
    const int savedLevel = os::Printer::getLogLevel();
    os::Printer::setLogLevel(ELL_NONE);
    STextureDesc desc;
    desc.Type = type;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = 1;
    desc.Height = 1;
    const auto added = addTexture(makeDefaultTextureName(kind, type).c_str(), desc, true);
    if (added.first && added.second) {
        for (uint32_t face = 0; face < added.first->getFaceCount(); ++face) {
            if (void* texel = added.first->map(ETA_WRITE, face, 0))
                std::memcpy(texel, kDefaultTextures[kind].rgba, sizeof(kDefaultTextures[kind].rgba));
            added.first->unmap();
        }
        added.first->setMinFilter(ETFT_NEAREST);
        added.first->setMagFilter(ETFT_NEAREST);
    }
    os::Printer::setLogLevel(savedLevel);
    slot = added.first;
    return slot;
}

void CTextureManager::clear() {
    for (auto& row : defaultTextures_)
        for (auto& texture : row)
            texture.reset();
    for (uint16_t id : textures_.getIdsInNameOrder())
        textures_.remove(id, true,
                         [](boost::intrusive_ptr<ITexture>& removed) { removed->setID(ITexture::kNoID); });
}

IImageLoader* CTextureManager::findImageLoader(io::IReadFile& file) const {
    const int32_t position = file.getPos();
    for (const auto& loader : loaders_) {
        const bool recognised = loader->isALoadableFileFormat(&file);
        file.seek(position);
        if (recognised) return loader.get();
    }
    for (const auto& loader : loaders_)
        if (loader->isALoadableFileExtension(file.getFileName())) return loader.get();
    return nullptr;
}

IImageWriter* CTextureManager::getImageWriter(const char* fileName) const {
    for (const auto& writer : writers_)
        if (writer->isAWriteableFileExtension(fileName)) return writer.get();
    return nullptr;
}

boost::intrusive_ptr<CImage> CTextureManager::createImageFromFile(io::IReadFile* file) {
    IImageLoader* loader = file ? findImageLoader(*file) : nullptr;
    return loader && loader->loadsImages() ? loader->loadImage(file) : nullptr;
}

} // namespace video
} // namespace lumora
