/*
 * Walks a technique-map document node by node and translates its elements into calls on the
 * subclass's hooks. Start tags open a map, group or renderer scope, held as a current id or a
 * wildcard flag, and end tags close it again. A rule is checked against the open scopes and passed
 * on with its technique names resolved where one renderer is named. reportError raises a flag that
 * makes later start tags pass unread until the failing element ends. Names and tables are reset
 * once the root element is found, so the hooks run in the order beginTables, selectTable and
 * addRule, finish.
 */
#include "lumora/video/material/TechniqueMapsReader.h"

#include "lumora/core/ILogger.h"
#include "lumora/core/Printer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/MaterialRendererManager.h"

#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr char kRootElement[] = "LUMORATECHNIQUEMAPS";
constexpr char kWildcard[] = "*";
constexpr char kEscapedWildcard[] = "\\*";
// This array and the two after it are indexed by EAttribute, so their order must follow EA_ID,
// EA_REF.
constexpr const char* kAttributeNames[] = {"id", "ref"};
constexpr const char* kMissingAttribute[] = {"missing id attribute", "missing ref attribute"};
constexpr const char* kEmptyAttribute[] = {"empty id attribute", "empty ref attribute"};
// Indexed by the name kind: ETMK_MAP is 0 and ETMK_GROUP is 1.
constexpr const char* kScopeElements[] = {"map", "group"};

bool is(const char* text, const char* expected) {
    return text && std::strcmp(text, expected) == 0;
}

// "*" stands for every technique; "\*" for a technique named "*".
const char* unescape(const char* value) {
    return is(value, kEscapedWildcard) ? kWildcard : value;
}

} // namespace

IMaterialTechniqueMapsReader::IMaterialTechniqueMapsReader(CMaterialRendererManager* manager,
                                                           IVideoDriver* driver, bool loadFlag)
    : manager_(manager), driver_(driver), loadFlag_(loadFlag) {}

bool IMaterialTechniqueMapsReader::read(io::IXMLReaderUTF8* xml) {
    if (!xml) return false;
    try {
        return readDocument(*xml);
    } catch (const std::bad_alloc&) {
        os::Printer::log("technique maps too large for memory: none kept", ELL_ERROR);
        // The names are dropped as well, so that no ids remain for tables that were not kept.
        clearNames(ETMK_MAP);
        clearNames(ETMK_GROUP);
        return false;
    }
}

bool IMaterialTechniqueMapsReader::readDocument(io::IXMLReaderUTF8& document) {
    io::IXMLReaderUTF8* xml = &document;
    if (!xml->read()) {
        os::Printer::log("empty document", ELL_ERROR);
        return false;
    }
    // Nodes ahead of the root element are passed over. Nothing has been cleared yet, so a document
    // without the root leaves the earlier names and tables as they were.
    while (xml->getNodeType() != io::XML_NODE_ELEMENT || !is(xml->getNodeName(), kRootElement)) {
        if (!xml->read()) {
            os::Printer::log("not a Lumora Technique Maps file", ELL_ERROR);
            return false;
        }
    }
    clearNames(ETMK_MAP);
    clearNames(ETMK_GROUP);
    beginTables();
    // This group takes id 0, the group of the table that a map declaration creates. A
    // default_group element can put another name in its place.
    getOrAddID(ETMK_GROUP, "default");

    while (xml->read()) {
        const char* name = xml->getNodeName();
        if (xml->getNodeType() == io::XML_NODE_ELEMENT) {
            onStart(*xml);
        } else if (xml->getNodeType() == io::XML_NODE_ELEMENT_END) {
            // Reading stops at the root's end tag, so nodes after it are not looked at.
            if (is(name, kRootElement)) break;
            onEnd(name ? name : "");
        }
    }
    // A document without maps still counts as read. finish is not called then, and the leftover
    // group names are removed.
    if (getCount(ETMK_MAP) > 0) {
        finish();
    } else {
        clearNames(ETMK_MAP);
        clearNames(ETMK_GROUP);
    }
    return true;
}

// currentElement_ is set before the handler runs, because reportError logs it and onEnd compares
// end tags with it. Unknown elements are ignored and leave it alone.
void IMaterialTechniqueMapsReader::onStart(io::IXMLReaderUTF8& xml) {
    const char* name = xml.getNodeName();
    if (error_ || !name) return;
    if (is(name, "map") || is(name, "group")) {
        currentElement_ = name;
        onScope(xml, is(name, "map") ? ETMK_MAP : ETMK_GROUP);
    } else if (is(name, "renderer")) {
        currentElement_ = name;
        onRenderer(xml);
    } else if (is(name, "rule")) {
        currentElement_ = name;
        onRule(xml);
    } else if (is(name, "default_group")) {
        currentElement_ = name;
        onDefaultGroup(xml);
    }
}

