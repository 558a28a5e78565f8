#pragma once

#include "game/data/templates/Placement.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class EntityTemplate;

namespace ticpp {
class Element;
}

// The base of the readers of template info.xml files. It owns the process-wide table of the
// animation-event names a "sounds" element may give, filled by the first reader constructed.
class TemplateXmlReader {
public:
    using SoundNames = std::map<int32_t, std::string>;

    TemplateXmlReader();
    virtual ~TemplateXmlReader() = default;

    // Key -> event name, in key order; empty until a reader is constructed.
    static const std::map<int32_t, std::string>& AnimationEventKeys();

    // The root element of the deciphered document at the path, none when it cannot be read.
    static const ticpp::Element* LoadRoot(const std::string& path);

    // The sound-event names of a "sounds" element by key: one attribute per event name of the table
    // (exact case); other attributes are ignored.
    SoundNames ReadSoundNames(const ticpp::Element& sounds) const;
    // Adds the names read from the element to the template, in key order; a key it has keeps its name.
    void ApplySoundNames(const ticpp::Element& sounds, EntityTemplate& target) const;

    // The attribute's text and whether it was there.
    static std::pair<std::string, bool> ReadOptionalAttribute(const ticpp::Element& element,
                                                              const char* name);

    // The attribute converted into the field when present; a missing one keeps the field.
    static void ReadIfPresent(const ticpp::Element& element, const char* name, float& field);
    static void ReadIfPresent(const ticpp::Element& element, const char* name, int32_t& field);
    static void ReadIfPresent(const ticpp::Element& element, const char* name, bool& field);

    // Appends a placement for each child of the parent named childName, in document order; the list
    // is not cleared first. The guid ends at its first blank; absent numbers are 0.
    static void ReadPlacementList(const ticpp::Element& parent, std::vector<Placement>& list,
                                  const char* childName);
    static void ReadFxPlacements(const ticpp::Element& effects, std::vector<Placement>& list) {
        ReadPlacementList(effects, list, "fx");
    }
    static void ReadStaticDecorPlacements(const ticpp::Element& decors, std::vector<Placement>& list) {
        ReadPlacementList(decors, list, "staticDecor");
    }

    // The first word of the text, as a stream extraction gives it.
    static std::string FirstWord(const std::string& text);
};
