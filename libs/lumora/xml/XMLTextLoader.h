#pragma once

#include "lumora/io/IReadFile.h"
#include "lumora/xml/IIrrXMLReader.h"

#include <vector>

namespace lumora {
namespace io {

// Reads a whole XML file from its position, detects a UTF-16 or UTF-32 byte-order mark (a UTF-8 mark is
// not one: its bytes stay in the text) and converts one code unit to one character of the reader's type,
// without decoding. A character cut by the end of the file is dropped and the text ends in one zero
// character. False for an unreadable or empty file.
template <class char_type>
bool loadXMLText(IReadFile& file, std::vector<char_type>& text, ETEXT_FORMAT& sourceFormat);

} // namespace io
} // namespace lumora
