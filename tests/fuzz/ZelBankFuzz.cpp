// Sound banks for the audio engine: the index or the local headers are read, then an entry opened
// and read to its end.
#include "FuzzInput.h"

#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"

#include <unistd.h>

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char path[] = "/tmp/zelbankfuzz-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) return 0;
    const bool written = write(descriptor, data, size) == static_cast<ssize_t>(size);
    close(descriptor);
    zel::FileSystemInterface* fs = zel::GetFileSystem();
    if (written && fs->AddArchive(path, true, true, true) == 0) {
        for (const char* name : {"a.wav", "dir/b.wav", "Door.wav"}) {
            if (zel::FileInterface* file = fs->Open(name, zel::kModeRB)) {
                char bytes[256];
                while (file->Read(bytes, 1, sizeof(bytes)) > 0) {
                }
                file->Seek(-3, 2);
                fs->Close(file);
            }
        }
    }
    zel::DestroyFileSystem();
    unlink(path);
    return 0;
}
