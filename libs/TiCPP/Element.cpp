/*
 * Reads attributes through one lookup, which answers null both for a missing attribute and for a
 * destroyed element.
 */
#include "TiCPP/Element.h"

namespace ticpp {

const std::string* Element::findAttribute(const std::string& name) const {
    const TiXmlElement* element = GetTiXml();
    return element ? element->Attribute(name) : nullptr;
}

bool Element::HasAttribute(const std::string& name) const {
    return findAttribute(name) != nullptr;
}

std::string Element::GetAttribute(const std::string& name) const {
    return GetAttributeOrDefault(name, std::string());
}

std::string Element::GetAttributeOrDefault(const std::string& name, const std::string& defaultValue) const {
    const std::string* text = findAttribute(name);
    // An attribute that is present but empty gives its empty text, not the default.
    return text ? *text : defaultValue;
}

} // namespace ticpp
