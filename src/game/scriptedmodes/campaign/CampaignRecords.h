#pragma once

#include <cstdint>
#include <vector>

class CampaignProgress;

// Appends the missions (kind 8), encounters (kind 12) and cutscenes (kind 21) of the deciphered game
// database; false when the records are damaged (the whole ones before the damage are kept).
bool ReadCampaignRecords(const std::vector<uint8_t>& data, CampaignProgress& progress);
