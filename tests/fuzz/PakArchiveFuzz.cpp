// Pak archives: the directory is read, then every entry is opened and read to its end.
#include "FuzzInput.h"

#include "ArchiveTestSupport.h"
#include "lumora/archive/PakReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    boost::intrusive_ptr<lumora::io::CPakReader> archive(
        new lumora::io::CPakReader(fuzzsupport::inputFile(data, size, "fuzz.pak"), true, true));
    for (int i = 0; i < archive->getFileCount(); ++i)
        if (lumora::io::ReadFilePtr entry = archive->openFile(archive->getFileInfo(i).simpleName.c_str()))
            lumoratest::readAll(*entry);
    return 0;
}
