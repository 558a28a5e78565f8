// Attribute containers read from XML, as scene files carry them, then written back and released.
#include "FuzzInput.h"

#include "MemoryWriteFile.h"
#include "lumora/io/CAttributes.h"
#include "lumora/io/XMLAttributes.h"
#include "lumora/xml/XMLReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumora::io;
    boost::intrusive_ptr<CAttributes> attributes(new CAttributes());
    CXMLAttributesReader(createWideXMLReader(fuzzsupport::inputFile(data, size, "fuzz.xml").get()), false)
        .read(attributes.get());
    boost::intrusive_ptr<lumoratest::MemoryWriteFile> out(new lumoratest::MemoryWriteFile());
    CXMLAttributesWriter(new CXMLWriter(out), true).write(attributes.get());
    return 0;
}
