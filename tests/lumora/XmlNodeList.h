#pragma once

#include "lumora/core/TextWidth.h"
#include "lumora/xml/IIrrXMLReader.h"
#include "lumora/xml/XMLReader.h"

#include "ArchiveTestSupport.h"
#include "support/XmlEncoder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace lumoratest {

inline std::string narrowText(const char* text) {
    return text ? text : "<null>";
}

inline std::string narrowText(const wchar_t* text) {
    return text ? lumora::core::narrow(text) : "<null>";
}

// Every node a reader reports, one line each: type, name or text, then the attributes held.
template <class char_type, class super_class>
std::vector<std::string> readNodeList(lumora::io::IIrrXMLReader<char_type, super_class>& reader,
                                      int limit = 1000) {
    std::vector<std::string> nodes;
    while (static_cast<int>(nodes.size()) < limit && reader.read()) {
        std::string line = std::to_string(reader.getNodeType()) + ":" + narrowText(reader.getNodeName());
        for (int i = 0; i < reader.getAttributeCount(); ++i)
            line +=
                " " + narrowText(reader.getAttributeName(i)) + "=" + narrowText(reader.getAttributeValue(i));
        if (reader.isEmptyElement()) line += " /";
        nodes.push_back(line);
    }
    return nodes;
}

// A text and the node list it reads as.
struct XmlCase {
    const char* text;
    std::vector<std::string> nodes;
};

// Each text, in each encoding, reads as its node list through the narrow and the wide reader.
inline void expectNodeLists(const std::vector<XmlCase>& cases,
                            std::initializer_list<testsupport::XmlEncoding> encodings) {
    for (const XmlCase& c : cases) {
        SCOPED_TRACE(c.text);
        for (testsupport::XmlEncoding encoding : encodings) {
            const std::string bytes = testsupport::encodeXmlText(std::string(c.text), encoding);
            EXPECT_EQ(readNodeList(*lumora::io::createNarrowXMLReader(memoryFile(bytes).get())), c.nodes);
            EXPECT_EQ(readNodeList(*lumora::io::createWideXMLReader(memoryFile(bytes).get())), c.nodes);
        }
    }
}

} // namespace lumoratest
