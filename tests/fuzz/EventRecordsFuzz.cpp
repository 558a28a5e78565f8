// Framework event records read one after another from the input until one does not read.
#include "FuzzInput.h"

#include "twf/event/ByteStream.h"
#include "twf/event/EventSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twf::ByteStream stream;
    // The stream takes whole 16-bit units: an odd last byte is left out.
    for (size_t i = 0; i + 1 < size; i += 2)
        stream.writeU16(static_cast<uint16_t>(data[i] | data[i + 1] << 8));
    const twf::EventSerializer serializer;
    twf::CoreEvent::DataType slot;
    while (serializer.deserialize(stream, slot)) {
    }
    return 0;
}
