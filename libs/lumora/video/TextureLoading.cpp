// CTextureManager, loading half: choosing a loader, reading a file's header and data into a texture,
// the reduced copy (proxy) the policy asks for, and textures made from images.
#include "lumora/archive/ZipReader.h"
#include "lumora/core/Printer.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/io/LimitReadFile.h"
#include "lumora/video/EnumerationNames.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/PixelConversion.h"
#include "lumora/video/TextureDataLayout.h"
#include "lumora/video/TextureLoadingDetail.h"
#include "lumora/video/TextureManager.h"
#include "twf/task/TaskManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

// The empty upload that makes a texture's storage: the data it has not got yet is not let go, and the
// texture is not primed.
constexpr uint32_t kEarlyStorageUploadFlags = ETBF_BORROWED_DATA | ETBF_NO_PRIMING;

// 64 & 63 is 0, while 96 & 95 is 64. Zero would pass the bit test and is refused on its own.
bool isPowerOfTwoSide(uint32_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// floor(log2) of the larger side.
uint32_t levelsBelowBase(uint32_t width, uint32_t height) {
    // A base of 256 x 64 has 9 levels down to 1 x 1, so 8 lie below it.
    return detail::texturedata::fullChainLength(width, height) - 1;
}

// Holds only as long as the PVRTC formats stay next to each other in the enumeration.
bool isPvrtc(E_PIXEL_FORMAT format) {
    return format >= EPF_COMPRESSED_RGB_PVRTC_2BPP && format <= EPF_COMPRESSED_RGBA_PVRTCII_4BPP;
}

// Without such threads loadTextureData passes over the placeholder and background branch.
bool hasCpuTaskThreads() {
    return twf::TaskManager<twf::CPU_TASK>::GetInstance().handlerCount() > 0;
}

// Bit 0 lets go of the client data unless the options keep it; bit 1 says the data is borrowed.
uint32_t uploadFlags(bool keepClientData, bool borrowed) {
    uint32_t flags = keepClientData ? 0u : uint32_t(ETBF_RELEASE_CLIENT_DATA);
    if (borrowed) flags |= ETBF_BORROWED_DATA;
    return flags;
}

const char* layoutName(uint32_t layout) {
    return getEnumerationName(getTextureLayoutNames(), layout);
}

} // namespace

// Fields a loader does not set keep these values, so every read of a header starts from a fresh
// description.
STextureDesc texture_loading::makeHeaderDesc() {
    STextureDesc desc;
    desc.Type = ETT_2D;
    desc.PixelFormat = EPF_A8R8G8B8;
    desc.Layout = ETL_LINEAR;
    desc.Width = desc.Height = desc.Depth = 1;
    return desc;
}

STextureDesc texture_loading::describeFileFor(const STextureDesc& header, const ITexture& texture) {
    STextureDesc desc = header;
    desc.Width = texture.getWidth();
    desc.Height = texture.getHeight();
    return desc;
}

IImageLoader* CTextureManager::getImageLoader(io::IReadFile* file) const {
    if (!file) return nullptr;
    // A format check may move the read position, so it is put back after each loader, and the
    // caller finds the file where it was.
    const int32_t position = file->getPos();
    for (const auto& loader : loaders_) {
        const bool recognised = loader->isALoadableFileFormat(file);
        file->seek(position);
        if (recognised) return loader.get();
    }
    // Names count only when no loader knows the content, so a file with a misleading extension
    // still gets the loader of its real format. In both passes the first match in list order wins.
    for (const auto& loader : loaders_)
        if (loader->isALoadableFileExtension(file->getFileName())) return loader.get();
    return nullptr;
}

boost::intrusive_ptr<CImage> CTextureManager::createImageFromFile(io::IReadFile* file) {
    IImageLoader* loader = getImageLoader(file);
    // A null file is covered as well, since getImageLoader gives no loader for it.
    return loader && loader->loadsImages() ? loader->loadImage(file) : nullptr;
}

io::ReadFilePtr CTextureManager::openTextureFile(ITexture* texture) const {
    io::IFileSystem* fileSystem = getFileSystem();
    if (!texture || !fileSystem) return nullptr;
    io::ReadFilePtr file = fileSystem->createAndOpenFile(texture->getSourcePath().c_str());
    // An offset of zero or less means the texture's source is the whole file.
    if (!file || texture->getSourceOffset() <= 0) return file;
    // A packed part is opened through its archive: a deflated entry's bytes lie nowhere in the file.
    if ((options_ & ETMO_PACKED_FILES) && io::CZipReader::isZipFile(file.get()))
        return texture_loading::openArchiveEntry(file, texture->getSourceOffset());
    // The limited reader is given a size but no offset, so its start is the position sought here.
    if (!file->seek(texture->getSourceOffset())) return nullptr;
    return io::createLimitReadFile(file, texture->getSourceSize(), texture->getName().c_str());
}

