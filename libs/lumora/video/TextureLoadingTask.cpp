// CTextureManager: full data loaded on demand. A texture bound before its data is in gives way to its
// reduced copy while a CPU task loads the rest; reloads of client data and of deferred textures. A read
// of the file that fails is logged once and marked, and not tried again until the texture is loaded anew.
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

// Only a texture whose first load made a reduced copy draws one: a texture loaded in full reads its
// file again where its bind finds its data released (a loader may not read a reduced copy at all).
void CTextureManager::prepareForBinding(TexturePtr& handle) {
    ITexture* texture = handle.get();
    if (!texture || texture->hasLoadMark(ETLM_RESIDENT) || !texture->getPolicy()) return;
    CTexturePolicy* policy = texture->getPolicy();
    ITexture* proxy = texture->getProxy();
    if (!proxy) return;
    // The reduced copy is made and takes over the sampling state before a task may touch the texture.
    if (!proxy->hasData()) {
        if (texture->hasLoadMark(ETLM_FAILED) || !reloadProxy(*texture)) return;
        proxy = texture->getProxy();
    }
    proxy->copySamplingState(*texture);
    const TexturePtr reduced(proxy);
    if (!policy->loadReducedOnly(texture) && !texture->hasLoadMark(ETLM_TASK_PENDING | ETLM_FAILED))
        startLoadingTask(texture);
    handle = reduced;
}

bool CTextureManager::reloadProxy(ITexture& texture) {
    const io::ReadFilePtr file = openTextureFile(&texture);
    IImageLoader* loader = getImageLoader(file.get());
    STextureDesc header = texture_loading::makeHeaderDesc();
    if (!loader || !loader->readTextureHeader(file.get(), header))
        return failRead(texture, "loading %s: corrupt header", texture.getSourcePath().c_str());
    if (!loadProxy(&texture, file.get(), *loader, header, texture.getName().c_str()))
        return failRead(texture, "loading %s: failed to load data", texture.getSourcePath().c_str());
    return true;
}

bool CTextureManager::failRead(ITexture& texture, const char* format, const char* name) {
    os::Printer::logf(ELL_ERROR, format, name);
    texture.setLoadMarks(ETLM_FAILED, 0);
    return false;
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
    const auto fail = [this, texture, policy](const char* format, const char* name) {
        if (policy) policy->forgetTexture(texture);
        texture->setLoadMarks(0, ETLM_TASK_PENDING);
        failRead(*texture, format, name);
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
    if (texture->hasLoadMark(ETLM_FAILED)) return false;
    const io::ReadFilePtr file = openTextureFile(texture);
    if (!file) {
        texture->setLoadMarks(ETLM_FAILED, 0);
        return false;
    }
    const char* source = texture->getSourcePath().c_str();
    IImageLoader* loader = getImageLoader(file.get());
    if (!loader) return failRead(*texture, "loading %s: no available loader", source);
    if (loader->loadsTexturesDirectly()) {
        STextureDesc header = texture_loading::makeHeaderDesc();
        if (!loader->readTextureHeader(file.get(), header))
            return failRead(*texture, "loading %s: corrupt header", source);
        file->seek(0);
        if (loader->loadTexture(file.get(), texture, texture_loading::describeFileFor(header, *texture)))
            return true;
        return failRead(*texture, "loading %s: failed to load data", source);
    }
    const boost::intrusive_ptr<CImage> image =
        loader->loadsImages() ? loader->loadImage(file.get()) : nullptr;
    if (!image || !copyImageInto(*texture, *image))
        return failRead(*texture, "loading %s: failed to load data", source);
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
