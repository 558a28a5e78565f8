/*
 * Keeps the textures of a driver under unique names and ids, and creates, finds, unloads and
 * removes them. A request looks its name up in textures_ first, and only a miss builds a texture,
 * which registerTexture then enters with its format, layout and source. Unloading gives up the GPU
 * copy but keeps the entry, while removal drops the collection's reference and clears the id. The
 * tracked and deferred lists hold plain pointers under listLock_, so a texture has to leave the
 * tracked list before it is destroyed. Queued loading tasks use the manager, so it waits for them
 * before it clears its textures.
 */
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
#include "twf/task/TaskManager.h"
#include "twf/thread/Thread.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

// Longer names are refused, and names made unique by createUniqueName are held to the same limit.
constexpr size_t kMaxNameLength = 1015;
// Buffer size of a default texture's name, and the number of characters logged of a name that is
// too long.
constexpr size_t kDefaultNameSize = 64;
// Release flags on memory warnings: the use stamp goes and the texture is no longer resident.
constexpr uint32_t kReleaseForMemory = 6;

// A texture gives up its GPU copy only where it can be drawn again: from its client data, or read
// again from its file at its next bind. Pixels that live only in the GPU copy stay there.
// A texture whose data cannot come back keeps its GPU copy, unless the context that holds it goes
// anyway (a target drawn into then gets fresh storage at its next bind).
void releaseGPUCopy(ITexture& texture, bool contextGoes) {
    // Read before the release, because the answer is needed again afterwards.
    const bool fromClientData = texture.getData() != nullptr;
    if (!texture.hasData() || (!fromClientData && !texture.isReloadable() && !contextGoes)) return;
    texture.releaseData(kReleaseForMemory);
    // A texture with client data can be uploaded from it again, so only one without is marked to
    // be read from its file.
    if (!fromClientData && texture.isReloadable()) texture.markReloadPending();
}

// The texel's bytes are in the order R, G, B, A, matching the format getDefaultTexture asks for.
struct SDefaultTexture {
    const char* baseName;
    uint8_t rgba[4];
};

// Indexed by kind, so the order of the rows has to follow the enumeration that EDT_COUNT ends.
const SDefaultTexture kDefaultTextures[EDT_COUNT] = {
    {"lumora::texture-not-found", {255, 0, 128, 255}},
    {"lumora::texture-bind-failed", {55, 215, 55, 255}},
};

// "%s-%s" of the kind and the type's display name, lower-cased, blanks as "-".
std::string makeDefaultTextureName(uint32_t kind, uint32_t type) {
    // snprintf cuts a longer name to 63 characters and its terminator. A type shown as "Cube Map"
    // would give "lumora::texture-bind-failed-cube-map".
    char name[kDefaultNameSize];
    std::snprintf(name, sizeof(name), "%s-%s", kDefaultTextures[kind].baseName,
                  getEnumerationName(getTextureTypeNames(), type));
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char* c = name; *c; ++c)
        *c = *c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return name;
}

} // namespace

CTextureManager::CTextureManager(IVideoDriver* driver) : driver_(driver) {
    // The selector belongs to the manager, which deletes it in the destructor or when another is
    // set.
    selector_ = new CSingleTexturePolicySelector(new CTexturePolicy(CTexturePolicy::kDefaultBudget, this));
    // The order matters: getImageLoader takes the first loader that recognises a file.
    loaders_ = {new CImageLoaderPVR(), new CImageLoaderJPG(), new CImageLoaderTGA(), new CImageLoaderPNG()};
    writers_ = {new CImageWriterJPG(), new CImageWriterPNG(), new CImageWriterDDS(), new CImageWriterPVR()};
}

CTextureManager::~CTextureManager() {
    // A queued task captures this manager and counts itself off in one of its members, so none may
    // be left once destruction goes on.
    finishLoadingTasks();
    removeUnusedTextures();
    delete selector_;
    selector_ = nullptr;
    {
        twf::ScopedLock<twf::Mutex> hold(listLock_);
        // clear does not take textures off this list, so its plain pointers go before the
        // references that keep them valid.
        trackedTextures_.clear();
    }
    clear();
}

uint32_t CTextureManager::getUseStamp() const {
    const CDeviceStub* device = driver_ ? driver_->getDevice() : nullptr;
    // Without a device there is no frame number, and the manager's own stamp stands in.
    return device ? device->getFrameNumber() : useStamp_;
}