// The target made anew from the description, else a new texture under the key; null when the driver
// refuses the description.
CTextureManager::TexturePtr CTextureManager::createOrRecreate(const char* key, const STextureDesc& desc,
                                                              ITexture* target) {
    if (!target) return driver_->createTexture(key, desc);
    // Checked before recreate, so a refused description leaves the target as it was.
    if (!driver_->validateTextureDesc(key, desc)) return nullptr;
    target->recreate(desc);
    return target;
}

bool CTextureManager::wantsFileMipmaps(bool hasMipmaps) const {
    return hasMipmaps && (options_ & ETMO_FILE_MIPMAPS);
}

CTextureManager::TexturePtr CTextureManager::loadTextureFile(io::IReadFile* dataFile, const char* sourceName,
                                                             int32_t offset, const char* key,
                                                             ITexture* target, SLoadedFile& loaded) {
    IImageLoader* loader = getImageLoader(dataFile);
    if (!loader) {
        os::Printer::logf(ELL_ERROR, "loading %s: no available loader", sourceName);
        return nullptr;
    }
    const bool mipmapAll = driver_->isOptionOn(EDO_MIPMAPS);
    // Loaders that can fill a texture directly take this branch even if they also make images. It
    // creates the texture from the header alone, which is what allows the data to be deferred.
    if (loader->loadsTexturesDirectly() || !loader->loadsImages()) {
        STextureDesc header = texture_loading::makeHeaderDesc();
        if (!loader->readTextureHeader(dataFile, header)) {
            os::Printer::logf(ELL_ERROR, "loading %s: corrupt header", sourceName);
            return nullptr;
        }
        // The texture has a mip chain when the driver wants one or the file's levels are used, but
        // its client data covers the chain only in the second case.
        const bool fileMipmaps = wantsFileMipmaps(header.HasMipmaps);
        header.HasMipmaps = mipmapAll || fileMipmaps;
        TexturePtr texture = createOrRecreate(key, header, target);
        if (!texture) return nullptr;
        texture->setData(nullptr, true, !fileMipmaps);
        if (options_ & ETMO_DEFERRED_LOAD) {
            // The first upload reads the data from the recorded source.
            texture->setSourceFile(sourceName, offset, dataFile->getSize());
            // This mark makes ITexture::upload call loadDeferredTexture before it binds.
            texture->setLoadMarks(ETLM_DEFERRED, 0);
        } else if (!loadTextureData(texture.get(), dataFile, sourceName, offset)) {
            return nullptr;
        }
        loaded = {header.PixelFormat, header.Layout};
        return texture;
    }
    // Here the pixels are read before the texture exists, so the deferred option has no effect.
    const boost::intrusive_ptr<CImage> image = loader->loadImage(dataFile);
    if (!image) return nullptr;
    TexturePtr texture = createTextureFromImage(key, *image, ETL_LINEAR, target);
    if (!texture) return nullptr;
    texture->setSourceFile(sourceName, offset, dataFile->getSize());
    texture->setLastUseStamp(getUseStamp());
    texture->setLoadMarks(ETLM_RESIDENT, 0);
    // An image states no layout of its own, so PVRTC is reported as swizzled, as
    // createTextureFromImage creates it.
    loaded = {image->getPixelFormat(),
              isPvrtc(image->getPixelFormat()) ? uint32_t(ETL_SWIZZLED) : ETL_LINEAR};
    return texture;
}

