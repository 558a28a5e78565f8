// The stored text of the device identity: a block that does not parse is refused, one that parses
// writes back to the same bytes.
#include "FuzzInput.h"

#include "online/nexa/Twuid.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> bytes;
    if (!nexa::TWUID::ParseDescription(text, bytes)) return 0;
    std::vector<uint8_t> again;
    const std::string written = nexa::TWUID::DescriptionText(bytes.data(), bytes.size());
    if (!nexa::TWUID::ParseDescription(written, again) || again != bytes) std::abort();
    return 0;
}