io::IFileSystem* CTextureManager::getFileSystem() const {
    const CDeviceStub* device = driver_ ? driver_->getDevice() : nullptr;
    return device ? device->getFileSystem() : nullptr;
}

uint32_t CTextureManager::getDescUsage() const {
    // ETMO_USAGE_3 wins when both usage options are set.
    if (options_ & ETMO_USAGE_3) return EBU_SYSTEM;
    return options_ & ETMO_USAGE_1 ? EBU_DYNAMIC : EBU_STATIC;
}

std::string CTextureManager::resolveTextureName(const char* name) const {
    if (!name) return "";
    io::IFileSystem* fileSystem = getFileSystem();
    if (!fileSystem) return name;
    // The file is opened just to learn the name it reports, and closed again with the handle. This
    // option goes before the absolute path when both are set, and a file that cannot be opened
    // leaves the name as given.
    if (options_ & ETMO_KEY_BY_OPENED_FILE_NAME) {
        const io::ReadFilePtr file = fileSystem->createAndOpenFile(name);
        return file ? file->getFileName() : name;
    }
    if (options_ & ETMO_KEY_BY_ABSOLUTE_PATH) return fileSystem->getAbsolutePath(name);
    return name;
}

CTextureManager::TexturePtr CTextureManager::getTexture(const char* path, const char* key) {
    if (!path) return nullptr;
    // A key given by the caller is used as it stands. Only a name taken from the path goes through
    // the naming options.
    const std::string resolved = key ? key : resolveTextureName(path);
    if (TexturePtr found = textures_.get(textures_.find(resolved.c_str()))) return found;
    io::IFileSystem* fileSystem = getFileSystem();
    const io::ReadFilePtr file = fileSystem ? fileSystem->createAndOpenFile(path) : nullptr;
    if (!file) {
        os::Printer::logWithHint("Could not find texture file", path, ELL_ERROR);
        return nullptr;
    }
    return loadTexture(file.get(), resolved.c_str(), nullptr, nullptr);
}

CTextureManager::TexturePtr CTextureManager::getTexture(io::IReadFile* file, const char* key) {
    if (!file) return nullptr;
    // Without a key, the file's own name is resolved by the same options as a path, so both
    // overloads can find the same entry.
    const std::string resolved = key ? key : resolveTextureName(file->getFileName());
    if (TexturePtr found = textures_.get(textures_.find(resolved.c_str()))) return found;
    return loadTexture(file, resolved.c_str(), nullptr, nullptr);
}

uint16_t CTextureManager::registerTexture(const TexturePtr& texture, E_PIXEL_FORMAT pixelFormat,
                                          uint32_t layout, const char* sourceFile, ITexture* target) {
    if (!texture) return ITexture::kNoID;
    // With a target the texture has been made anew in place: it keeps its id and entry, and only
    // the recorded properties change. Otherwise a new entry is inserted under the texture's name.
    uint16_t id = target ? target->getID() : ITexture::kNoID;
    if (!target) {
        id = textures_.insert(texture->getName().c_str(), texture);
        if (id == ITexture::kNoID) {
            os::Printer::logf(ELL_ERROR, "adding texture %s: no texture id left", texture->getName().c_str());
            return id;
        }
    }
    // Reached by a target that has no id, and so no entry to update.
    if (id == ITexture::kNoID) return id;
    textures_.visit(id, [&](const TexturePtr&, detail::texturemanager::STextureProperties& properties) {
        properties.pixelFormat = pixelFormat;
        properties.layout = layout;
        // A null source leaves the recorded one untouched.
        if (sourceFile) properties.sourceFile = sourceFile;
    });
    texture->setID(id);
    return id;
}

// The flag tells the caller whether to go on and create a texture under nameToUse. When it is
// false, the handle is either the existing texture to return instead, or null if the name is
// refused.
std::pair<CTextureManager::TexturePtr, bool>
CTextureManager::checkTextureName(const char* name, bool reuseExisting, std::string& nameToUse) {
    if (std::strlen(name) > kMaxNameLength) {
        os::Printer::logf(ELL_ERROR, "adding texture %.*s...: name too long", int(kDefaultNameSize), name);
        return {nullptr, false};
    }
    nameToUse = name;
    const uint16_t existing = textures_.find(name);
    if (existing == ITexture::kNoID) return {nullptr, true};
    if (reuseExisting) {
        os::Printer::logf(ELL_INFORMATION, "adding texture %s: name exists already", name);
        return {textures_.get(existing), false};
    }
    // Names are tried until one is not in the collection. An empty result means none was found
    // within the length limit.
    nameToUse = core::detail::createUniqueName(
        name,
        [this](const std::string& candidate) { return textures_.find(candidate.c_str()) != ITexture::kNoID; },
        kMaxNameLength);
    if (!nameToUse.empty()) return {nullptr, true};
    os::Printer::logf(ELL_ERROR, "adding texture %s: Could not generate a unique name", name);
    // With no unique name to be had, the caller gets the existing texture, as if reuse had been
    // asked for.
    return {textures_.get(existing), false};
}

