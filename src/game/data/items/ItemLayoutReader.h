#pragma once

#include <string>

class WorldGrid;

namespace ticpp {
class Document;
class Element;
} // namespace ticpp

// Reads an item's ".layer" file into its footprint grid: the size, then the cells of the "ground"
// and "item" layers. Missing numbers read as 0 and missing elements as empty.
class ItemLayoutReader {
public:
    ItemLayoutReader(std::string path, WorldGrid& grid) : path_(std::move(path)), grid_(&grid) {}

    void Load();
    void ReadDescription(const ticpp::Document& document);
    void ReadLayers(const ticpp::Document& document);
    // Open ground, or a nest spot where the cell has "b" (whatever its value).
    void ReadGroundLayer(const ticpp::Element& layer);
    // "r" and "g" as present; "b" and the state flags stay.
    void ReadItemLayer(const ticpp::Element& layer);

private:
    std::string path_;
    WorldGrid* grid_;
};