bool CTextureManager::loadTextureData(ITexture* texture, io::IReadFile* file, const char* sourceName,
                                      int32_t offset) {
    if (!texture || !file) return false;
    // The file may already have been read for its header by loadTextureFile. Loader and header are
    // found again from the start, so this method also serves loadDeferredTexture, which has only
    // the file.
    file->seek(0);
    texture->setSourceFile(sourceName, offset, file->getSize());
    IImageLoader* loader = getImageLoader(file);
    if (!loader) {
        os::Printer::logf(ELL_ERROR, "loading %s: no available loader", sourceName);
        return false;
    }
    STextureDesc header = texture_loading::makeHeaderDesc();
    if (!loader->readTextureHeader(file, header)) {
        os::Printer::logf(ELL_ERROR, "loading %s: corrupt header", sourceName);
        return false;
    }
    if (options_ & (ETMO_USAGE_3 | ETMO_USAGE_1)) header.Usage = getDescUsage();
    // Data of this layout goes straight into the texture, with no policy, reduced copy or early
    // storage, and no upload from here.
    if (header.Layout == ETL_PSP2_RAW) {
        file->seek(0);
        if (!loader->loadTexture(file, texture, header)) {
            os::Printer::logf(ELL_ERROR, "loading %s: failed to load data", sourceName);
            return false;
        }
        texture->setProxy(nullptr);
        texture->setLastUseStamp(getUseStamp());
        texture->setLoadMarks(ETLM_RESIDENT, 0);
        return true;
    }
    const boost::intrusive_ptr<CTexturePolicy> policy =
        selector_ ? selector_->choosePolicy(texture) : nullptr;
    // Set even when null, so that a policy from an earlier load forgets the texture.
    texture->setPolicy(policy);
    texture->setData(nullptr, true, !wantsFileMipmaps(header.HasMipmaps));
    // Cleared before the upload on the next line, which would otherwise see the deferred mark and
    // start this load again. With the failed mark gone, later reads of the file are tried once
    // more.
    texture->setLoadMarks(0, ETLM_DEFERRED | ETLM_FAILED);
    if (takesEarlyStorage(*texture)) texture->upload(kEarlyStorageUploadFlags);

    bool reduced = false;
    // With a placeholder at hand the load ends here, before any pixels are read. The placeholder
    // becomes the proxy, and prepareForBinding draws it and starts the loading task when a texture
    // not yet resident is bound.
    if (policy && policy->allowsBackgroundLoading(texture) && hasCpuTaskThreads()) {
        if (const TexturePtr ready = policy->getPlaceholder(texture)) {
            texture->setProxy(ready);
            return true;
        }
        // The reduced copy is read from the file's smaller levels, so a file without mipmaps
        // cannot give one. On this path the sides must be powers of two as well.
        reduced = header.HasMipmaps && driver_->isOptionOn(EDO_MIPMAPS) && isPowerOfTwoSide(header.Width) &&
                  isPowerOfTwoSide(header.Height);
    }
    // A policy that wants nothing but the reduced copy gets it without task threads and for other
    // sides too, as long as the file has mipmaps.
    if (!reduced) reduced = policy && policy->loadReducedOnly(texture) && header.HasMipmaps;
    if (reduced) {
        const std::string proxyName = resolveTextureName(texture->getSourcePath().c_str());
        if (!loadProxy(texture, file, *loader, header, proxyName.c_str())) {
            os::Printer::logf(ELL_ERROR, "loading %s: failed to load data", sourceName);
            return false;
        }
        // Only a policy that streams gets its full data requested now. Otherwise the task waits
        // until prepareForBinding sees the texture bound.
        if (!policy->loadReducedOnly(texture) && policy->streamFullData(texture)) startLoadingTask(texture);
        return true;
    }
    // A proxy left from an earlier load must go, since prepareForBinding draws the proxy of a
    // texture that is not resident.
    texture->setProxy(nullptr);
    file->seek(0);
    if (!loader->loadTexture(file, texture, header)) {
        os::Printer::logf(ELL_ERROR, "loading %s: failed to load data", sourceName);
        return false;
    }
    texture->setLastUseStamp(getUseStamp());
    texture->setLoadMarks(ETLM_RESIDENT, 0);
    uploadLoaded(*texture);
    return true;
}

// The reduced copy keeps the policy's number of levels, but never gets smaller than one block of its
// format on either side.
bool CTextureManager::loadProxy(ITexture* texture, io::IReadFile* file, IImageLoader& loader,
                                const STextureDesc& header, const char* proxyName) {
    const CTexturePolicy* policy = texture->getPolicy();
    const int32_t keep = policy ? const_cast<CTexturePolicy*>(policy)->getReducedLevelCount(texture) : 1;
    // A 1024 x 512 base has 11 levels. To keep 7 the shift is 4, giving a proxy of 64 x 32, whose
    // own chain has 7 levels. A count to keep above the chain's length gives shift 0, the full
    // size.
    int32_t shift = int32_t(levelsBelowBase(header.Width, header.Height)) + 1 - std::max(keep, 1);
    shift = std::max(shift, 0);
    const SPixelFormatDesc& format = pixel_format::getDesc(header.PixelFormat);
    // With 4 x 4 blocks, a 64 x 8 base and 2 levels to keep, the shift starts at 5 (2 x 1) and
    // falls to 1, where 32 x 4 is the first size to hold a whole block.
    while (shift > 0 && (std::max(header.Width >> shift, 1u) < format.blockWidth ||
                         std::max(header.Height >> shift, 1u) < format.blockHeight))
        --shift;
    STextureDesc desc = header;
    desc.Width = std::max(header.Width >> shift, 1u);
    desc.Height = std::max(header.Height >> shift, 1u);
    const TexturePtr proxy = driver_->createTexture(proxyName, desc);
    if (!proxy) return false;
    // The proxy is attached before its data is read and stays attached if the read fails. For that
    // reason prepareForBinding tests hasData before it draws one.
    texture->setProxy(proxy);
    file->seek(0);
    // The loader gets the description with the reduced sides, not the header, so that what it
    // reads matches the proxy.
    if (!loader.loadTexture(file, proxy.get(), desc)) return false;
    uploadLoaded(*proxy);
    return true;
}

