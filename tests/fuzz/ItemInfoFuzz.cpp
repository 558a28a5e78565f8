// Item info.xml files read into an item template.
#include "InfoXmlRun.h"

#include "game/data/items/ItemTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::loadInfo<ItemTemplate>(data, size);
    return 0;
}
