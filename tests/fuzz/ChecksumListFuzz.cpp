// Checksum lists read from the sandbox's bundle, with and without checksums, then asked about.
#include "FuzzFiles.h"
#include "FuzzInput.h"

#include "twf/fs/FileChecksums.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::bundleFile("checksums.txt", fuzzsupport::inputText(data, size));
    twf::FileChecksums& checksums = twf::FileChecksums::instance();
    for (bool dynamic : {false, true}) {
        checksums.clear();
        checksums.load("checksums.txt", dynamic);
        checksums.isListed("data.bin");
        checksums.verify("data.bin", data, size);
    }
    checksums.clear();
    return 0;
}
