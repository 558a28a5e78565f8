#pragma once

#include "lumora/collada/ResFile.h"
#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/IReadFile.h"
#include "twf/thread/ReadWriteLock.h"

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <set>
#include <string>

namespace lumora {

class CDeviceStub;

namespace io {
class IFileSystem;
} // namespace io

namespace collada {

class CColladaDatabase;

// Answers of unload.
enum EResFileUnload { ERFU_UNLOADED = 0, ERFU_FORCED = 1, ERFU_IN_USE = 2, ERFU_NOT_LOADED = 3 };

// The device-wide registry of loaded model files, by the path their name resolves to: each file is
// read once and shared. Lookups take its lock shared; loading takes it exclusively (and may nest, for
// the files an image depends on). A file is bound before any other thread can get it. It reaches the
// driver and the file system through its device; the last one made is the process-wide instance.
class CResFileManager : public IReferenceCounted {
public:
    explicit CResFileManager(CDeviceStub* device);
    ~CResFileManager() override;
    CResFileManager(const CResFileManager&) = delete;
    CResFileManager& operator=(const CResFileManager&) = delete;

    static CResFileManager* getInstance();

    CDeviceStub* getDevice() const { return device_; }
    // Whether the quantized variant of model files is preferred (fixed-function drivers).
    bool isQuantized() const { return quantized_; }
    void setQuantized(bool quantized) { quantized_ = quantized; }

    boost::intrusive_ptr<CResFile> get(const char* name) { return load(name); }
    // With the load flag as get; without, only a file already loaded (null otherwise).
    boost::intrusive_ptr<CResFile> get(const char* name, bool load);
    // The file of that name, loaded when it is not; null (logged) when it cannot be opened or used.
    boost::intrusive_ptr<CResFile> load(const char* name);
    // As load, with the folder of the owner's file searchable meanwhile.
    boost::intrusive_ptr<CResFile> loadRelative(const CColladaDatabase& owner, const char* name);
    // Takes the file out of the map unless somebody else holds it; force takes it out anyway.
    int unload(const char* name, bool force);
    // The loaded file of a resolved path, made the current image of its half; null when not loaded.
    boost::intrusive_ptr<CResFile> find(const std::string& path);
    // The number of loaded files.
    size_t getFileCount();

    // The container step: the image inside a .bdae archive (the entry the quantized flag prefers, else
    // the other one), or the file itself; null for an archive holding neither.
    io::ReadFilePtr openBdae(io::IReadFile* file) const { return openBdae(file, quantized_); }
    static io::ReadFilePtr openBdae(io::IReadFile* file, bool quantized);

    // Checks the version of a database image and binds what its records give as indices or names;
    // once per image. Answers 0.
    int checkVersion(CResFile* file, io::IReadFile* image);

private:
    io::IFileSystem* getFileSystem() const;
    std::string resolvePath(const char* name) const;
    boost::intrusive_ptr<CResFile> findUnlocked(const std::string& path) const;
    boost::intrusive_ptr<CResFile> loadLocked(const std::string& path);

    std::map<std::string, boost::intrusive_ptr<CResFile>> files_;
    CDeviceStub* device_;
    bool quantized_ = false;
    twf::ReadWriteLock lock_;
    std::set<std::string> loading_; // paths being loaded by the lock's owner
};

} // namespace collada
} // namespace lumora
