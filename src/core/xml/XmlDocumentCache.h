#pragma once

#include "TiCPP/ticpp.h"

#include <string>

// The parsed document of an XML data file, read, deciphered (data-file key) and parsed on the first
// request and kept until ClearXmlDocumentCache; later requests for the same path text share it.
// A file that could not be read gives an empty document and is tried again on the next request.
// Not enciphered: TinyXML reads the path itself. Frame thread only.
ticpp::Document* LoadXmlDocument(const std::string& path, bool enciphered);

// Destroys every cached document with all wrappers obtained from it.
void ClearXmlDocumentCache();
