// Models exported as an artist exports them, read by make_bdae's importer into the database it writes.
#include "bdae/ModelImport.h"
#include "EffectFixture.h"
#include "EngineEnvironment.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/collada/ProfileRenderers.h"
#include "lumora/video/material/FixedGLShader.h"
#include "platform/image/PngWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A unit square on the ground, textured, and a coloured triangle standing on it.
constexpr char kObj[] = "mtllib square.mtl\n"
                        "o floor\n"
                        "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
                        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                        "vn 0 1 0\n"
                        "usemtl tiles\n"
                        "f 1/1/1 4/4/1 3/3/1 2/2/1\n"
                        "o flag\n"
                        "v 0 0 0\nv 0 1 0\nv 0.5 1 0\n"
                        "usemtl red\n"
                        "f 5 7 6\n";
// The tiles material has a texture map and red has just a diffuse colour, which leads the importer
// to two different effects. The names square.mtl and tiles.png are the ones the tests must write
// beside the model.
constexpr char kMtl[] = "newmtl tiles\nKd 1 1 1\nmap_Kd tiles.png\n\nnewmtl red\nKd 1 0 0\n";

// Two nodes, the child moved and turned a quarter about the vertical axis, no meshes; the child holds
// a camera seeing 45 degrees high on a 3:2 picture.
constexpr char kDae[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><up_axis>Y_UP</up_axis></asset>
  <library_cameras>
    <camera id="lens" name="lens"><optics><technique_common><perspective>
      <yfov>45</yfov><aspect_ratio>1.5</aspect_ratio><znear>0.5</znear><zfar>300</zfar>
    </perspective></technique_common></optics></camera>
  </library_cameras>
  <library_visual_scenes>
    <visual_scene id="s" name="s">
      <node id="top" name="top"><translate>1 2 3</translate>
        <node id="child" name="child"><translate>0 5 0</translate><rotate>0 1 0 90</rotate>
          <instance_camera url="#lens"/>
        </node>
      </node>
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";

// Each test runs on its own fixture object and so in its own folder: a file one test leaves out,
// such as the texture, cannot turn up from another.
class ModelImportTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps the line ends as they stand. The temporary stream closes at the end of
        // the statement, so the file is complete before an import reads it.
        std::ofstream(folder_.file(name), std::ios::binary) << text;
    }
    // Returns void because ASSERT_TRUE needs that. One pixel is enough, since the tests look at
    // the image's name and index and not at its contents.
    void writeTexture() { ASSERT_TRUE(platform::writePng(folder_.file("tiles.png"), 1, 1, {1, 2, 3, 255})); }

    bool import(const std::string& name, bdae::SDatabaseSource& out, std::string& error) {
        return bdae::importModel(folder_.file(name), folder_.file(""), out, error);
    }

    // Searches depth first, testing a node before its children, and returns the first match or
    // null. The pointer leads into the searched vectors, so it holds as long as the source is
    // neither changed nor destroyed.
    static const bdae::SNodeSource* find(const std::vector<bdae::SNodeSource>& nodes, const std::string& id) {
        for (const bdae::SNodeSource& node : nodes) {
            if (node.id == id) return &node;
            if (const bdae::SNodeSource* found = find(node.children, id)) return found;
        }
        return nullptr;
    }

    testsupport::TempDir folder_;
};

