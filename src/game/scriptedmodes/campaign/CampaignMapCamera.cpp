#include "game/scriptedmodes/campaign/CampaignMapCamera.h"

#include "core/constants/ConstantsTable.h"

namespace {

// The direction of the constants, of unit length unless it is the zero vector.
ZoomCamera::Vector MapViewDirection() {
    ZoomCamera::Vector direction(ConstantFloat(ConstantId::MapViewDirectionX),
                                 ConstantFloat(ConstantId::MapViewDirectionY),
                                 ConstantFloat(ConstantId::MapViewDirectionZ));
    if (direction.getLength() > 0.0f) direction.normalize();
    return direction;
}

} // namespace

CampaignMapCamera::CampaignMapCamera()
    : ZoomCamera(MapViewDirection(), ConstantFloat(ConstantId::MapCameraDistance),
                 ConstantFloat(ConstantId::MapPanFactor)) {}

bool CampaignMapCamera::OnPinch(twf::CoreEvent*) {
    return true;
}
