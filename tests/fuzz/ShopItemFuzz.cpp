// Shop item files read into an item.
#include "FuzzInput.h"

#include "game/economy/ShopItem.h"
#include "support/EncipheredFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gametest::InstalledPlainFiles files;
    files.Put("item.xml", fuzzsupport::inputText(data, size));
    ShopItem item;
    item.LoadXml("item.xml");
    return 0;
}
