// CTextureManager: full data loaded on demand. A texture bound before its data is in gives way to its
// reduced copy while a CPU task loads the rest; reloads of client data and of deferred textures.
#include "lumora/core/Printer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TextureLoadingDetail.h"
#include "lumora/video/TextureManager.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Thread.h"

namespace lumora {
namespace video {
namespace {

// Flags of the upload that makes a task's texture resident.
constexpr uint32_t kTaskUpload = ETBF_STAMP_USE;

} // namespace

void CTextureManager::prepareForBinding(TexturePtr& handle) {
    ITexture* texture = handle.get();
    if (!texture || texture->hasLoadMark(ETLM_RESIDENT) || !texture->getPolicy()) return;
    CTexturePolicy* policy = texture->getPolicy();
    // The reduced copy is made and takes over the sampling state before a task may touch the texture.
    ITexture* proxy = texture->getProxy();
    if (!proxy || !proxy->hasData()) {
        const io::ReadFilePtr file = openTextureFile(texture);
        IImageLoader* loader = getImageLoader(file.get());
        STextureDesc header = texture_loading::makeHeaderDesc();
        if (!loader || !loader->readTextureHeader(file.get(), header)) {
            os::Printer::logf(ELL_ERROR, "loading %s: corrupt header", texture->getSourcePath().c_str());
            return;
        }
        if (!loadProxy(texture, file.get(), *loader, header, texture->getName().c_str())) {
            os::Printer::logf(ELL_ERROR, "loading %s: failed to load data", texture->getSourcePath().c_str());
            return;
        }
        proxy = texture->getProxy();
    }
    proxy->copySamplingState(*texture);
    const TexturePtr reduced(proxy);
    if (!policy->loadReducedOnly(texture) && !texture->hasLoadMark(ETLM_TASK_PENDING))
        startLoadingTask(texture);
    handle = reduced;
}

void CTextureManager::startLoadingTask(ITexture* texture) {
    STextureLoadRequest request;
    request.texture = texture;
    request.releaseClientData = !(options_ & ETMO_KEEP_CLIENT_DATA);
    request.upload = (options_ & ETMO_UPLOAD_AFTER_LOAD) != 0;
    os::Printer::logf(ELL_TASK, "- TASK: creating loading task for texture: %s",
                      texture->getSourcePath().c_str());
    texture->setLoadMarks(ETLM_TASK_PENDING, 0);
    if (!twf::Thread::isMainThread()) {
        runLoadingTask(request);
        return;
    }
    // The manager waits for its queued tasks before it lets go of its textures; the task's texture
    // goes before it counts as done.
    ++queuedLoadingTasks_;
    twf::TaskDefaultBehavior<twf::CPU_TASK>::Push(twf::makeTask(
        [this, request]() mutable {
            runLoadingTask(request);
            request = STextureLoadRequest();
            --queuedLoadingTasks_;
        },
        true));
}

void CTextureManager::runLoadingTask(const STextureLoadRequest& request) {
    ITexture* texture = request.texture.get();
    if (!texture) return;
    CTexturePolicy* policy = texture->getPolicy();
    if (policy && (!policy->makeRoom(texture->getFullDataSize()) || !policy->addTexture(texture))) {
        os::Printer::logf(ELL_TASK, "- TASK: not enough memory to load texture: %s",
                          texture->getName().c_str());
        texture->setLoadMarks(0, ETLM_TASK_PENDING);
        return;
    }
    // A failed load must not stay counted: the next binding would find no room for it.
    const auto fail = [texture, policy](const char* format, const char* name) {
        os::Printer::logf(ELL_ERROR, format, name);
        if (policy) policy->forgetTexture(texture);
        texture->setLoadMarks(0, ETLM_TASK_PENDING);
    };
    const io::ReadFilePtr file = request.file ? request.file : openTextureFile(texture);
    IImageLoader* loader = request.loader ? request.loader.get() : getImageLoader(file.get());
    STextureDesc header = texture_loading::makeHeaderDesc();
    if (!file || !loader || !loader->readTextureHeader(file.get(), header)) {
        fail("loading %s: corrupt header", texture->getSourcePath().c_str());
        return;
    }
    os::Printer::logf(ELL_TASK, "- TASK: loading texture: %s", file->getFileName());
    file->seek(0);
    if (!loader->loadTexture(file.get(), texture, texture_loading::describeFileFor(header, *texture))) {
        fail("loading %s: failed to load data", file->getFileName());
        return;
    }
    const bool upload = texture->hasData() ? texture->needsUpload() : request.upload;
    if (upload)
        texture->upload(request.releaseClientData ? kTaskUpload | ETBF_RELEASE_CLIENT_DATA : kTaskUpload);
}

bool CTextureManager::reloadTextureData(ITexture* texture) {
    const io::ReadFilePtr file = openTextureFile(texture);
    if (!file) return false;
    const char* source = texture->getSourcePath().c_str();
    IImageLoader* loader = getImageLoader(file.get());
    if (!loader) {
        os::Printer::logf(ELL_ERROR, "loading %s: no available loader", source);
        return false;
    }
    if (loader->loadsTexturesDirectly()) {
        STextureDesc header = texture_loading::makeHeaderDesc();
        if (!loader->readTextureHeader(file.get(), header)) {
            os::Printer::logf(ELL_ERROR, "loading %s: corrupt header", source);
            return false;
        }
        file->seek(0);
        if (loader->loadTexture(file.get(), texture, texture_loading::describeFileFor(header, *texture)))
            return true;
        os::Printer::logf(ELL_ERROR, "loading %s: failed to load data", source);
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

bool CTextureManager::loadDeferredTexture(ITexture* texture) {
    const io::ReadFilePtr file = openTextureFile(texture);
    if (!file) return false;
    const std::string source = texture->getSourcePath();
    return loadTextureData(texture, file.get(), source.c_str(), texture->getSourceOffset());
}

} // namespace video
} // namespace lumora
