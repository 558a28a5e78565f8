// Musepack files for the audio engine: the stream is opened, then decoded, sought, looped and started
// over, once as it reports its rate and once at the rate the game may give.
#include "DecoderRun.h"
#include "FuzzInput.h"

#include "zel/decoder/DecoderMPC8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int32_t kGivenRate = 22050;
    fuzzsupport::decodeInput(data, size, zel::CreateDecoderMPC8(nullptr));
    const zel::MPC8Params given{kGivenRate};
    fuzzsupport::decodeInput(data, size, zel::CreateDecoderMPC8(&given));
    return 0;
}
