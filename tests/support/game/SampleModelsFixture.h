#pragma once

// The sample data's models as the build writes them, each loaded from the test's own copy, and the
// sample constants that name them and their nodes.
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

namespace gametest {

class SampleModelsTest : public lumoratest::ModelFileTest {
protected:
    void SetUp() override {
        loader_.Init(device_->getVideoDriver());
        std::vector<sampledata::ConstantRow> rows;
        std::string error;
        ASSERT_TRUE(sampledata::ReadConstantRows(SAMPLE_CONSTANTS, rows, error)) << error;
        for (const sampledata::ConstantRow& row : rows)
            constants_[row.index] = row.value;
    }
    // The built model of the file ("data/3D/...").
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

} // namespace gametest
