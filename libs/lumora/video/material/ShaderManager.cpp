/*
 * Keeps a driver's shaders in one collection, reachable by name and id, and hangs a lazily made
 * driver binding on each entry. Lookups and removals pass straight to that collection; the added
 * work lies in the search directories, the null shaders made for unknown names and the binding
 * cache. Walks over the shaders take a list of ids first and fetch each entry afterwards, so an id
 * that has gone in between is skipped. init comes before shaders are made here, because they
 * receive the stored driver.
 */
#include "lumora/video/material/ShaderManager.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/video/IVideoDriver.h"

#include <algorithm>

namespace lumora {
namespace video {

using detail::shadermanager::SShaderProperties;

IShaderManager::~IShaderManager() = default;

// Without a driver, device or file system the working directory keeps its initial ".", and that is
// what gets added when asked.
void IShaderManager::init(IVideoDriver* driver, bool addWorkingDirectory) {
    driver_ = driver;
    CDeviceStub* device = driver ? driver->getDevice() : nullptr;
    if (io::IFileSystem* files = device ? device->getFileSystem() : nullptr) {
        const char* directory = files->getWorkingDirectory();
        workingDirectory_ = directory ? directory : "";
    }
    if (addWorkingDirectory) addSearchDirectory(workingDirectory_.c_str(), false);
}

void IShaderManager::addSearchDirectory(const char* path, bool atFront) {
    const std::string directory = path ? path : "";
    // Paths compare as exact text, so "data" and "data/" count as two. A path already listed keeps
    // its place, even when atFront is set.
    if (std::find(searchDirectories_.begin(), searchDirectories_.end(), directory) !=
        searchDirectories_.end())
        return;
    searchDirectories_.insert(atFront ? searchDirectories_.begin() : searchDirectories_.end(), directory);
}

uint32_t IShaderManager::removeUnusedShaders() {
    return removeAll(false);
}

void IShaderManager::unloadAll() {
    for (uint16_t id : shaders_.getIdsInNameOrder())
        if (const boost::intrusive_ptr<IShader> shader = shaders_.get(id)) shader->unload();
}

boost::intrusive_ptr<CDriverBinding> IShaderManager::createDriverBinding(IShader* shader) {
    return new CGenericDriverBinding(shader);
}

uint16_t IShaderManager::addShader(const boost::intrusive_ptr<IShader>& shader) {
    return shader ? shaders_.insert(shader->getName().c_str(), shader) : kNoShader;
}

// The collection files the shader under this name, which may differ from the shader's own getName.
uint16_t IShaderManager::addShader(const char* name, const boost::intrusive_ptr<IShader>& shader) {
    return shader ? shaders_.insert(name, shader) : kNoShader;
}

uint16_t IShaderManager::getShaderID(const char* name) const {
    return shaders_.find(name);
}

boost::intrusive_ptr<IShader> IShaderManager::getShader(uint16_t id) const {
    return shaders_.get(id);
}

uint16_t IShaderManager::getFirstFreeID() const {
    return shaders_.getFirstFreeId();
}

uint32_t IShaderManager::getShaderCount() const {
    return shaders_.getCount();
}

std::vector<boost::intrusive_ptr<IShader>> IShaderManager::getShaders() const {
    std::vector<boost::intrusive_ptr<IShader>> shaders;
    for (const uint16_t id : shaders_.getIdsInNameOrder())
        if (boost::intrusive_ptr<IShader> shader = shaders_.get(id)) shaders.push_back(shader);
    return shaders;
}

boost::intrusive_ptr<IShader> IShaderManager::getOrCreateShader(const char* name) {
    const uint16_t id = getShaderID(name);
    if (id != kNoShader) return getShader(id);
    // The constructor wants the id, so it is read before the insertion that hands it out; no other
    // shader may be added between the two steps.
    boost::intrusive_ptr<IShader> shader(new CNullShader(getFirstFreeID(), name, driver_));
    addShader(shader);
    return shader;
}

bool IShaderManager::remove(uint16_t id, bool force) {
    return shaders_.remove(id, force);
}

uint32_t IShaderManager::removeAll(bool force) {
    return shaders_.removeAll(force);
}

boost::intrusive_ptr<CDriverBinding> IShaderManager::getDriverBinding(uint16_t id) {
    boost::intrusive_ptr<IShader> shader;
    boost::intrusive_ptr<CDriverBinding> cached;
    const bool found =
        shaders_.visit(id, [&](const boost::intrusive_ptr<IShader>& held, SShaderProperties& properties) {
            shader = held;
            cached = properties.binding;
        });
    if (!found || cached) return cached;
    // Made between two visits rather than inside one, so the virtual call does not run under the
    // collection's lock.
    const boost::intrusive_ptr<CDriverBinding> made = createDriverBinding(shader.get());
    // Another thread may have cached one meanwhile; the first one stays.
    shaders_.visit(id, [&](const boost::intrusive_ptr<IShader>& held, SShaderProperties& properties) {
        // The id may have passed to another shader meanwhile; the new binding would then sit on
        // the wrong entry, so nothing is stored and null is returned.
        if (held != shader) return;
        if (!properties.binding) properties.binding = made;
        cached = properties.binding;
    });
    return cached;
}

uint32_t IShaderManager::releaseUnusedDriverBindings() {
    if (driver_) {
        // Comes before the count test below, so that references held through the current material
        // or the batches do not keep a binding alive.
        driver_->setMaterial(nullptr, nullptr);
        driver_->getDrawBatcher().releaseBatchMaterials();
    }
    std::vector<boost::intrusive_ptr<CDriverBinding>> released;
    for (uint16_t id : shaders_.getIdsInNameOrder()) {
        shaders_.visit(id, [&released](const boost::intrusive_ptr<IShader>&, SShaderProperties& properties) {
            // A count of 1 is the cache's own reference. The swap below moves it out without
            // changing the count, so no binding is destroyed during the visit.
            if (!properties.binding || properties.binding->getReferenceCount() != 1) return;
            released.push_back(nullptr);
            released.back().swap(properties.binding);
        });
    }
    return static_cast<uint32_t>(released.size()); // released here, outside the collection's lock
}

boost::intrusive_ptr<IShader> CNullShaderManager::createEmptyShader() {
    return new CNullShader(getDriver());
}

} // namespace video
} // namespace lumora
