#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string>

namespace ticpp::detail {

// TinyXML's parser and its release of a tree recurse once per level of nested elements, so a deep
// enough text overflows the stack. Texts nested deeper than this are refused before TinyXML sees them.
constexpr size_t kMaxElementNesting = 256;

// The text as TinyXML is handed it: cut at its first zero byte and followed by zero bytes, since
// TinyXML steps over a whole UTF-8 sequence even where the text ends inside one.
std::string paddedForParsing(const std::string& text);

// How deep TinyXML's parser nests elements reading a padded text with the given encoding, never less
// than it does: the scan follows TinyXML's own reading of every construct, and where the encoding is
// left to TinyXML it takes the deeper of the two readings a declaration can lead to. It stops once it
// passes `limit`.
size_t deepestElementNesting(const char* padded, TiXmlEncoding encoding, size_t limit);

} // namespace ticpp::detail