bool CTextureManager::takesEarlyStorage(const ITexture& texture) const {
    // Storage made ahead of the data is of use only when an upload follows the load and the client
    // copy is not kept.
    if (!driver_->hasEarlyTextureStorage() || (options_ & ETMO_KEEP_CLIENT_DATA) ||
        !(options_ & ETMO_UPLOAD_AFTER_LOAD))
        return false;
    if (!pixel_format::isCompressed(texture.getPixelFormat())) return true;
    // Compressed formats need the driver's separate support and the uniform pitch layout as well.
    return driver_->hasEarlyCompressedStorage() && texture.getLayout() == ETL_LINEAR_UNIFORM_PITCH;
}

void CTextureManager::uploadLoaded(ITexture& texture) {
    const bool keepClientData = (options_ & ETMO_KEEP_CLIENT_DATA) != 0;
    // A loader may leave data in the texture or none. With data, an upload follows only if texels
    // are still dirty and the client copy need not be kept. Without data, the upload-after-load
    // option alone decides.
    const bool upload = texture.hasData() ? texture.needsUpload() && !keepClientData
                                          : (options_ & ETMO_UPLOAD_AFTER_LOAD) != 0;
    // Data the texture does not own is flagged as borrowed for the upload.
    if (upload) texture.upload(uploadFlags(keepClientData, !(texture.getFlags() & ETF_OWNS_CLIENT_DATA)));
}

CTextureManager::TexturePtr CTextureManager::createTextureFromImage(const char* key, const CImage& image,
                                                                    uint32_t layoutOverride,
                                                                    ITexture* target) {
    const bool fileMipmaps = wantsFileMipmaps(image.hasMipMaps());
    STextureDesc desc;
    desc.Type = ETT_2D;
    desc.PixelFormat = image.getPixelFormat();
    desc.Layout = ETL_LINEAR;
    desc.Usage = getDescUsage();
    desc.Width = image.getSize().Width;
    desc.Height = image.getSize().Height;
    desc.HasMipmaps = driver_->isOptionOn(EDO_MIPMAPS) || fileMipmaps;
    // PVRTC blocks are stored in twiddled order, so the layout is fixed by the format and any
    // other override is only logged.
    if (isPvrtc(image.getPixelFormat())) {
        if (layoutOverride != ETL_SWIZZLED)
            os::Printer::logf(ELL_WARNING,
                              "adding texture %s: ignore layout override %s (not supported when creating "
                              "textures from images in some PVRTC format)",
                              key, layoutName(layoutOverride));
        desc.Layout = ETL_SWIZZLED;
    } else if (layoutOverride == ETL_LINEAR_UNIFORM_PITCH) {
        if (!image.hasMipMaps())
            desc.Layout = ETL_LINEAR_UNIFORM_PITCH;
        else
            os::Printer::logf(ELL_WARNING,
                              "adding texture %s: ignoring layout override %s (not supported when creating "
                              "textures from images with mipmaps)",
                              key, layoutName(layoutOverride));
    } else if (layoutOverride != ETL_LINEAR) {
        os::Printer::logf(ELL_WARNING,
                          "adding texture %s: ignoring layout override %s (not supported when creating "
                          "textures from images)",
                          key, layoutName(layoutOverride));
    }
    TexturePtr texture = createOrRecreate(key, desc, target);
    if (!texture) return nullptr;
    // The image's levels are used only if they reach down to 1 x 1: a 16 x 16 image needs 4 below
    // its base, and with 3 of them just the base is taken.
    const bool fullChain =
        fileMipmaps && image.getMipLevelCount() == levelsBelowBase(desc.Width, desc.Height);
    // The image's memory is lent if possible, else copied. An image without data skips both steps
    // and still gives a texture, with nothing in it.
    const bool borrowed =
        image.getData() && texture_loading::placeImageData(*texture, image, fullChain, options_);
    if (image.getData() && !borrowed &&
        !texture_loading::copyImageLevels(*texture, image, fullChain, options_))
        return nullptr;
    // Passing on whether the data is borrowed tells the upload that the memory is not the
    // texture's own. If the upload lets go of it, the check below finds another pointer and makes
    // no copy.
    if (options_ & ETMO_UPLOAD_AFTER_LOAD)
        texture->upload(uploadFlags((options_ & ETMO_KEEP_CLIENT_DATA) != 0, borrowed));
    // Data still borrowed would outlive the image.
    if (borrowed && texture->getData() == image.getData() && !texture->takeOwnCopyOfData()) return nullptr;
    texture->setLastUseStamp(getUseStamp());
    texture->setLoadMarks(ETLM_RESIDENT, 0);
    return texture;
}

} // namespace video
} // namespace lumora
