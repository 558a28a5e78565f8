// The sample data's island models, as the build writes them, carry the nodes the sample constants
// name: the world's bounds, the habitat's two monster slots, the lottery bell's anchor and touch box,
// and the edit mode's four cell markers load.
#include "lumora/ModelFileFixture.h"

#include "engine/scene/ColladaSceneLoader.h"
#include "lumora/collada/RootSceneNode.h"
#include "sampledata/ConstantRows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

class SampleIslandModelsTest : public lumoratest::ModelFileTest {
protected:
    void SetUp() override {
        loader_.Init(device_->getVideoDriver());
        std::vector<sampledata::ConstantRow> rows;
        std::string error;
        ASSERT_TRUE(sampledata::ReadConstantRows(SAMPLE_CONSTANTS, rows, error)) << error;
        for (const sampledata::ConstantRow& row : rows)
            constants_[row.index] = row.value;
    }
    // The built model of the file ("data/3D/..."), loaded from the test's own copy.
    SceneRootPtr Load(const std::string& file) {
        const std::string prefix = "data/3D/";
        EXPECT_EQ(0u, file.rfind(prefix, 0)) << file;
        std::ifstream in(std::string(BUNDLE_MODELS "/") + file.substr(prefix.size()), std::ios::binary);
        EXPECT_TRUE(in) << file;
        writeModel(file, std::string(std::istreambuf_iterator<char>(in), {}));
        return LoadColladaScene(loader_, file.c_str());
    }
    bool HasNode(const SceneRootPtr& root, const std::string& name) const {
        return root && !name.empty() && root->getSceneNodeFromName(name.c_str());
    }

    std::map<int, std::string> constants_;
    ColladaSceneLoader loader_;
};

TEST_F(SampleIslandModelsTest, TheWorldHasItsBoundsAndTheHabitatItsTwoSlots) {
    const SceneRootPtr world = Load("data/3D/world/world.bdae");
    EXPECT_TRUE(HasNode(world, constants_[258]));
    EXPECT_TRUE(HasNode(world, constants_[259]));
    const SceneRootPtr habitat = Load("data/3D/items/hut/hut.bdae");
    EXPECT_TRUE(HasNode(habitat, constants_[116]));
    EXPECT_TRUE(HasNode(habitat, constants_[117]));
    EXPECT_NE(constants_[116], constants_[117]);
}

TEST_F(SampleIslandModelsTest, TheLotteryScenesAndTheCellMarkersLoad) {
    EXPECT_TRUE(HasNode(Load(constants_[402]), "lottery_boat_root"));
    const SceneRootPtr bell = Load(constants_[403]);
    EXPECT_TRUE(HasNode(bell, "bell_root"));
    EXPECT_TRUE(HasNode(bell, "bbox"));
    for (const int marker : {171, 172, 173, 174}) {
        const SceneRootPtr model = Load(constants_[marker]);
        ASSERT_TRUE(model) << marker;
        EXPECT_FALSE(model->getChildren().empty()) << marker;
    }
}

} // namespace
