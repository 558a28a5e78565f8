#pragma once

#include "bdae/DatabaseWriter.h"
#include "bdae/SkinnedStrip.h"
#include "lumora/ModelFileFixture.h"
#include "lumora/collada/InstanceRecords.h"

#include <string>

namespace gametest {

// The two-bone strip's skin shown by its first bone, which is named as given.
inline std::string skinStripModel(const char* boneName = "bone1") {
    bdae::SDatabaseSource strip = bdae::twoBoneStrip();
    strip.visualScenes[0].nodes[0].name = boneName;
    strip.visualScenes[0].nodes[0].instances = {
        lumoratest::instanceOf(lumora::collada::instrecord::EIK_CONTROLLER, "#skin")};
    strip.sceneInstances = {
        lumoratest::instanceOf(lumora::collada::instrecord::kVisualSceneInstance, "#scene")};
    return bdae::databaseImage(strip);
}

} // namespace gametest