TEST_F(ModelImportTest, AnObjBecomesMeshesWithTheirMaterialsAndOneSceneInstance) {
    write("square.obj", kObj);
    write("square.mtl", kMtl);
    writeTexture();
    bdae::SDatabaseSource source;
    std::string error;
    ASSERT_TRUE(import("square.obj", source, error)) << error;
    ASSERT_EQ(source.visualScenes.size(), 1u);
    ASSERT_EQ(source.sceneInstances.size(), 1u);
    EXPECT_EQ(source.sceneInstances[0].kind, lumora::collada::instrecord::kVisualSceneInstance);
    // References between parts of a database are written as "#" and the id, the form the geometry
    // and camera checks below also expect.
    EXPECT_EQ(source.sceneInstances[0].url, "#" + source.visualScenes[0].id);
    ASSERT_EQ(source.images.size(), 1u);
    EXPECT_EQ(source.images[0].file, "tiles.png");
    // One effect for the textured material and one for the plain colour.
    ASSERT_EQ(source.effects.size(), 2u);

    const bdae::SNodeSource* floor = find(source.visualScenes[0].nodes, "floor");
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->instances.size(), 1u);
    EXPECT_EQ(floor->instances[0].kind, lumora::collada::instrecord::EIK_GEOMETRY);
    const std::string url = floor->instances[0].url;
    const bdae::SGeometrySource* geometry = nullptr;
    // Follows the instance's url back to its geometry rather than assuming that geometries keep
    // the order of the objects in the file.
    for (const bdae::SGeometrySource& g : source.geometries)
        if ("#" + g.id == url) geometry = &g;
    ASSERT_NE(geometry, nullptr) << url;
    // Four corners of position, normal and texture coordinates; the quad as two triangles.
    EXPECT_EQ(geometry->mesh.vertexCount, 4u);
    // Three floats of position, three of normal and two of texture coordinates, interleaved in a
    // single vertex stream of 32 bytes a vertex.
    EXPECT_EQ(geometry->mesh.strides, std::vector<uint32_t>{8 * sizeof(float)});
    ASSERT_EQ(geometry->mesh.primitives.size(), 1u);
    EXPECT_EQ(geometry->mesh.primitives[0].indices.size(), 6u);
    // The minimum corner, then the maximum. The floor lies at y = 0, so both y values are 0.
    EXPECT_EQ(geometry->mesh.box, (std::array<float, 6>{0, 0, 0, 1, 0, 1}));

    // Two steps by index: the instance holds an index into the materials, and the material one
    // into the effects. The ids are compared, so the order of the effects does not matter.
    const bdae::SMaterialSource& tiles = source.materials[size_t(floor->instances[0].materials.at(0))];
    EXPECT_EQ(source.effects[size_t(tiles.effect)].id, bdae::kTexturedEffectId);
    ASSERT_EQ(tiles.parameters.size(), 1u);
    EXPECT_EQ(tiles.parameters[0].name, bdae::kTextureParameter);
    EXPECT_EQ(tiles.parameters[0].words.at(0), 0u); // the image's index

    const bdae::SNodeSource* flag = find(source.visualScenes[0].nodes, "flag");
    ASSERT_NE(flag, nullptr);
    const bdae::SMaterialSource& red = source.materials[size_t(flag->instances.at(0).materials.at(0))];
    EXPECT_EQ(source.effects[size_t(red.effect)].id, bdae::kColouredEffectId);
    ASSERT_EQ(red.parameters.size(), 1u);
    EXPECT_EQ(red.parameters[0].valueType, int32_t(lumora::collada::ECPT_FLOAT4));
    // Parameter values are stored as 32-bit words, here the bit patterns of four floats: the
    // file's colour 1 0 0 and an alpha of 1, which the file does not state.
    EXPECT_EQ(red.parameters[0].words, (std::vector<uint32_t>{bdae::floatWord(1), bdae::floatWord(0),
                                                              bdae::floatWord(0), bdae::floatWord(1)}));
}

TEST_F(ModelImportTest, ColladaNodesKeepTheirNestingAndTransforms) {
    write("nodes.dae", kDae);
    bdae::SDatabaseSource source;
    std::string error;
    ASSERT_TRUE(import("nodes.dae", source, error)) << error;
    const bdae::SNodeSource* top = find(source.visualScenes.at(0).nodes, "top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->position, (std::array<float, 3>{1, 2, 3}));
    ASSERT_EQ(top->children.size(), 1u);
    const bdae::SNodeSource& child = top->children[0];
    EXPECT_EQ(child.id, "child");
    // Relative to the parent: adding the parent's move would give (1, 7, 3).
    EXPECT_EQ(child.position, (std::array<float, 3>{0, 5, 0}));
    // A quarter turn about y: (0, sin 45°, 0, cos 45°).
    const float half = 0.70710678f;
    const std::array<float, 4> expected = {0, half, 0, half};
    // Compared component by component, so the sign counts too: the negated quaternion is the same
    // rotation but would not pass.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(child.rotation[i], expected[i], 1e-5f) << i;
}

TEST_F(ModelImportTest, AColladaCameraBecomesACameraInstanceOfItsNode) {
    write("nodes.dae", kDae);
    bdae::SDatabaseSource source;
    std::string error;
    ASSERT_TRUE(import("nodes.dae", source, error)) << error;
    ASSERT_EQ(source.cameras.size(), 1u);
    const bdae::SCameraSource& camera = source.cameras[0];
    EXPECT_FALSE(camera.orthographic);
    // Degrees in the file, radians in the database: 45 becomes about 0.785. It has to be the
    // vertical angle; the horizontal one of the same 3:2 picture would be about 63.7 degrees.
    EXPECT_NEAR(camera.yFovOrMagy, 45.0f * 3.14159265f / 180.0f, 1e-4f);
    EXPECT_NEAR(camera.aspect, 1.5f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.zNear, 0.5f);
    EXPECT_FLOAT_EQ(camera.zFar, 300.0f);
    // Given in the node's own space. The child's quarter turn would point the view along negative
    // x, but that turn stays in the node's rotation and must not be applied to the camera as well.
    EXPECT_EQ(camera.direction, (std::array<float, 3>{0, 0, -1}));
    EXPECT_EQ(camera.up, (std::array<float, 3>{0, 1, 0}));

    const bdae::SNodeSource* child = find(source.visualScenes.at(0).nodes, "child");
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->instances.size(), 1u);
    EXPECT_EQ(child->instances[0].kind, lumora::collada::instrecord::EIK_CAMERA);
    EXPECT_EQ(child->instances[0].url, "#" + camera.id);
    // The camera hangs on the node that names it and not on that node's parent.
    const bdae::SNodeSource* top = find(source.visualScenes.at(0).nodes, "top");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->instances.empty());
}

