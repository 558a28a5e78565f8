// The engine's XML pull reader, narrow and wide, over any bytes: every node and attribute is read.
#include "FuzzInput.h"

#include "lumora/xml/XMLReader.h"

#include <cwchar>

namespace {

template <class Reader> void readAll(Reader& reader) {
    while (reader.read()) {
        reader.getNodeName();
        reader.isEmptyElement();
        for (int i = 0; i < reader.getAttributeCount(); ++i) {
            reader.getAttributeName(i);
            reader.getAttributeValueAsFloat(i);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumora::io::ReadFilePtr file = fuzzsupport::inputFile(data, size, "fuzz.xml");
    readAll(*lumora::io::createNarrowXMLReader(file.get()));
    file->seek(0);
    readAll(*lumora::io::createWideXMLReader(file.get()));
    return 0;
}
