// The campaign's records of a deciphered game database: missions, encounters and cutscenes.
#include "game/economy/CampaignProgress.h"
#include "game/scriptedmodes/campaign/CampaignRecords.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CampaignProgress progress;
    ReadCampaignRecords(std::vector<uint8_t>(data, data + size), progress);
    return 0;
}