void IMaterialTechniqueMapsReader::onEnd(const std::string& element) {
    // An element's error ends with the element: later elements are read again.
    if (error_ && element == currentElement_) error_ = false;
    for (uint32_t kind : {ETMK_MAP, ETMK_GROUP}) {
        if (element != kScopeElements[kind]) continue;
        current(kind) = CTechniqueMapTables::kNone;
        wildcard(kind) = false;
        leaveTable(kind);
    }
    if (element == "renderer") {
        currentRenderer_ = kNoRenderer;
        rendererWildcard_ = false;
    }
}

// A scope is open when it has either an id or the wildcard; the wildcard leaves the id at kNone.
bool IMaterialTechniqueMapsReader::inScope(uint32_t kind) const {
    return kind == ETMK_MAP ? (currentMap_ != CTechniqueMapTables::kNone || mapWildcard_)
                            : (currentGroup_ != CTechniqueMapTables::kNone || groupWildcard_);
}

IMaterialTechniqueMapsReader::EAttributeResult
IMaterialTechniqueMapsReader::readAttribute(io::IXMLReaderUTF8& xml, EAttribute attribute,
                                            std::string& name) {
    const char* value = xml.getAttributeValue(kAttributeNames[attribute]);
    if (!value) {
        reportError(kMissingAttribute[attribute]);
        return EAR_ERROR;
    }
    if (!*value) {
        reportError(kEmptyAttribute[attribute]);
        return EAR_ERROR;
    }
    // The raw value is compared before unescape runs, so "\*" comes out as the name "*" and not as
    // the wildcard.
    if (is(value, kWildcard)) return EAR_WILDCARD;
    name = unescape(value);
    return EAR_NAME;
}

// An outermost map or group is a declaration and is named by "id"; one inside the other kind or
// inside a renderer is a reference and uses "ref". If "m" is the first map and "g" the first group
// after the default, a group with ref "g" inside the map with id "m" selects the pair (0, 1).
void IMaterialTechniqueMapsReader::onScope(io::IXMLReaderUTF8& xml, uint32_t kind) {
    const uint32_t other = kind == ETMK_MAP ? ETMK_GROUP : ETMK_MAP;
    if (inScope(kind)) {
        reportError("presence in wrong scope");
        return;
    }
    const bool declaration = !inScope(other) && currentRenderer_ == kNoRenderer && !rendererWildcard_;
    std::string name;
    const EAttributeResult result = readAttribute(xml, declaration ? EA_ID : EA_REF, name);
    if (result == EAR_ERROR) return;
    if (result == EAR_WILDCARD) {
        // No table is selected for a wildcard; the subclass has to find the matching ones when a
        // rule arrives.
        wildcard(kind) = true;
        return;
    }
    const int32_t id = getOrAddID(kind, name);
    if (id == CTechniqueMapTables::kNone) {
        reportError(kind == ETMK_MAP ? "undeclared map" : "undeclared group");
        return;
    }
    // The id must be stored before selectTable, since the builder makes a table current only when
    // its key equals the current ids.
    current(kind) = id;
    if (declaration) {
        // A declared map always has a table for the default group.
        if (kind == ETMK_MAP) selectTable({id, 0});
    } else if (current(other) != CTechniqueMapTables::kNone) {
        selectTable({currentMap_, currentGroup_});
    }
}

// The element has to come before the first map and before other groups, and is accepted once.
// "default" is already registered at this point, so a count of 2 means that another group was
// added.
void IMaterialTechniqueMapsReader::onDefaultGroup(io::IXMLReaderUTF8& xml) {
    if (defaultGroupRead_ || getCount(ETMK_GROUP) >= 2 || getCount(ETMK_MAP) > 0) {
        reportError("misplaced default_group");
        return;
    }
    defaultGroupRead_ = true;
    // Tested before the names are cleared, so a rejected wildcard leaves the "default" group
    // registered.
    if (is(xml.getAttributeValue(kAttributeNames[EA_ID]), kWildcard)) {
        reportError("wildcard not allowed");
        return;
    }
    // Clearing first gives the new name id 0, the one that map declarations use.
    clearNames(ETMK_GROUP);
    std::string name;
    if (readAttribute(xml, EA_ID, name) == EAR_NAME) getOrAddID(ETMK_GROUP, name);
}

