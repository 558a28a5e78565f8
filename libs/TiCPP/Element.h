#pragma once

#include "TiCPP/Convert.h"
#include "TiCPP/NodeImp.h"

#include <string>

namespace ticpp {

class Element : public NodeImp<TiXmlElement> {
public:
    bool HasAttribute(const std::string& name) const;
    // The attribute's text; empty when it is missing.
    std::string GetAttribute(const std::string& name) const;
    std::string GetAttributeOrDefault(const std::string& name, const std::string& defaultValue) const;

    // The attribute converted to T (see FromText); T's zero value when it is missing. The flag
    // changes nothing.
    template <class T> T GetAttribute(const std::string& name, bool required = true) const {
        const std::string* text = findAttribute(name);
        return text ? FromText<T>(*text) : T();
    }

private:
    friend class detail::TrackedDocument;
    Element(TiXmlElement* node, RefRecord* record) : NodeImp(node, record, false) {}

    const std::string* findAttribute(const std::string& name) const;
};

} // namespace ticpp
