/*
 * Gives template readers their common parsing steps: opening a document, reading optional
 * attributes, and collecting placements and sound names. Results go into fields or lists supplied
 * by the caller. The sound functions depend on a static table that the constructor fills, which is
 * why they need a reader object while the other helpers are static.
 */
#include "game/data/templates/TemplateXmlReader.h"

#include "core/xml/XmlDocumentCache.h"
#include "engine/templates/EntityTemplate.h"

#include "TiCPP/ticpp.h"

#include <locale>
#include <sstream>

namespace {

// The event names a "sounds" element may give, with their animation-event keys, in key order.
const std::pair<int32_t, const char*> kAnimationEvents[] = {
    {8, "itemStart"}, {9, "itemEnd"}, {15, "attack"}, {16, "bored"},
    {17, "eat"},      {18, "happy"},  {19, "hurt"},   {20, "ko"},
};

// The field's type picks T, so the same attribute text is converted as a float, an integer or a
// bool according to what it fills.
template <typename T> void readIfPresent(const ticpp::Element& element, const char* name, T& field) {
    if (element.HasAttribute(name)) field = element.GetAttribute<T>(name);
}

// A local static is built on first use, so the table exists even for a reader constructed during
// static initialisation.
std::map<int32_t, std::string>& keyTable() {
    static std::map<int32_t, std::string> table;
    return table;
}

} // namespace

TemplateXmlReader::TemplateXmlReader() {
    std::map<int32_t, std::string>& table = keyTable();
    // Only the first reader fills the table. It does not change after that, so references from
    // AnimationEventKeys keep showing the same content.
    if (!table.empty()) return;
    for (const auto& [key, name] : kAnimationEvents)
        table.emplace(key, name);
}

const std::map<int32_t, std::string>& TemplateXmlReader::AnimationEventKeys() {
    return keyTable();
}

const ticpp::Element* TemplateXmlReader::LoadRoot(const std::string& path) {
    // The element returned is part of the document, and nothing here frees either, so callers only
    // borrow it. A document without an element gives null as well.
    const ticpp::Document* document = LoadXmlDocument(path, true);
    return document ? document->FirstChildElement(false) : nullptr;
}

TemplateXmlReader::SoundNames TemplateXmlReader::ReadSoundNames(const ticpp::Element& sounds) const {
    SoundNames names;
    // An attribute attack="roar1" becomes {15, "roar1"}. An absent event gets no entry at all, so
    // callers can tell it from an empty name.
    for (const auto& [key, event] : keyTable())
        if (sounds.HasAttribute(event)) names.emplace(key, sounds.GetAttribute(event));
    return names;
}

void TemplateXmlReader::ApplySoundNames(const ticpp::Element& sounds, EntityTemplate& target) const {
    // The temporary map lives until the loop ends, so the references to its entries stay valid
    // throughout.
    for (const auto& [key, name] : ReadSoundNames(sounds))
        target.AddSoundName(key, name);
}

std::pair<std::string, bool> TemplateXmlReader::ReadOptionalAttribute(const ticpp::Element& element,
                                                                      const char* name) {
    // The flag separates a missing attribute from an empty one, since both give empty text.
    if (!element.HasAttribute(name)) return {std::string(), false};
    return {element.GetAttribute(name), true};
}

void TemplateXmlReader::ReadIfPresent(const ticpp::Element& element, const char* name, float& field) {
    readIfPresent(element, name, field);
}

void TemplateXmlReader::ReadIfPresent(const ticpp::Element& element, const char* name, int32_t& field) {
    readIfPresent(element, name, field);
}

void TemplateXmlReader::ReadIfPresent(const ticpp::Element& element, const char* name, bool& field) {
    readIfPresent(element, name, field);
}

std::string TemplateXmlReader::FirstWord(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // Stays empty when the text holds nothing but blanks, because the extraction then fails.
    std::string word;
    in >> word;
    return word;
}

void TemplateXmlReader::ReadPlacementList(const ticpp::Element& parent, std::vector<Placement>& list,
                                          const char* childName) {
    for (const ticpp::Node* node = parent.FirstChild(childName, false); node;
         node = node->NextSibling(childName, false)) {
        const ticpp::Element* child = node->ToElement();
        // A matching node that is not an element carries no attributes and is passed over.
        if (!child) continue;
        Placement placement;
        placement.templateName = FirstWord(child->GetAttribute("guid"));
        placement.nodeName = child->GetAttribute("node");
        placement.position.X = child->GetAttribute<float>("x", false);
        placement.position.Y = child->GetAttribute<float>("y", false);
        placement.position.Z = child->GetAttribute<float>("z", false);
        list.push_back(std::move(placement));
    }
}