// A renderer is named by "url" or, without one, by "ref". The url "water.xml#water" splits into
// the file "water.xml" and the name "water"; a url without "#" is a name alone, and then no file
// is loaded.
void IMaterialTechniqueMapsReader::onRenderer(io::IXMLReaderUTF8& xml) {
    if (currentRenderer_ != kNoRenderer || rendererWildcard_) {
        reportError("presence in wrong scope");
        return;
    }
    std::string name;
    if (const char* url = xml.getAttributeValue("url")) {
        const char* hash = std::strchr(url, '#');
        const std::string file = hash ? std::string(url, hash) : std::string();
        name = hash ? hash + 1 : url;
        currentRenderer_ = manager_->getRendererID(name.c_str());
        // The effect file is loaded just for a name that the manager does not have yet.
        if (currentRenderer_ == kNoRenderer && !file.empty()) {
            if (!manager_->constructEffectFromFile(*driver_, file.c_str(), name.c_str(), loadFlag_,
                                                   currentRenderer_)) {
                reportError("effect file not found", file.c_str());
                return;
            }
        }
    } else {
        switch (readAttribute(xml, EA_REF, name)) {
        case EAR_WILDCARD:
            rendererWildcard_ = true;
            return;
        case EAR_ERROR:
            // A missing ref gets a second message that mentions url too; an empty ref gets one
            // message.
            if (!xml.getAttributeValue(kAttributeNames[EA_REF])) reportError("missing url or ref attribute");
            return;
        case EAR_NAME:
            currentRenderer_ = manager_->getRendererID(name.c_str());
            break;
        }
    }
    if (currentRenderer_ == kNoRenderer) reportError("renderer not found", name.c_str());
}

void IMaterialTechniqueMapsReader::onRule(io::IXMLReaderUTF8& xml) {
    const bool renderer = currentRenderer_ != kNoRenderer || rendererWildcard_;
    // A named map alone is not enough for a rule: it takes a map and a group by name, or a
    // wildcard for at least one of them.
    const bool tables =
        (currentMap_ != CTechniqueMapTables::kNone && currentGroup_ != CTechniqueMapTables::kNone) ||
        mapWildcard_ || groupWildcard_;
    if (!renderer || !tables) {
        reportError("presence in wrong scope");
        return;
    }
    // The reader may reuse its buffer between attribute reads: keep copies.
    const char* fromValue = xml.getAttributeValue("from");
    const std::string from = fromValue ? unescape(fromValue) : "";
    // Taken from the raw value, because after unescape a technique named "*" would look like the
    // wildcard.
    const bool fromAll = is(fromValue, kWildcard);
    const char* toValue = xml.getAttributeValue("to");
    const std::string to = toValue ? unescape(toValue) : "";
    if (!fromValue || !toValue) {
        reportError("missing rule attribute", fromValue ? "to" : "from");
        return;
    }
    // Both pointers refer to the local copies, which outlive the addRule calls below.
    const char* fromName = fromAll ? nullptr : from.c_str();
    const char* toName = to.c_str();
    // With the renderer wildcard there is no single renderer to resolve the names against, so they
    // go on as text with 255 for both ids.
    if (rendererWildcard_) {
        addRule(fromName, kAllTechniques, toName, kAllTechniques);
        return;
    }
    const CMaterialRenderer* target = manager_->getRenderer(currentRenderer_);
    if (!target) return;
    const uint8_t source = fromName ? target->getTechniqueID(fromName) : kAllTechniques;
    const uint8_t destination = target->getTechniqueID(toName);
    // The from name is tested first, so it is the one reported when both are unknown. A null
    // fromName skips that test, as kAllTechniques did not come from a lookup.
    const char* unknown = (fromName && source == CMaterialRenderer::kNoTechnique) ? fromName
                          : destination == CMaterialRenderer::kNoTechnique        ? toName
                                                                                  : nullptr;
    if (unknown) {
        const std::string detail = std::string(unknown) + " in renderer " + target->getName();
        reportError("unknown technique name", detail.c_str());
        return;
    }
    addRule(fromName, source, toName, destination);
}

// Setting error_ is what makes onStart skip the rest of the element. The element name is logged
// with a hint such as "renderer not found:water".
void IMaterialTechniqueMapsReader::reportError(const char* text, const char* detail) {
    error_ = true;
    const std::string hint = detail ? std::string(text) + ":" + detail : std::string(text);
    os::Printer::logWithHint(currentElement_.c_str(), hint.c_str(), ELL_ERROR);
}

} // namespace video
} // namespace lumora
