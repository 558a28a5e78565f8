// Scenes built from written model files, drawn by the OpenGL ES 2.0 driver on the headless Mesa
// context and read back; the same files on the OpenGL ES 1.1 driver.
#include "EffectFixture.h"
#include "EngineEnvironment.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "bdae/DefaultEffects.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/EngineFactory.h"
#include "lumora/core/EngineModules.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/video/material/FixedGLShader.h"
#include "lumora/video/material/TechniqueMapsReader.h"
#include "support/GLDriverDoubles.h"
#include "support/LogCapture.h"
#include "support/MesaScreen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using Pixel = testsupport::MesaScreen::Pixel;
using Positions = std::vector<std::array<float, 3>>;

constexpr int32_t kSize = 32;
// Differs from both the material's colour and the effect's black default, so a pixel tells whether
// it was left undrawn, drawn without the material's value, or drawn correctly. kClear repeats the
// same colour for comparisons and must change with it.
const video::SColor kClearColour(10, 200, 30, 255);
const Pixel kClear{10, 200, 30};

// Positions reach the clip space as they are; the colour is the material's.
const char* const kVertexProgram = "attribute vec4 position;\nvoid main() { gl_Position = position; }\n";
// The uniform's name is the one flatEffect() lists for its pass; the two have to match for the
// material's colour to arrive.
const char* const kFragmentProgram =
    "precision mediump float;\nuniform vec4 colour;\nvoid main() { gl_FragColor = colour; }\n";

// The model-file device over the ES 2.0 driver on the current context.
class MesaModelDevice : public lumoratest::ModelDevice {
public:
    MesaModelDevice(twf::Fs& fs, const video::detail::CProgrammableGLFunctionPointerSet& functions)
        : ModelDevice(fs) {
        // The same object is held twice: as its concrete type for the tests, and through the
        // base's driver_ for the engine. Both must be set before the scene manager is created,
        // which takes driver_.
        driver = new testsupport::OpenGLES2DriverDouble(functions, {kSize, kSize}, this);
        driver_ = driver;
        sceneManager_ = CEngineFactory::getInstance()->createSceneManager(driver_, fileSystem_);
    }
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
};

// A geometry of two triangles over the four corners.
bdae::SGeometrySource quadGeometry(const char* id, const Positions& corners) {
    bdae::SPrimitiveSource triangles;
    // The largest index used by the triangles below, and thus one less than the number of corners.
    triangles.highest = 3;
    // Corners come in the order bottom left, bottom right, top left, top right. The triangles
    // share the edge from 1 to 2 and turn the same way, so they cover the quad without a gap and
    // face the same side.
    triangles.indices = {0, 1, 2, 2, 1, 3};
    bdae::SGeometrySource source;
    source.id = id;
    source.mesh = bdae::positionMesh(corners, {triangles});
    return source;
}

// Effect "flat": a programmable pass binding its float4 "colour" (black by default), and a
// fixed-function pass of the default states.
bdae::SEffectSource flatEffect() {
    bdae::SEffectSource effect;
    effect.id = "flat";
    effect.name = "flat";
    // The black default belongs to the programmable profile only. A drawn quad that comes out
    // black means that the material's own value was not applied.
    effect.parameters[bdae::EPS_PROGRAMMABLE] = {
        lumoratest::parameterOf("colour", ECPT_FLOAT4, lumoratest::floatWords({0, 0, 0, 1}))};
    effect.profiles[bdae::EPS_PROGRAMMABLE].techniques = {
        {"T", {lumoratest::programPass("flat.vs", "flat.fs", {"colour"})}}};
    bdae::SPassSource fixed;
    fixed.textureStages.assign(132, 0);
    // Both profiles name their technique "T", so one file serves either driver and the driver's
    // profile decides which pass is built.
    effect.profiles[bdae::EPS_FIXED].techniques = {{"T", {fixed}}};
    return effect;
}