TEST_F(ModelImportTest, WhatCannotBeMappedIsAnErrorNamingTheFileAndNothingIsReturned) {
    write("square.obj", kObj);
    write("square.mtl", kMtl);
    // The first 200 characters end long before the closing tags, so the XML is not well formed.
    write("broken.dae", std::string(kDae).substr(0, 200));
    write("empty.obj", "");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"square.obj", "texture \"tiles.png\" of material \"tiles\" not found"}, // no texture written
        {"broken.dae", "broken.dae: "},
        {"absent.dae", "absent.dae: "},
        {"empty.obj", "empty.obj: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bdae::SDatabaseSource source;
        // A marker in the output: if it is still there afterwards, the failed import did not
        // overwrite what the caller passed in.
        source.version = "kept";
        std::string error;
        EXPECT_FALSE(import(c.file, source, error));
        // Checked apart from the message, because the texture message names the image and the
        // material but not the model file.
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(source.version, "kept");
        // Matters most for square.obj, whose geometry is sound: it fails over its texture, and its
        // meshes must still not be handed back.
        EXPECT_TRUE(source.geometries.empty());
    }
}

// The sample adult's skin: its "TW_MSkin_" nodes become the categories of one modular skin on their
// parent, each child a module named after it, and each unique form keeps its own colour.
TEST_F(ModelImportTest, SkinCategoryNodesBecomeOneModularSkinOfTheirChildModules) {
    bdae::SDatabaseSource source;
    std::string error;
    // This model is read from the source tree and not from the temporary folder, which is passed
    // just as the second argument and stays empty here.
    ASSERT_TRUE(bdae::importModel(std::string(MODEL_SOURCES) + "/drake.dae", folder_.file(""), source, error))
        << error;
    const bdae::SNodeSource* drake = find(source.visualScenes[0].nodes, "drake");
    ASSERT_NE(drake, nullptr);
    // The category nodes are taken out of the scene once the skin holds them; left in as well,
    // they would stand there a second time as plain children.
    EXPECT_TRUE(drake->children.empty()) << "the category nodes are not nodes of the scene";
    ASSERT_EQ(drake->instances.size(), 1u);
    const bdae::SInstanceSource& skin = drake->instances[0];
    EXPECT_EQ(skin.kind, lumora::collada::instrecord::EIK_MODULAR_SKIN);
    ASSERT_EQ(skin.categories.size(), 4u);
    // The categories are expected in this order, since they are compared by position.
    const char* names[] = {"TW_MSkin_Unique", "TW_MSkin_Share12", "TW_MSkin_Share13", "TW_MSkin_Share23"};
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(skin.categories[c].name, names[c]);
        ASSERT_FALSE(skin.categories[c].modules.empty());
        // Without a choice by the user of the skin, a category falls back on its first module.
        EXPECT_EQ(skin.categories[c].defaultModule, skin.categories[c].modules[0].reference);
        for (const bdae::SModuleSource& module : skin.categories[c].modules) {
            bool controlled = false;
            // A module names its controller by "#" and id, so each reference must match a
            // controller of the same database.
            for (const bdae::SControllerSource& controller : source.controllers)
                controlled = controlled || "#" + controller.id == module.reference;
            EXPECT_TRUE(controlled) << module.reference;
        }
    }
    const bdae::SModuleCategorySource& unique = skin.categories[0];
    ASSERT_EQ(unique.modules.size(), 3u);
    // The modules in their expected order, each with the colour its own material must carry.
    // Modules sharing one material would fail on at least two of the three.
    const std::pair<const char*, std::array<float, 4>> forms[] = {
        {"#unique_1-mesh-skin", {0.9f, 0.1f, 0.1f, 1.0f}},
        {"#unique_2-mesh-skin", {0.1f, 0.9f, 0.1f, 1.0f}},
        {"#unique_3-mesh-skin", {0.1f, 0.1f, 0.9f, 1.0f}},
    };
    for (size_t m = 0; m < 3; ++m) {
        SCOPED_TRACE(forms[m].first);
        EXPECT_EQ(unique.modules[m].reference, forms[m].first);
        ASSERT_EQ(unique.modules[m].materials.size(), 1u);
        const bdae::SMaterialSource& material = source.materials.at(size_t(unique.modules[m].materials[0]));
        ASSERT_EQ(material.parameters.size(), 1u);
        std::vector<uint32_t> words;
        for (float value : forms[m].second)
            words.push_back(bdae::floatWord(value));
        // Compared as bit patterns, without tolerance: the colour must come through the import as
        // the very float the literal gives.
        EXPECT_EQ(material.parameters[0].words, words);
    }
}

