// Game databases ("data.bin"): the input enciphered with the database key into the sandbox's bundle,
// then its pack list read as the pack manager reads it, and all its records as the loading step reads
// them.
#include "FuzzFiles.h"
#include "FuzzInput.h"

#include "core/cipher/CipherKeys.h"
#include "engine/pack/DataBinLoader.h"
#include "game/data/DatabaseTables.h"
#include "game/data/ElementTable.h"
#include "game/data/LevelUnlockLists.h"
#include "game/data/ManagerRegistry.h"
#include "game/economy/GiftTable.h"
#include "game/economy/Lottery.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/Shop.h"
#include "game/economy/ShopDatabase.h"
#include "twwebtools/Xxtea.h"

#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string enciphered(twwt::XXTEAPaddedSize(size), '\0');
    if (!twwt::EncryptXXTEA(data, size, &enciphered[0], enciphered.size(), DataBinKey().bytes)) return 0;
    fuzzsupport::bundleFile("data.bin", enciphered);
    std::vector<std::string> background, startup;
    std::string language;
    DataBinLoader::ReadPackList("data.bin", background, startup, language);
    std::map<std::string, std::string> strings;
    LevelUnlockLists unlocks;
    DataBinLoader loader(strings);
    size_t items = 0;
    loader.SetItemTemplateReader([&items](const ItemTemplateRecord&) { ++items; });
    size_t landPrices = 0;
    loader.SetLandPriceReader([&landPrices](uint32_t, uint32_t) { ++landPrices; });
    Shop shop;
    GiftTable gifts;
    Lottery lottery;
    shopdatabase::SetReaders(loader, shop, gifts, lottery);
    ManagerRegistry managers;
    game::player::PlayerProfile profile;
    ElementTable elements;
    databasetables::SetReaders(
        loader,
        {managers, [&profile](const auto& levels) { profile.AddLevelRecords(levels); }, elements, unlocks});
    loader.Load("data.bin");
    return 0;
}
