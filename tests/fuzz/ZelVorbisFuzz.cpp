// Ogg Vorbis files for the audio engine: the stream is opened, then decoded, looped and started over.
#include "DecoderRun.h"
#include "FuzzInput.h"

#include "zel/decoder/DecoderStbVorbis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::decodeInput(data, size, zel::CreateDecoderStbVorbis(nullptr));
    return 0;
}