// A scene of one node instancing the geometry with material 0 ("paint": colour (0.25, 0.5, 0.75, 1)).
bdae::SDatabaseSource paintedScene(std::vector<bdae::SGeometrySource> geometries,
                                   std::vector<bdae::SControllerSource> controllers,
                                   bdae::SInstanceSource instance) {
    bdae::SDatabaseSource source;
    source.effects = {flatEffect()};
    bdae::SMaterialSource paint;
    paint.id = "paint";
    // On screen this is 0.25 * 255 = 63.75, 0.5 * 255 = 127.5 and 0.75 * 255 = 191.25, which the
    // tests compare as (64, 128, 191) with a tolerance of 1.
    paint.parameters = {
        lumoratest::parameterOf("colour", ECPT_FLOAT4, lumoratest::floatWords({0.25f, 0.5f, 0.75f, 1}))};
    source.materials = {paint};
    source.geometries = std::move(geometries);
    source.controllers = std::move(controllers);
    // Overwrites whatever materials the caller's instance had: index 0 is "paint", the only one in
    // this source.
    instance.materials = {0};
    bdae::SNodeSource node = lumoratest::sceneNode("node");
    node.instances = {std::move(instance)};
    source.visualScenes = {{"scene", "Scene", {node}}};
    // The reference has to match the visual scene's id above, with a leading "#".
    source.sceneInstances = {lumoratest::instanceOf(instrecord::kVisualSceneInstance, "#scene")};
    return source;
}

// Fills the clip space from -1 to 1 in x and y. Since the vertex program applies no matrix, that
// is the whole screen.
const Positions kScreenQuad = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};

class ColladaMesaTest : public lumoratest::EngineTest {
protected:
    // The order matters: the screen makes the GL context current, the function pointers are loaded
    // on it, and the driver is then created and initialised with them. The shader files have to be
    // in the bundle before a test builds an effect that names them.
    void SetUp() override {
        EngineTest::SetUp();
        // Makes the test's own thread the main one, whatever thread earlier tests in this process
        // had set.
        twf::Globals::create(0, nullptr).setMainThread(pthread_self());
        screen_.reset(new testsupport::MesaScreen(kSize, kSize));
        ASSERT_TRUE(screen_->ready());
        ASSERT_TRUE(video::detail::loadProgrammableGLFunctions(functions_));
        sandbox_.makeDirectory("bundle");
        sandbox_.write("bundle/flat.vs", kVertexProgram);
        sandbox_.write("bundle/flat.fs", kFragmentProgram);
        device_ = new MesaModelDevice(sandbox_.fs(), functions_);
        ASSERT_TRUE(driver()->genericDriverInit({kSize, kSize}));
        driver()->setClearColor(kClearColour);
        // Serves as the scene's active camera. It does not affect where a quad lands, because the
        // vertex program ignores the camera's matrices.
        camera_ = new scene::CCameraSceneNode(0, core::vector3df(0, 0, -5), core::vector3df(0, 0, 0), false);
        scene().getRootSceneNode()->addChild(camera_);
        scene().setActiveCamera(camera_);
    }
    // Everything that may own GL objects goes before the screen, whose context is needed to free
    // them. The checks for null are needed because gtest also calls this after a fatal failure in
    // SetUp(), when the device may not exist yet.
    void TearDown() override {
        if (root_) root_->remove();
        root_.reset();
        camera_.reset();
        if (device_) scene().getRootSceneNode()->removeAll();
        device_.reset();
        screen_.reset();
        EngineTest::TearDown();
    }

    testsupport::OpenGLES2DriverDouble* driver() const { return device_->driver.get(); }
    scene::CSceneManager& scene() const { return *device_->getSceneManager(); }

    // The scene of the file written from the source, under the scene manager's root.
    CRootSceneNode* build(const bdae::SDatabaseSource& source, const char* name) {
        // Written below "bundle/" but opened by the bare name, as the shader files are.
        sandbox_.write(std::string("bundle/") + name, bdae::databaseImage(source));
        // Replaces the previous root in the member only. The earlier scene stays attached to the
        // scene manager until it is removed, so a test that builds twice must call remove() in
        // between.
        root_ = CColladaDatabase::constructScene(driver(), name, 0, nullptr);
        if (root_) scene().getRootSceneNode()->addChild(root_);
        // The pointer stays owned by root_ and is meant for use until the next build(). It is null
        // when no scene could be constructed.
        return root_.get();
    }

    std::vector<Pixel> drawFrame() {
        // Depth is cleared along with colour, so that a second frame in the same test is not
        // hidden by what the first one left behind.
        driver()->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        scene().drawAll(nullptr, false, true);
        return screen_->readPixels();
    }