std::pair<CTextureManager::TexturePtr, bool>
CTextureManager::addTexture(const char* name, const STextureDesc& desc, bool reuseExisting) {
    if (!name || !driver_) return {nullptr, false};
    std::string nameToUse;
    const auto checked = checkTextureName(name, reuseExisting, nameToUse);
    // The pair is passed on as it is: the existing texture or null, and false because nothing was
    // added.
    if (!checked.second) return checked;
    TexturePtr texture = driver_->createTexture(nameToUse.c_str(), desc);
    if (!texture || registerTexture(texture, desc.PixelFormat, desc.Layout, nullptr) == ITexture::kNoID)
        return {nullptr, false};
    // Tracked only once registered, since removeTexture, which takes it off the list again, acts
    // on registered textures alone.
    if (desc.Track) trackTexture(texture.get());
    return {texture, true};
}

std::pair<CTextureManager::TexturePtr, bool>
CTextureManager::addTexture(const char* name, const core::dimension2d<uint32_t>& size, E_PIXEL_FORMAT format,
                            bool reuseExisting) {
    STextureDesc desc;
    desc.Type = ETT_2D;
    desc.PixelFormat = format;
    desc.Layout = ETL_LINEAR;
    desc.Usage = getDescUsage();
    desc.Width = size.Width;
    desc.Height = size.Height;
    // The driver may still be null here; the overload called below is the one that refuses it.
    desc.HasMipmaps = driver_ && driver_->isOptionOn(EDO_MIPMAPS);
    return addTexture(name, desc, reuseExisting);
}

std::pair<CTextureManager::TexturePtr, bool>
CTextureManager::addTexture(const char* name, const boost::intrusive_ptr<CImage>& image, bool reuseExisting,
                            uint32_t layoutOverride) {
    if (!name || !image || !driver_) return {nullptr, false};
    std::string nameToUse;
    const auto checked = checkTextureName(name, reuseExisting, nameToUse);
    if (!checked.second) return checked;
    TexturePtr texture = createTextureFromImage(nameToUse.c_str(), *image, layoutOverride, nullptr);
    if (!texture ||
        registerTexture(texture, image->getPixelFormat(), layoutOverride, nullptr) == ITexture::kNoID)
        return {nullptr, false};
    return {texture, true};
}

boost::intrusive_ptr<CImage> CTextureManager::createImage(E_PIXEL_FORMAT format,
                                                          const core::dimension2d<uint32_t>& size) {
    return new CImage(format, size);
}

std::string CTextureManager::getTextureSourceFile(uint16_t id) const {
    // Stays empty when the id has no entry, since the visitor is then not run.
    std::string fileName;
    textures_.visit(id, [&fileName](const boost::intrusive_ptr<ITexture>&,
                                    const detail::texturemanager::STextureProperties& properties) {
        fileName = properties.sourceFile;
    });
    return fileName;
}

bool CTextureManager::getTextureProperties(uint16_t id, E_PIXEL_FORMAT& format, uint32_t& layout) const {
    // The outputs are written only inside the visitor, so an id without an entry leaves them as
    // they were.
    return textures_.visit(
        id, [&](const TexturePtr&, const detail::texturemanager::STextureProperties& properties) {
            format = properties.pixelFormat;
            layout = properties.layout;
        });
}

