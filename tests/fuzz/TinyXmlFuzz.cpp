// Texts handed to TinyXML through the access layer, as the game reads its constants file. Besides
// not crashing, the nesting scan that guards TinyXML must never count less than TinyXML then builds.
#include "FuzzInput.h"

#include "TiCPP/ElementNesting.h"
#include "TiCPP/ticpp.h"
#include "core/constants/ConstantsLoader.h"
#include "core/constants/ConstantsTable.h"
#include "support/TinyXmlTreeDepth.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzsupport::inputText(data, size);
    ticpp::Document document;
    document.Parse(text, false);
    const size_t scanned =
        ticpp::detail::deepestElementNesting(ticpp::detail::paddedForParsing(text).c_str(),
                                             TIXML_ENCODING_UNKNOWN, ticpp::detail::kMaxElementNesting);
    if (testsupport::tinyXmlElementDepth(*document.GetTiXml()) > scanned) std::abort();
    ConstantsTable table;
    ConstantsLoader::LoadText(text, table);
    return 0;
}
