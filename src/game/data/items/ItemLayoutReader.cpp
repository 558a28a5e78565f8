/*
 * Turns the cell lists of an XML file into cells of the caller's grid. Load parses the file once
 * and passes the same document first to the size step, then to the layer step. Every layer cell is
 * looked up by its x and z in that one grid, so ground and item entries with equal coordinates
 * write to the same GridCell. Layers are applied in file order, and where two of them set the same
 * thing the later one wins.
 */
#include "game/data/items/ItemLayoutReader.h"

#include "game/data/world/WorldGrid.h"

#include "TiCPP/ticpp.h"

#include <cstdint>

namespace {

// Calls visit(cell) for each "cell" of the layer's "cells".
template <class Visit> void forEachCell(const ticpp::Element& layer, Visit&& visit) {
    // The false argument makes ticpp return null for a missing element instead of throwing, so a
    // layer without cells is simply empty.
    const ticpp::Element* cells = layer.FirstChildElement("cells", false);
    if (!cells) return;
    for (const ticpp::Node* node = cells->FirstChild("cell", false); node;
         node = node->NextSibling("cell", false))
        if (const ticpp::Element* cell = node->ToElement()) visit(*cell);
}

GridCell& cellOf(WorldGrid& grid, const ticpp::Element& cell) {
    return grid.GetOrAddCell(cell.GetAttribute<int32_t>("x"), cell.GetAttribute<int32_t>("z"));
}

} // namespace

void ItemLayoutReader::Load() {
    ticpp::Document document;
    document.LoadFile(path_);
    ReadDescription(document);
    ReadLayers(document);
}

void ItemLayoutReader::ReadDescription(const ticpp::Document& document) {
    const ticpp::Element* root = document.FirstChildElement(false);
    const ticpp::Element* description = root ? root->FirstChildElement("description", false) : nullptr;
    // Without a description the grid keeps the size it already had.
    if (!description) return;
    grid_->SetSize(int32_t(description->GetAttribute<uint32_t>("width")),
                   int32_t(description->GetAttribute<uint32_t>("height")));
}

void ItemLayoutReader::ReadLayers(const ticpp::Document& document) {
    const ticpp::Element* root = document.FirstChildElement(false);
    const ticpp::Element* layers = root ? root->FirstChildElement("layers", false) : nullptr;
    if (!layers) return;
    for (const ticpp::Node* node = layers->FirstChild("layer", false); node;
         node = node->NextSibling("layer", false)) {
        const ticpp::Element* layer = node->ToElement();
        if (!layer) continue;
        // A layer with no name does not throw here. It matches neither comparison and is skipped,
        // as is a layer with any other name.
        const std::string name = layer->GetAttribute<std::string>("name", false);
        if (name == "ground") ReadGroundLayer(*layer);
        if (name == "item") ReadItemLayer(*layer);
    }
}

void ItemLayoutReader::ReadGroundLayer(const ticpp::Element& layer) {
    forEachCell(layer, [this](const ticpp::Element& cell) {
        GridCell& target = cellOf(*grid_, cell);
        if (cell.HasAttribute("b"))
            target.MakeNestSpot();
        else
            target.MakeOpenGround();
    });
}

void ItemLayoutReader::ReadItemLayer(const ticpp::Element& layer) {
    forEachCell(layer, [this](const ticpp::Element& cell) {
        GridCell& target = cellOf(*grid_, cell);
        // Both flags are written for each listed cell, present or not. A cell with "g" alone gets
        // GTF_BUILDING true and GTF_MONSTER false, even if an earlier layer had set the latter.
        target.SetTerrainFlag(GTF_MONSTER, cell.HasAttribute("r"));
        target.SetTerrainFlag(GTF_BUILDING, cell.HasAttribute("g"));
    });
}
