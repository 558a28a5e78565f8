#pragma once

#include "SlimXml/XmlNode.h"

#include <cstddef>
#include <string>

namespace slim {

// A small XML tree parsed in place: names, values and comments point into the loaded buffer, which
// the document keeps for its whole life. Single-byte text only: byte-order marks and UTF-8 text
// are refused; no entities, no checks of closing-tag names.
struct XmlDocument : XmlNode {
    // The deepest nesting of elements read or written; a deeper text or tree is refused.
    static constexpr int kMaxNesting = 256;

    XmlDocument();
    ~XmlDocument();

    // False when the file cannot be opened or its text is refused or does not parse; the document
    // is then empty. A text nested deeper than kMaxNesting is refused.
    bool loadFromFile(const char* filename);
    // `data` must come from new[]: once accepted the document owns it (a refused buffer stays the
    // caller's). A parse that fails part-way leaves what was built, and the buffer the document's.
    bool loadFromMemory(char* data, size_t size);
    // Parses a copy of the bytes, which the document owns whatever the result; false as for a file,
    // with the document left empty.
    bool loadFromCopy(const char* bytes, size_t size);
    // The tree as text: the declaration, then each child with tab indents and "\r\n" line ends, no
    // escaping. Only encoding 0 exists. A tree nested deeper than kMaxNesting gives the empty text.
    std::string save(int encoding = 0) const;

    char* buffer;

private:
    void clear();
    bool load(char* data, size_t size, bool owned);
    bool parse(char* data, size_t size);
};

} // namespace slim
