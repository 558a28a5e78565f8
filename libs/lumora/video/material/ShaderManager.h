#pragma once

#include "lumora/core/IDedCollection.h"
#include "lumora/core/IReferenceCounted.h"
#include "lumora/video/material/DriverBinding.h"
#include "lumora/video/material/Shader.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace video {

class IVideoDriver;

namespace detail {
namespace shadermanager {

// What the manager keeps per shader: the cached driver binding.
struct SShaderProperties {
    boost::intrusive_ptr<CDriverBinding> binding;
};

} // namespace shadermanager
} // namespace detail

// Every shader of one driver, by name and 16-bit id, with the driver binding of each made on first
// use. A shader stays while anyone references it; the unused ones go with removeUnusedShaders.
class IShaderManager : public virtual IReferenceCounted {
public:
    static constexpr uint16_t kNoShader = 0xFFFF;
    static constexpr char kPinkShaderName[] = "Pink Bad Shader";

    ~IShaderManager() override;

    // Keeps the driver and its file system's working directory, which becomes the last search
    // directory when asked.
    virtual void init(IVideoDriver* driver, bool addWorkingDirectory);
    // Answers how many shaders went.
    virtual uint32_t removeUnusedShaders();
    // unload on every shader, in name order.
    virtual void unloadAll();
    // A new shader of the manager's kind, name "" and id 0, not in the collection, for
    // deserializeAttributes to fill.
    virtual boost::intrusive_ptr<IShader> createEmptyShader() = 0;
    virtual boost::intrusive_ptr<CDriverBinding> createDriverBinding(IShader* shader);
    // The shader of the pink wireframe that stands in for a renderer that cannot be made, of the
    // manager's kind: here a null shader under kPinkShaderName.
    virtual boost::intrusive_ptr<IShader> getPinkShader() { return getOrCreateShader(kPinkShaderName); }

    IVideoDriver* getDriver() const { return driver_; }
    const std::string& getWorkingDirectory() const { return workingDirectory_; }
    const std::vector<std::string>& getSearchDirectories() const { return searchDirectories_; }
    void addSearchDirectory(const char* path, bool atFront);

    // Under the shader's own name; a second shader under a taken name gets its own id but the name
    // keeps finding the first.
    uint16_t addShader(const boost::intrusive_ptr<IShader>& shader);
    uint16_t addShader(const char* name, const boost::intrusive_ptr<IShader>& shader);
    uint16_t getShaderID(const char* name) const;
    // Null for an id without shader.
    boost::intrusive_ptr<IShader> getShader(uint16_t id) const;
    // The id the next added shader gets.
    uint16_t getFirstFreeID() const;
    uint32_t getShaderCount() const;
    // Every shader of the collection, in name order.
    std::vector<boost::intrusive_ptr<IShader>> getShaders() const;
    // The shader of that name; else a new CNullShader added under it.
    boost::intrusive_ptr<IShader> getOrCreateShader(const char* name);

    // Removes a shader only the manager holds (any shader when forced).
    bool remove(uint16_t id, bool force);
    uint32_t removeAll(bool force);
    // The cached binding of the id's shader, created on first request; null for an id without shader.
    boost::intrusive_ptr<CDriverBinding> getDriverBinding(uint16_t id);
    // Drops the driver's current material, then every cached binding that only the cache holds;
    // answers how many went.
    uint32_t releaseUnusedDriverBindings();

protected:
    IShaderManager() = default;

private:
    using Collection = core::detail::SIDedCollection<boost::intrusive_ptr<IShader>,
                                                     detail::shadermanager::SShaderProperties>;

    Collection shaders_;
    IVideoDriver* driver_ = nullptr;
    std::vector<std::string> searchDirectories_;
    std::string workingDirectory_ = ".";
};

// The shader manager of the null driver: its shaders are CNullShader.
class CNullShaderManager : public IShaderManager {
public:
    boost::intrusive_ptr<IShader> createEmptyShader() override;
};

} // namespace video
} // namespace lumora
