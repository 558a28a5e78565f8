#pragma once

#include "engine/camera/ZoomCamera.h"

// The campaign map's camera: the island's pan camera with the map's own view direction, distance and
// pan speed; pinches are taken and change nothing, so a drag pans by the same amount all visit long.
class CampaignMapCamera : public ZoomCamera {
public:
    CampaignMapCamera();

    bool OnPinch(twf::CoreEvent* record) override;
};
