#pragma once

#include "game/scriptedmodes/StandInMode.h"

#include <string>

// The campaign map as an interaction mode of the home island.
class CampaignMapMode : public StandInMode {
public:
    int32_t GetId() const override { return 5; }
    // The mission the next fight plays; the campaign's progress is not kept here.
    void SelectMission(const std::string& mission) { selectedMission = mission; }

    // The node the map's script points out next.
    void SetLocationToShow(const std::string& node) { locationToShow = node; }

    std::string selectedMission;
    std::string locationToShow;
};