// The imported effects build an OpenGL ES 1.1 technique too: one fixed-function pass that takes the
// material's texture, or its colour, from the effect parameter the programmable pass binds.
class ImportedEffectsTest : public lumoratest::EngineTest {
protected:
    lumoratest::FixedFunctionDriver driver_;
    testsupport::TempDir folder_;
};

TEST_F(ImportedEffectsTest, BothEffectsGetAFixedFunctionTechniqueBindingTheirParameter) {
    std::ofstream(folder_.file("square.obj"), std::ios::binary) << kObj;
    std::ofstream(folder_.file("square.mtl"), std::ios::binary) << kMtl;
    ASSERT_TRUE(platform::writePng(folder_.file("tiles.png"), 1, 1, {1, 2, 3, 255}));
    bdae::SDatabaseSource source;
    std::string error;
    ASSERT_TRUE(bdae::importModel(folder_.file("square.obj"), folder_.file(""), source, error)) << error;
    // Writes the imported source out as a database image and loads it again, so the effects are
    // checked in the form the engine reads and not as the importer left them.
    const lumora::collada::CColladaDatabase database(
        lumoratest::loadImageInMemory(bdae::databaseImage(source)));
    // For each effect, the parameter the material sets and the kind of shader parameter that must
    // receive it: the texture for one, the diffuse colour for the other.
    const struct {
        const char* effect;
        const char* parameter;
        uint8_t shaderType;
    } cases[] = {{bdae::kTexturedEffectId, bdae::kTextureParameter, lumora::video::ESPT_TEXTURE},
                 {bdae::kColouredEffectId, bdae::kColourParameter, lumora::video::ESPT_DIFFUSE_COLOR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        const lumora::collada::SResRecord effect = database.getEffect(c.effect);
        // A list of one entry, pairing the effect record with the database it came from.
        lumora::collada::SEffectList list(1, {database, effect});
        const boost::intrusive_ptr<lumora::video::CMaterialRenderer> renderer =
            lumora::collada::createMaterialRenderer(database, &driver_, c.effect, list, nullptr, nullptr);
        ASSERT_NE(renderer, nullptr);
        // With this fixed-function driver just one technique is left in the renderer, so technique
        // 0 below is the one meant.
        ASSERT_EQ(renderer->getTechniqueCount(), 1);
        const lumora::video::SRenderPass& pass = renderer->getTechnique(0)->Passes[0];
        // The cast gives null for another kind of shader, so the assertion after it also proves
        // that the pass is a fixed-function one.
        const auto* shader = dynamic_cast<const lumora::video::CFixedGLShader*>(pass.Shader.get());
        ASSERT_NE(shader, nullptr);
        const uint16_t index = shader->getParameterIndex(c.shaderType, 0, 0);
        // Must hold before the index is used below, where kNoIndex would reach outside the binding
        // array.
        ASSERT_NE(index, lumora::video::IShader::kNoIndex);
        ASSERT_NE(pass.BindingIDs, nullptr);
        // The binding array leaves out the automatic parameters, which come first in the shader's
        // numbering: with two of them, parameter 2 would be entry 0. The entry must hold the
        // renderer's id for the effect parameter, or the material's value would not reach the
        // shader.
        EXPECT_EQ(pass.BindingIDs[index - shader->getAutomaticParameterCount(0)],
                  renderer->getParameterID(c.parameter));
    }
}

} // namespace
