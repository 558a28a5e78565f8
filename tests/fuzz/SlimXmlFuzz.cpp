// The online libraries' small XML DOM over any bytes: parsed, written back and released.
#include "FuzzInput.h"

#include "SlimXml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char* buffer = new char[size];
    if (size) std::memcpy(buffer, data, size);
    slim::XmlDocument document;
    // An accepted buffer belongs to the document, also when the parse fails part-way.
    document.loadFromMemory(buffer, size);
    if (document.buffer != buffer) delete[] buffer;
    document.save();
    slim::XmlDocument copied;
    copied.loadFromCopy(reinterpret_cast<const char*>(data), size);
    copied.save();
    return 0;
}
