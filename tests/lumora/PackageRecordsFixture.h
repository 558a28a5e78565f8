#pragma once

#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "lumora/collada/AnimationPackage.h"
#include "lumora/collada/AnimationPackageRecords.h"
#include "support/CapturingLogger.h"

#include <vector>

namespace lumoratest {

// A database image in memory holding one package with the controllers, and the package's clip table
// (clip i is library 0, clip i).
class PackageRecords {
public:
    explicit PackageRecords(std::vector<bdae::SParametricControllerSource> controllers,
                            uint32_t clipCount = 4) {
        bdae::SAnimationPackageSource package;
        package.name = "package";
        package.controllers = std::move(controllers);
        bdae::SDatabaseSource source;
        source.animationPackages = {package};
        database = lumora::collada::CColladaDatabase(loadImageInMemory(bdae::databaseImage(source)));
        for (uint32_t i = 0; i < clipCount; ++i)
            clips.push_back({0, i});
    }

    lumora::collada::SResRecord controller(int32_t index) const {
        const lumora::collada::SResRecord package =
            lumora::collada::CAnimationPackage::getRecord(database, 0);
        return lumora::collada::SResList::of(package, lumora::collada::anim_pack::kPackageControllers,
                                             lumora::collada::anim_pack::kControllerSize)[index];
    }
    lumora::collada::SClipTable table() const { return {clips.data(), static_cast<uint32_t>(clips.size())}; }
    // The grid record in place in the controller's data.
    lumora::collada::SResRecord grid(int32_t index, uint32_t offset) const {
        return controller(index).ref(lumora::collada::anim_pack::kControllerData).at(offset);
    }

    lumora::collada::CColladaDatabase database;
    std::vector<lumora::collada::SClipReference> clips;
};

// A blend controller of the type over the grid, with two equal clip sets (clips 0, 1, 2[, 3]), one
// weight set and unit weight vectors.
inline bdae::SParametricControllerSource blendController(int32_t type, const bdae::SGridSource& grid) {
    bdae::SParametricControllerSource controller;
    controller.name = "blend";
    controller.type = type;
    const size_t corners = grid.cellCounts.size() + 1;
    std::vector<uint32_t> clips, set;
    for (size_t k = 0; k < corners; ++k) {
        clips.push_back(static_cast<uint32_t>(k));
        set.push_back(static_cast<uint32_t>(k));
        std::vector<float> unit(corners, 0.0f);
        unit[k] = 1.0f;
        controller.weightVectors.push_back(unit);
    }
    controller.clipSets = {clips, clips};
    controller.weightSets = {set};
    controller.grid = grid;
    return controller;
}

} // namespace lumoratest
