#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/IAttributes.h"
#include "lumora/io/IReadFile.h"
#include "lumora/io/IWriteFile.h"
#include "lumora/xml/IIrrXMLReader.h"
#include "lumora/xml/XMLWriter.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace io {

// A directory listing: directories first, then files, each group by name ignoring case.
class IFileList : public virtual IReferenceCounted {
public:
    virtual uint32_t getFileCount() const = 0;
    // Null, null and false past the end.
    virtual const char* getFileName(uint32_t index) const = 0;
    virtual const char* getFullFileName(uint32_t index) const = 0;
    virtual bool isDirectory(uint32_t index) const = 0;
};

// Every engine file access: names are looked up in the mounted archives (zip, then pak, then unpacked
// directories, newest first) before the application's own files. Failures answer null or false.
class IFileSystem : public virtual IReferenceCounted {
public:
    virtual ReadFilePtr createAndOpenFile(const char* name) = 0;
    virtual ReadFilePtr createMemoryReadFile(const void* memory, int32_t size, const char* name,
                                             bool deleteWhenDropped) = 0;
    // With keepChecksum the framework's checksum of the file follows what is written.
    virtual WriteFilePtr createAndWriteFile(const char* name, bool append, bool keepChecksum) = 0;

    // The archive file is opened through createAndOpenFile, so an archive may lie in another one.
    virtual bool addZipFileArchive(const char* name, bool ignoreCase, bool ignorePaths,
                                   uint32_t poolSize) = 0;
    virtual bool addUnZipFileArchive(const char* basePath, bool ignoreCase, bool ignorePaths) = 0;
    virtual bool addPakFileArchive(const char* name, bool ignoreCase, bool ignorePaths) = 0;
    // Loads the framework's checksum lists of the name and the expected checksums of the scrambled
    // index itself; false when the index cannot be opened or is not one.
    virtual bool loadChecksumIndex(const char* name, const char* key) = 0;
    virtual bool removeArchive(const char* name) = 0;
    virtual void removeAllArchives() = 0;
    // Release the spare read handles of the zip archives' pools; answer how many went.
    virtual int trimArchivePools() = 0;
    virtual int trimArchivePool(const char* name) = 0;

    virtual const char* getWorkingDirectory() = 0;
    virtual bool changeWorkingDirectoryTo(const char* path) = 0;
    virtual std::string getAbsolutePath(const char* name) const = 0;
    // The part before the last separator; "." for a bare name.
    virtual std::string getFileDir(const std::string& path) const = 0;
    virtual std::string getFileBasename(const std::string& path, bool keepExtension = true) const = 0;
    virtual boost::intrusive_ptr<IFileList> createFileList() = 0;
    virtual bool existFile(const char* name) const = 0;
    virtual bool existFile(const std::string& name) const = 0;

    virtual boost::intrusive_ptr<IXMLReader> createXMLReader(const char* path) = 0;
    virtual boost::intrusive_ptr<IXMLReader> createXMLReader(IReadFile* file) = 0;
    virtual boost::intrusive_ptr<IXMLReaderUTF8> createXMLReaderUTF8(const char* path) = 0;
    virtual boost::intrusive_ptr<IXMLReaderUTF8> createXMLReaderUTF8(IReadFile* file) = 0;
    // A writer is answered even when the file cannot be made; it then writes nothing.
    virtual boost::intrusive_ptr<CXMLWriter> createXMLWriter(const char* path) = 0;
    virtual boost::intrusive_ptr<CXMLWriter> createXMLWriter(const WriteFilePtr& file) = 0;
    virtual boost::intrusive_ptr<IAttributes> createEmptyAttributes(video::IVideoDriver* driver) = 0;
};

} // namespace io
} // namespace lumora