bool CTextureManager::getRecordedPixelFormat(uint16_t id, E_PIXEL_FORMAT& format) const {
    E_PIXEL_FORMAT recorded = EPF_COUNT;
    uint32_t layout = 0;
    // EPF_COUNT stands for no recorded format. It counts as a failure, and the caller's value is
    // kept.
    if (!getTextureProperties(id, recorded, layout) || recorded == EPF_COUNT) return false;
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
    // The id alone is not proof: the entry under it must hold this very texture, or another one
    // could be removed in its place.
    textures_.visit(id, [&registered, texture](const boost::intrusive_ptr<ITexture>& held,
                                               const detail::texturemanager::STextureProperties&) {
        registered = held.get() == texture;
    });
    if (!registered) return false;
    // The collection's reference may be the last: the lists forget the texture before it goes.
    const uint32_t type = texture->getType();
    const bool removed = textures_.remove(id, false, [this](boost::intrusive_ptr<ITexture>& gone) {
        gone->setID(ITexture::kNoID);
        // Taken off the tracked list before the reference goes, or unloadTrackedTextures could
        // later use a pointer to a destroyed texture.
        twf::ScopedLock<twf::Mutex> hold(listLock_);
        const auto tracked = std::find(trackedTextures_.begin(), trackedTextures_.end(), gone.get());
        if (tracked != trackedTextures_.end()) trackedTextures_.erase(tracked);
    });
    if (!removed) return false;
    // The texture may be gone by now, so its type was read before the removal and only its address
    // is compared here.
    for (auto& row : defaultTextures_)
        if (type < ETT_COUNT && row[type].get() == texture) row[type].reset();
    return true;
}

void CTextureManager::deferDrop(const ITexture* texture) {
    twf::ScopedLock<twf::Mutex> hold(listLock_);
    // Each entry stands for one drop still owed, so a texture deferred twice is dropped twice.
    deferredDrops_.push_back(texture);
}

void CTextureManager::dropDeferredTextures() {
    std::vector<const ITexture*> deferred;
    {
        twf::ScopedLock<twf::Mutex> hold(listLock_);
        // The list is swapped out under the lock and the drops run without it, so a texture being
        // destroyed can come back to deferDrop without meeting a held lock.
        deferred.swap(deferredDrops_);
    }
    for (const ITexture* texture : deferred)
        texture->drop();
}

void CTextureManager::finishLoadingTasks() {
    twf::TaskManagerBase& tasks = twf::TaskManager<twf::CPU_TASK>::GetInstance();
    // The waiting thread runs queued tasks itself, so the wait also ends where no other thread
    // would take them. The count falls only after a task has let go of its texture.
    while (queuedLoadingTasks_.load() > 0)
        if (!twf::consumeSingleTask(tasks)) twf::Thread::yield(); // one is running on another thread
}

bool CTextureManager::dropTexture(TexturePtr& handle) {
    if (!handle) return false;
    // The count still includes this handle. With 2, the handle and one more reference, such as the
    // collection's, the answer is true; with 3, somebody else still uses the texture and it is
    // false.
    const int32_t count = handle->getReferenceCount();
    handle.reset();
    return count < 3;
}

uint32_t CTextureManager::removeUnusedTextures() {
    // Owed drops and the default texture slots hold references of their own, which would make
    // unused textures look used, so they go first.
    dropDeferredTextures();
    for (auto& row : defaultTextures_)
        for (auto& texture : row)
            texture.reset();
    uint32_t removed = 0;
    // The ids are copied before the loop, as removals change the collection.
    const std::vector<uint16_t> ids = textures_.getIdsInNameOrder();
    for (uint16_t id : ids) {
        // A counted handle here would apply the release rule on its own.
        ITexture* texture = nullptr;
        textures_.visit(
            id, [&texture](const TexturePtr& held, const detail::texturemanager::STextureProperties&) {
                texture = held.get();
            });
        if (!texture) continue; // an alpha part that left with its colour texture
        ITexture* alpha = texture->getAlphaTexture();
        // The manager and this texture hold the alpha part: it leaves with its owner.
        const bool alphaFollows = alpha && alpha->getReferenceCount() == 2;
        if (!removeTexture(texture)) continue;
        // The alpha part is counted along with its owner. When its own id comes up later it has no
        // entry left, so it is not counted twice.
        removed += alphaFollows ? 2 : 1;
    }
    return removed;
}

void CTextureManager::trackTexture(ITexture* texture) {
    twf::ScopedLock<twf::Mutex> hold(listLock_);
    // Null and textures already listed are ignored. The list takes no reference.
    if (texture &&
        std::find(trackedTextures_.begin(), trackedTextures_.end(), texture) == trackedTextures_.end())
        trackedTextures_.push_back(texture);
}

void CTextureManager::unloadTrackedTextures() {
    std::vector<ITexture*> tracked;
    {
        twf::ScopedLock<twf::Mutex> hold(listLock_);
        // Copied so that the lock is not held while textures are released.
        tracked = trackedTextures_;
    }
    for (ITexture* texture : tracked) {
        // Keeps the texture alive while its GPU copy is released.
        const TexturePtr hold(texture);
        releaseGPUCopy(*texture, false);
    }
}

