/*
 * Measures how deep a text nests its elements and lets TinyXML parse it only within the limit.
 */
#include "TiCPP/BoundedParse.h"

namespace ticpp {

bool ParseBounded(TiXmlDocument& document, const std::string& text, size_t maxNesting,
                  TiXmlEncoding encoding) {
    const std::string padded = detail::paddedForParsing(text);
    if (detail::deepestElementNesting(padded.c_str(), encoding, maxNesting) > maxNesting) {
        // TinyXML keeps the first error it is given, so an earlier one would otherwise stay.
        document.ClearError();
        document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, encoding);
        return false;
    }
    document.Parse(padded.c_str(), nullptr, encoding);
    return !document.Error();
}

} // namespace ticpp