    Pixel at(const std::vector<Pixel>& pixels, int32_t x, int32_t y) const {
        return screen_->at(pixels, x, y);
    }

    // Declared before the device, which works on this sandbox's file system, so it is destroyed
    // after it.
    testsupport::FsSandbox sandbox_;
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    boost::intrusive_ptr<CRootSceneNode> root_;

    testsupport::MesaScreen* screen() const { return screen_.get(); }

private:
    // These four follow their dependencies. Members are destroyed in reverse order, so even
    // without TearDown() the camera and the device go before the function pointers and the
    // context.
    std::unique_ptr<testsupport::MesaScreen> screen_;
    video::detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<MesaModelDevice> device_;
    boost::intrusive_ptr<scene::CCameraSceneNode> camera_;
};

TEST_F(ColladaMesaTest, AMeshNodeDrawsTheMaterialsColour) {
    ASSERT_TRUE(build(paintedScene({quadGeometry("quad", kScreenQuad)}, {},
                                   lumoratest::instanceOf(instrecord::EIK_GEOMETRY, "#quad")),
                      "quad.bdae"));
    const std::vector<Pixel> pixels = drawFrame();
    // Two opposite corners and the centre: a missing triangle, or a quad that does not reach the
    // edges, leaves the clear colour at one of them.
    for (const auto& [x, y] :
         {std::pair<int32_t, int32_t>{0, 0}, {kSize / 2, kSize / 2}, {kSize - 1, kSize - 1}})
        EXPECT_TRUE(testsupport::near(at(pixels, x, y), Pixel{64, 128, 191}, 1)) << x << ", " << y;
}

// A normalized morph of a quad over the top half into one over the bottom half, at the weight.
bdae::SDatabaseSource morphingScene(float weight) {
    // The base is named by reference and the target by index: geometry 1 is "bottom" in the list
    // passed below. Reordering that list changes the target. In a normalized morph the base counts
    // with 1 - weight, so weight 0 gives exactly "top" and weight 1 exactly "bottom".
    bdae::SControllerSource morph;
    morph.id = "morph";
    morph.base = "#top";
    morph.method = 0;
    morph.geometries = {1};
    morph.weights = {weight};
    // Vertices are blended pair by pair, so both quads list four corners in the same order. At
    // weight 1 the first one goes from (-1, 0) to (-1, -1).
    return paintedScene({quadGeometry("top", {{-1, 0, 0}, {1, 0, 0}, {-1, 1, 0}, {1, 1, 0}}),
                         quadGeometry("bottom", {{-1, -1, 0}, {1, -1, 0}, {-1, 0, 0}, {1, 0, 0}})},
                        {morph}, lumoratest::instanceOf(instrecord::EIK_CONTROLLER, "#morph"));
}

