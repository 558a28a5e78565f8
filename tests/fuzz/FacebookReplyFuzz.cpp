// Facebook method replies as the network may bring them, decoded.
#include "FuzzInput.h"

#include "platform/facebook/FacebookReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    platform::decodeFacebookReply(fuzzsupport::inputText(data, size), error);
    return 0;
}
