#pragma once

#include "TiCPP/ElementNesting.h"

#include <tinyxml.h>

#include <cstddef>
#include <string>

namespace ticpp {

// TinyXML parses and releases a tree recursively, once per level of nested elements: every reader of
// outside XML parses through here, with a nesting its thread's stack can take. A text nested deeper
// than `maxNesting` is not handed to TinyXML: the document gets TinyXML's general error and keeps its
// tree as it was. True when the text parsed without an error.
bool ParseBounded(TiXmlDocument& document, const std::string& text,
                  size_t maxNesting = detail::kMaxElementNesting,
                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

} // namespace ticpp
