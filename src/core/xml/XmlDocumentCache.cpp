/*
 * Keeps parsed XML documents in a map keyed by path; callers get pointers into it, which stay
 * valid while other paths are added.
 */
#include "core/xml/XmlDocumentCache.h"

#include "core/cipher/EncipheredText.h"
#include "core/xml/XmlFileSource.h"

#include <map>
#include <vector>

namespace {

std::map<std::string, ticpp::Document>& cache() {
    static std::map<std::string, ticpp::Document> documents;
    return documents;
}

} // namespace

ticpp::Document* LoadXmlDocument(const std::string& path, bool enciphered) {
    ticpp::Document& document = cache()[path];
    // The key ignores `enciphered`: once a document has content, it is returned whichever way it
    // was loaded.
    if (!document.NoChildren()) return &document;
    if (enciphered) {
        std::vector<uint8_t> bytes;
        if (GetXmlFileSource().ReadFile(path, bytes))
            document.Parse(DecipherText(bytes.data(), bytes.size(), DataFileKey()), false);
    } else {
        document.LoadFile(path);
    }
    return &document;
}

void ClearXmlDocumentCache() {
    cache().clear();
}
