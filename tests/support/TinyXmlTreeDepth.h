#pragma once

#include <tinyxml.h>

#include <algorithm>
#include <cstddef>

namespace testsupport {

// The deepest nesting of elements in a TinyXML tree, found without recursion.
inline size_t tinyXmlElementDepth(const TiXmlNode& root) {
    size_t deepest = 0;
    size_t depth = 0;
    const TiXmlNode* node = root.FirstChild();
    while (node) {
        if (node->ToElement()) deepest = std::max(deepest, depth + 1);
        if (node->FirstChild()) {
            ++depth;
            node = node->FirstChild();
            continue;
        }
        while (node && !node->NextSibling() && node != &root) {
            node = node->Parent();
            --depth;
        }
        node = node && node != &root ? node->NextSibling() : nullptr;
    }
    return deepest;
}

} // namespace testsupport
