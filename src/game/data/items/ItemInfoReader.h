#pragma once

#include "game/data/templates/TemplateXmlReader.h"

#include <string>

class ItemTemplate;

namespace ticpp {
class Element;
}

// Reads an item's info.xml into its template: need items, the need served, effects, decors, sounds.
class ItemInfoReader : public TemplateXmlReader {
public:
    explicit ItemInfoReader(std::string path) : path_(std::move(path)) {}

    void Read(ItemTemplate& target);
    // Category 3 for the type "need_item", else 0.
    void ReadKind();
    // "class" and "level"; a missing one keeps the template's value.
    void ReadNeed(const ticpp::Element& need);

private:
    std::string path_;
    ItemTemplate* template_ = nullptr;
};
