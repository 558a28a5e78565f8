// Item footprint ".layer" files read into a footprint grid.
#include "FuzzFiles.h"
#include "FuzzInput.h"

#include "game/data/items/ItemLayoutReader.h"
#include "game/data/world/WorldGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::bundleFile("item.layer", fuzzsupport::inputText(data, size));
    WorldGrid footprint;
    ItemLayoutReader(path, footprint).Load();
    return 0;
}