void CTextureManager::unloadAllTextures() {
    // The handle holds a reference during the release, and an id removed in the meantime gives
    // null and is passed over.
    for (uint16_t id : textures_.getIdsInNameOrder())
        if (const TexturePtr texture = textures_.get(id)) releaseGPUCopy(*texture, false);
}

void CTextureManager::releaseContextTextures() {
    // Unlike unloadAllTextures, this also releases textures that have neither client data nor a
    // file to come back from, because the GPU copy goes with its context.
    for (uint16_t id : textures_.getIdsInNameOrder())
        if (const TexturePtr texture = textures_.get(id)) releaseGPUCopy(*texture, true);
}

void CTextureManager::evictTexture(ITexture* texture) {
    if (!texture) return;
    // Client memory goes first, so releaseData below is left with the GPU copy alone.
    texture->setData(nullptr, true, false);
    // Cleared here too for a texture that holds no data to release.
    texture->setLoadMarks(0, ETLM_TASK_PENDING | ETLM_RESIDENT);
    texture->releaseData(ETBF_STAMP_USE);
}

void CTextureManager::setTexturePolicySelector(ITexturePolicySelector* selector) {
    // Setting the current selector again must do nothing, or the delete below would leave
    // selector_ pointing at a destroyed object.
    if (selector == selector_) return;
    delete selector_;
    selector_ = selector;
}

// The image becomes level 0 of a 2D texture of its size; the other levels are left to the driver.
bool CTextureManager::copyImageInto(ITexture& texture, const CImage& image) const {
    if (!image.getData() || texture.getFaceCount() != 1 || image.getSize().Width != texture.getWidth() ||
        image.getSize().Height != texture.getHeight() || texture.getDepth() != 1)
        return false;
    // The block has the texture's full data size but only level 0 is converted into it; the
    // remainder stays zero.
    uint8_t* block = new (std::nothrow) uint8_t[texture.getDataSize()]();
    if (!block) return false;
    if (!pixel_format::convert(image.getPixelFormat(), image.getData(), image.getPitch(),
                               texture.getPixelFormat(), block, texture.getLevelPitch(0), texture.getWidth(),
                               texture.getHeight(), false)) {
        // Ownership has not passed to the texture yet, so the block is freed here and the texture
        // keeps the data it had.
        delete[] block;
        return false;
    }
    // Marked as level 0 only when the texture has further levels.
    texture.setData(block, true, texture.getLevelCount() > 1);
    return true;
}

boost::intrusive_ptr<ITexture> CTextureManager::getDefaultTexture(uint32_t kind, uint32_t type) {
    if (kind >= EDT_COUNT || type >= ETT_COUNT) return nullptr;
    // A reference to the table's slot, filled on first use. A failed attempt leaves it null, so
    // the next call tries again.
    boost::intrusive_ptr<ITexture>& slot = defaultTextures_[kind][type];
    if (slot) return slot;
    // Creating a default texture stays out of the log. The level must be put back on every path,
    // so there is no return before that.
    const int savedLevel = os::Printer::getLogLevel();
    os::Printer::setLogLevel(ELL_NONE);
    STextureDesc desc;
    desc.Type = type;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = 1;
    desc.Height = 1;
    const auto added = addTexture(makeDefaultTextureName(kind, type).c_str(), desc, true);
    // The second flag is false when a texture of that name was already registered. It is then used
    // as found, without writing its texels or filters.
    if (added.first && added.second) {
        // Every face gets the colour, so a type with several faces shows it from all sides.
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
    // Tasks still queued hold references and would write into textures after the manager had let
    // them go.
    finishLoadingTasks();
    dropDeferredTextures();
    for (auto& row : defaultTextures_)
        for (auto& texture : row)
            texture.reset();
    // Textures still held elsewhere live on after this, but without an id.
    for (uint16_t id : textures_.getIdsInNameOrder())
        textures_.remove(id, true,
                         [](boost::intrusive_ptr<ITexture>& removed) { removed->setID(ITexture::kNoID); });
}

IImageWriter* CTextureManager::getImageWriter(const char* fileName) const {
    // The first writer that accepts the file's extension is used, and null means none does.
    for (const auto& writer : writers_)
        if (writer->isAWriteableFileExtension(fileName)) return writer.get();
    return nullptr;
}

} // namespace video
} // namespace lumora
