#pragma once

#include "lumora/archive/PakReader.h"
#include "lumora/archive/UnZipReader.h"
#include "lumora/archive/ZipReader.h"
#include "lumora/io/IFileSystem.h"
#include "twf/fs/Fs.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace lumora {
namespace io {

// The file system over the application framework. Archive look-ups, archive changes and file openings
// of every file system are serialised by one process-wide lock; the working directory is process-wide
// too and emptied whenever a file system is made.
class CTwfFileSystem : public IFileSystem {
public:
    explicit CTwfFileSystem(twf::Fs& fs);
    ~CTwfFileSystem() override;

    ReadFilePtr createAndOpenFile(const char* name) override;
    ReadFilePtr createMemoryReadFile(const void* memory, int32_t size, const char* name,
                                     bool deleteWhenDropped) override;
    WriteFilePtr createAndWriteFile(const char* name, bool append, bool keepChecksum) override;

    bool addZipFileArchive(const char* name, bool ignoreCase, bool ignorePaths, uint32_t poolSize) override;
    bool addUnZipFileArchive(const char* basePath, bool ignoreCase, bool ignorePaths) override;
    bool addPakFileArchive(const char* name, bool ignoreCase, bool ignorePaths) override;
    bool loadChecksumIndex(const char* name, const char* key) override;
    bool removeArchive(const char* name) override;
    void removeAllArchives() override;
    int trimArchivePools() override;
    int trimArchivePool(const char* name) override;

    const char* getWorkingDirectory() override;
    bool changeWorkingDirectoryTo(const char* path) override;
    std::string getAbsolutePath(const char* name) const override;
    std::string getFileDir(const std::string& path) const override;
    std::string getFileBasename(const std::string& path, bool keepExtension = true) const override;
    boost::intrusive_ptr<IFileList> createFileList() override;
    bool existFile(const char* name) const override;
    bool existFile(const std::string& name) const override { return existFile(name.c_str()); }

    boost::intrusive_ptr<IXMLReader> createXMLReader(const char* path) override;
    boost::intrusive_ptr<IXMLReader> createXMLReader(IReadFile* file) override;
    boost::intrusive_ptr<IXMLReaderUTF8> createXMLReaderUTF8(const char* path) override;
    boost::intrusive_ptr<IXMLReaderUTF8> createXMLReaderUTF8(IReadFile* file) override;
    boost::intrusive_ptr<CXMLWriter> createXMLWriter(const char* path) override;
    boost::intrusive_ptr<CXMLWriter> createXMLWriter(const WriteFilePtr& file) override;
    boost::intrusive_ptr<IAttributes> createEmptyAttributes(video::IVideoDriver* driver) override;

private:
    // The first archive that holds a name, in the order of precedence, and the entry's index there.
    struct SArchiveHit {
        CZipReader* zip = nullptr;
        CPakReader* pak = nullptr;
        CUnZipReader* unpacked = nullptr;
        int index = -1;
    };
    SArchiveHit findInArchives(const char* name) const;

    // An archive with the name of the file it reads, by which it is removed again.
    template <class Reader> struct SMounted {
        boost::intrusive_ptr<Reader> reader;
        std::string fileName;
    };

    std::vector<SMounted<CZipReader>> zipArchives_;
    std::vector<SMounted<CPakReader>> pakArchives_;
    std::vector<boost::intrusive_ptr<CUnZipReader>> unpackedArchives_; // newest first
    twf::Fs& fs_;
};

} // namespace io
} // namespace lumora
