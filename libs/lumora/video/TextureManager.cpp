#include "lumora/video/TextureManager.h"

#include "lumora/video/ImageLoaderPNG.h"

namespace lumora {
namespace video {

CTextureManager::CTextureManager() {
    loaders_.push_back(new CImageLoaderPNG());
}

uint16_t CTextureManager::addTexture(const boost::intrusive_ptr<ITexture>& texture, const char* fileName) {
    if (!texture) return ITexture::kNoIndex;
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    if (ids_.count(texture->getName())) return ITexture::kNoIndex;
    size_t id = 0;
    while (id < entries_.size() && entries_[id].texture)
        ++id;
    if (id >= ITexture::kNoIndex) return ITexture::kNoIndex;
    if (id == entries_.size()) entries_.emplace_back();
    entries_[id] = SEntry{texture, fileName ? fileName : ""};
    ids_[texture->getName()] = static_cast<uint16_t>(id);
    texture->setTextureManagerIndex(static_cast<uint16_t>(id));
    return static_cast<uint16_t>(id);
}

boost::intrusive_ptr<ITexture> CTextureManager::getTexture(const char* fileName, const char* name) {
    const char* key = name ? name : fileName;
    if (!key) return nullptr;
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    const auto found = ids_.find(key);
    return found == ids_.end() ? nullptr : entries_[found->second].texture;
}

const char* CTextureManager::getTextureFileName(uint16_t id) const {
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    if (id >= entries_.size() || !entries_[id].texture || entries_[id].fileName.empty()) return nullptr;
    return entries_[id].fileName.c_str();
}

uint32_t CTextureManager::getTextureCount() const {
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    return static_cast<uint32_t>(ids_.size());
}

void CTextureManager::clear() {
    twf::ScopedLock<twf::SpinLock> hold(lock_);
    for (SEntry& entry : entries_)
        if (entry.texture) entry.texture->setTextureManagerIndex(ITexture::kNoIndex);
    ids_.clear();
    entries_.clear();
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

boost::intrusive_ptr<CImage> CTextureManager::createImageFromFile(io::IReadFile* file) {
    IImageLoader* loader = file ? findImageLoader(*file) : nullptr;
    return loader && loader->loadsImages() ? loader->loadImage(file) : nullptr;
}

} // namespace video
} // namespace lumora
