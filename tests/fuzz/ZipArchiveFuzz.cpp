// Zip archives: the table is read, then every entry is opened and read to its end.
#include "FuzzInput.h"

#include "ArchiveTestSupport.h"
#include "lumora/archive/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    boost::intrusive_ptr<lumora::io::CZipReader> archive(
        new lumora::io::CZipReader(fuzzsupport::inputFile(data, size, "fuzz.zip"), true, true, 0));
    for (int i = 0; i < archive->getFileCount(); ++i)
        if (lumora::io::ReadFilePtr entry = archive->openFile(archive->getFileInfo(i).simpleName.data()))
            lumoratest::readAll(*entry);
    return 0;
}