TEST_F(ColladaMesaTest, AMorphingQuadMovesFromTheBaseToTheTarget) {
    const Pixel paint{64, 128, 191};
    // Only the two ends are tried, because there each half of the screen is either fully painted
    // or fully clear.
    const struct {
        float weight;
        bool topPainted;
    } cases[] = {{0.0f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        // Gives each weight a file of its own, "morph0.bdae" and "morph1.bdae", so that the second
        // case cannot pick up the first one's data.
        const std::string name = "morph" + std::to_string(int(c.weight)) + ".bdae";
        ASSERT_TRUE(build(morphingScene(c.weight), name.c_str()));
        // Found under the controller's id, which shows that the node draws a morphing mesh and not
        // simply the base geometry.
        ASSERT_NE(root_->findMorphingMesh("morph"), nullptr);
        const std::vector<Pixel> pixels = drawFrame();
        // Rows are read bottom first; the rows next to the middle are left out.
        for (int32_t x : {0, kSize / 2, kSize - 1}) {
            // Rows 18 and 31 for the top half; the loop below takes rows 0 and 13 for the bottom
            // half. The edge between the halves lies at 16.
            for (int32_t y : {kSize / 2 + 2, kSize - 1})
                EXPECT_TRUE(testsupport::near(at(pixels, x, y), c.topPainted ? paint : kClear, 1))
                    << x << ", " << y;
            for (int32_t y : {0, kSize / 2 - 3})
                EXPECT_TRUE(testsupport::near(at(pixels, x, y), c.topPainted ? kClear : paint, 1))
                    << x << ", " << y;
        }
        // Without this the first scene would still hang under the scene manager and be drawn
        // together with the second one.
        root_->remove();
    }
}

// The default effects the build writes, over the shader pack's GLSL sources.
class DefaultEffectsMesaTest : public ColladaMesaTest {
protected:
    // The base goes first, since it makes the bundle directory and the driver. The files only have
    // to be there before a test asks for the first default renderer.
    void SetUp() override {
        ColladaMesaTest::SetUp();
        sandbox_.write("bundle/DefaultEffects.bdae", bdae::databaseImage(bdae::defaultEffectDatabase()));
        // Flattens the directory: each source lands directly in the bundle under its bare name.
        // SHADER_SOURCES must be a string literal, as it is joined to the path at compile time.
        for (const auto& entry : std::filesystem::directory_iterator(SHADER_SOURCES "/GLSL"))
            sandbox_.write("bundle/" + entry.path().filename().string(), readText(entry.path().string()));
        sandbox_.write("bundle/glsl.config", readText(SHADER_SOURCES "/glsl.config"));
        sandbox_.makeDirectory("bundle/GLSL");
        // The map is wanted at its place below GLSL/ too, so it is written there separately after
        // the directory is made.
        sandbox_.write("bundle/GLSL/file.map", readText(SHADER_SOURCES "/GLSL/file.map"));
    }

    static std::string readText(const std::string& path) {
        // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty
        // string and no error here.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DefaultEffectsMesaTest, EveryDefaultComesFromTheFileAndDrawsItsColours) {
    // Has to exist before the first renderer is requested, or errors logged while the effects are
    // built would be missed.
    testsupport::LogCapture log;
    video::CMaterialRendererManager& renderers = driver()->getMaterialRendererManager();
    for (uint32_t number = 0; number < video::EDR_COUNT; ++number) {
        const video::CMaterialRenderer* renderer =
            renderers.getRenderer(renderers.getDefaultRendererID(*driver(), number, true));
        ASSERT_NE(renderer, nullptr) << number;
        // The renderer's number is also its index in the name table, so the order of the two must
        // agree.
        EXPECT_STREQ(renderer->getName(), getDefaultEffectNames()[number]);
        EXPECT_EQ(renderer->getParameterID("invalid pink stuff"), video::CMaterialRenderer::kNoParameter)
            << number;
    }
    for (const auto& line : log.lines())
        EXPECT_NE(line.severity, twf::LogSeverity::Error) << line.text;
    // Their passes keep the states their names give.
    using namespace video::detail::renderpass;
    // Returns a copy of the first pass's state in the renderer's first technique. It does not
    // check for null, relying on the loop above having shown that each number has a renderer.
    const auto stateOf = [&](uint32_t number) {
        return renderers.getRenderer(renderers.getDefaultRendererID(*driver(), number, true))
            ->getTechnique(0)
            ->Passes[0]
            .RenderState;
    };
    EXPECT_EQ(stateOf(5), SRenderState());
    // The usual transparency blend: the result is source * alpha + destination * (1 - alpha). With
    // neither depth test nor depth write, the drawing order alone decides what lies on top.
    const SRenderState blendNoDepth = stateOf(video::EDR_UNLIT_TEXTURED_BLEND_NO_DEPTH);
    EXPECT_TRUE(blendNoDepth.is(BlendEnable));
    EXPECT_EQ(blendNoDepth.get(BlendSource), uint32_t(video::EBF_SRC_ALPHA));
    EXPECT_EQ(blendNoDepth.get(BlendDestination), uint32_t(video::EBF_ONE_MINUS_SRC_ALPHA));
    EXPECT_FALSE(blendNoDepth.is(DepthTestEnable));
    EXPECT_FALSE(blendNoDepth.is(DepthWriteEnable));
    // Still hidden by nearer geometry because the test is on, but with writing off it leaves no
    // depth that could hide what is drawn later.
    EXPECT_TRUE(stateOf(video::EDR_UNLIT_TEXTURED_ON_FAR).is(DepthTestEnable));
    EXPECT_FALSE(stateOf(video::EDR_UNLIT_TEXTURED_ON_FAR).is(DepthWriteEnable));
    // The texture priming finds the texture parameter of each type.
    const boost::intrusive_ptr<video::CMaterial> priming =
        renderers.createDefaultMaterial(*driver(), video::EDR_FORCE_COMMIT_TEXTURE, true);
    ASSERT_NE(priming, nullptr);
    EXPECT_NE(priming->getRenderer()->getParameterID("texture2d"), video::CMaterialRenderer::kNoParameter);
    // "Unlit Non Textured No Depth" draws the vertex colours.
    driver()->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
    driver()->setMaterial(renderers.createDefaultMaterial(*driver(), 3, true), nullptr);
    // All four corners get the same colour, so interpolation cannot change it and the centre pixel
    // can be compared directly.
    const video::SColor red(200, 40, 60, 255);
    driver()->drawFullScreenQuad(red, red, red, red);
    // The quad may still be waiting in the batch; it has to be flushed before the pixels are read.
    driver()->flushBatch();
    const std::vector<Pixel> pixels = screen()->readPixels();
    EXPECT_TRUE(testsupport::near(at(pixels, kSize / 2, kSize / 2), Pixel{200, 40, 60}, 1));
}

// A technique map naming a renderer by its file and effect builds it from that file.
TEST_F(ColladaMesaTest, ATechniqueMapsRendererUrlBuildsTheEffectOfItsFile) {
    // The file is only written, not loaded, and no material is made from it. The renderer found
    // later can therefore only come from reading the technique maps.
    sandbox_.write("bundle/paint.bdae", bdae::databaseImage(paintedScene(
                                            {quadGeometry("quad", kScreenQuad)}, {},
                                            lumoratest::instanceOf(instrecord::EIK_GEOMETRY, "#quad"))));
    // The part before "#" is the file and the part after it the effect's id. "T" is the only
    // technique of that effect, so the rule maps it to itself.
    sandbox_.write("bundle/maps.xml",
                   "<LUMORATECHNIQUEMAPS><map id=\"FOG\"><renderer url=\"paint.bdae#flat\">"
                   "<rule from=\"T\" to=\"T\"/></renderer></map></LUMORATECHNIQUEMAPS>");
    ASSERT_TRUE(video::loadTechniqueMaps(driver(), "maps.xml", true));
    video::CMaterialRendererManager& renderers = driver()->getMaterialRendererManager();
    // Looked up by the effect's id alone, without the file name that the url had.
    const video::CMaterialRenderer* flat = renderers.getRenderer(renderers.getRendererID("flat"));
    ASSERT_NE(flat, nullptr);
    EXPECT_NE(flat->getParameterID("colour"), video::CMaterialRenderer::kNoParameter);
    EXPECT_EQ(flat->getParameterID("invalid pink stuff"), video::CMaterialRenderer::kNoParameter);
    // -1 is the answer for a map that is not known.
    EXPECT_NE(renderers.getTechniqueMapID("FOG", video::ETMK_MAP), -1);
}

// The fixed-function driver reads the same file's fixed-function profile.
class ColladaFixedProfileTest : public lumoratest::EngineTest {};

TEST_F(ColladaFixedProfileTest, TheQuadsPassesGetFixedFunctionShaders) {
    // Declared before the database and the material, so it is destroyed after both of them.
    lumoratest::FixedFunctionDriver driver;
    // Read straight from memory, so this test needs neither a sandbox nor a GL screen.
    const CColladaDatabase database(lumoratest::loadImageInMemory(
        bdae::databaseImage(paintedScene({quadGeometry("quad", kScreenQuad)}, {},
                                         lumoratest::instanceOf(instrecord::EIK_GEOMETRY, "#quad")))));
    const boost::intrusive_ptr<video::CMaterial> material = CColladaFactory::getDefault().createMaterial(
        database, &driver, database.getRoot().getMaterials()[0], nullptr);
    ASSERT_NE(material, nullptr);
    const video::STechnique* technique = material->getRenderer()->getTechnique(0);
    ASSERT_NE(technique, nullptr);
    ASSERT_EQ(technique->PassCount, 1);
    // The cast gives null for any other shader class, so this shows that the pass came from the
    // fixed-function profile and not from the programmable one.
    EXPECT_NE(dynamic_cast<video::CFixedGLShader*>(technique->Passes[0].Shader.get()), nullptr);
}

} // namespace
