// WAV files for the audio engine: the format is read, then the sound decoded, sought and looped.
#include "DecoderRun.h"
#include "FuzzInput.h"

#include "zel/decoder/DecoderMSWav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::decodeInput(data, size, zel::CreateDecoderMSWav(nullptr));
    return 0;
}
