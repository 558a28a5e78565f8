// The island's static batch drawn by the OpenGL ES 2.0 driver on the headless Mesa context: 200 decor
// quads of two materials, drawn one by one, then through the batch node, whose dynamic vertex buffer
// lives in the GL context.
#include "engine/scene/GameSceneManager.h"
#include "lumora/SceneTestNodes.h"
#include "support/BatchDoubles.h"
#include "support/ColourQuad.h"
#include "support/EngineScope.h"
#include "support/GLDriverDoubles.h"
#include "support/LogCapture.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"

#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace lumora::scene;
using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
constexpr int kColumns = 20;
constexpr int kRows = 10;
// Quads are 0.06 wide in steps of 0.1 and 0.12 high in steps of 0.2, so neighbours never overlap
// and the order of drawing cannot change the image.
constexpr float kQuadHalfWidth = 0.03f;
constexpr float kQuadHalfHeight = 0.06f;

// Counts the draws that reach the driver.
class CountingDriver : public testsupport::OpenGLES2DriverDouble {
public:
    using OpenGLES2DriverDouble::OpenGLES2DriverDouble;
    void draw(const boost::intrusive_ptr<lumora::video::CVertexStreams>& streams,
              const lumora::video::CPrimitiveStream& primitives, lumora::video::IDriverData* data,
              lumora::video::IDriverData** outData) override {
        // Only draws with an index buffer are counted; the others are passed on all the same.
        if (primitives.indexBuffer) ++indexedDraws;
        OpenGLES2DriverDouble::draw(streams, primitives, data, outData);
    }
    int indexedDraws = 0;
};

// A small quad around the origin.
boost::intrusive_ptr<testsupport::DrawingNode>
decorQuad(lumora::video::IVideoDriver& driver,
          const boost::intrusive_ptr<lumora::video::CMaterial>& material) {
    return new testsupport::DrawingNode("mystatic", material,
                                        testsupport::makeClientQuad(driver, kQuadHalfWidth, kQuadHalfHeight),
                                        testsupport::makeQuadPrimitives(driver));
}

class StaticBatchMesaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the GL functions are loaded once the screen's context is there, and
        // the driver is built from those functions.
        screen_.reset(new testsupport::MesaScreen(kWidth, kHeight));
        ASSERT_TRUE(screen_->ready());
        ASSERT_TRUE(lumora::video::detail::loadProgrammableGLFunctions(functions_));
        driver = new CountingDriver(functions_, {kWidth, kHeight});
        ASSERT_TRUE(driver->genericDriverInit({kWidth, kHeight}));
        driver->setClearColor(lumora::video::SColor(0, 0, 0, 255));
        manager = new GameSceneManager(driver, nullptr, new CSceneGraphCuller());
        shader = testsupport::makeColourShader(*driver, "decor");
        ASSERT_TRUE(shader);
        renderer = testsupport::makeOnePassRenderer(*driver, "decor", shader);
        ASSERT_TRUE(renderer);
        const lumora::core::vector4df colours[] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
        for (const lumora::core::vector4df& colour : colours) {
            // Both materials share one renderer and differ only in their colour parameter, which
            // is enough to keep them in separate draws.
            materials.push_back(lumora::video::CMaterial::allocate(renderer, "decor", 0));
            ASSERT_TRUE(materials.back()->setParameter(renderer->getParameterID("colour"), 0, colour));
        }
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, and then there may be no manager
        // yet.
        if (manager) {
            manager->ReleaseStaticBatch();
            manager->getRootSceneNode()->removeAll();
        }
        // Whatever may own GL objects is let go before the driver, and the driver before the
        // screen, whose context those objects live in.
        materials.clear();
        manager.reset();
        renderer.reset();
        shader.reset();
        driver.reset();
        screen_.reset();
    }

    // The decor quads under a pivot of the world model, in the static batch; answers the pivot.
    ISceneNode* addDecor() {
        // Batching has to be set up before the world is added to it. The quads are hung under the
        // pivot only afterwards, so the batch gets their geometry when UpdateStaticBatch runs.
        manager->InitStaticBatching();
        boost::intrusive_ptr<ISceneNode> world = new CEmptySceneNode(0);
        world->setName("world_max");
        boost::intrusive_ptr<ISceneNode> pivot = new CEmptySceneNode(0);
        world->addChild(pivot);
        manager->AddToStaticBatch(world);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                // The materials alternate like a chessboard: each row of 20 has 10 of either,
                // which makes 100 quads per material.
                boost::intrusive_ptr<ISceneNode> quad = decorQuad(*driver, materials[(row + column) % 2]);
                quad->setPosition(quadCentre(row, column));
                pivot->addChild(quad);
            }
        manager->getRootSceneNode()->refreshAbsolutePosition(true);
        // A raw pointer without a reference of its own: it is good only while the scene keeps the
        // world node and its pivot.
        return pivot.get();
    }

    static lumora::core::vector3df quadCentre(int row, int column) {
        // Columns 0 to 19 run from x -0.95 to 0.95 and rows 0 to 9 from y -0.9 to 0.9, so the grid
        // is centred on the origin.
        return lumora::core::vector3df(-0.95f + 0.1f * column, -0.9f + 0.2f * row, 0);
    }

    std::vector<Pixel> frame() {
        // Reset for each frame, so the count read after the call belongs to that frame alone.
        driver->indexedDraws = 0;
        driver->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
        manager->registerSubtree(manager->getRootSceneNode());
        manager->drawRenderLists(driver.get(), true);
        // Flushed before the pixels are read, so that draws the driver still holds back reach both
        // the image and the count.
        driver->flushBatch();
        return screen_->readPixels();
    }

    // A frame as the game draws it: the culler tests the nodes against the active camera.
    void culledFrame() {
        driver->indexedDraws = 0;
        driver->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
        manager->drawAll(manager->getRootSceneNode(), false, true);
        driver->flushBatch();
    }

    // Declared first and therefore destroyed last, after everything that was built inside it.
    testsupport::EngineScope engine;
    std::unique_ptr<testsupport::MesaScreen> screen_;
    lumora::video::detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<CountingDriver> driver;
    boost::intrusive_ptr<GameSceneManager> manager;
    boost::intrusive_ptr<lumora::video::IShader> shader;
    boost::intrusive_ptr<lumora::video::CMaterialRenderer> renderer;
    std::vector<boost::intrusive_ptr<lumora::video::CMaterial>> materials;
};

TEST_F(StaticBatchMesaTest, TwoHundredQuadsOfTwoMaterialsDrawAsTwoIndexedDrawsWithTheSameImage) {
    ISceneNode* pivot = addDecor();
    const std::vector<Pixel> unbatched = frame();
    EXPECT_EQ(kRows * kColumns, driver->indexedDraws);
    // Two black frames would also compare as equal, so both colours must be seen before the
    // comparison below means anything.
    int red = 0, blue = 0;
    for (const Pixel& pixel : unbatched) {
        red += pixel.r > 200 ? 1 : 0;
        blue += pixel.b > 200 ? 1 : 0;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);

    {
        testsupport::LogCapture log;
        EXPECT_TRUE(manager->UpdateStaticBatch());
        std::vector<std::string> info;
        // Serves as the count and as the next expected segment number, so a trace line matches
        // only if the segments are logged in order from 0. Each has 6 indices, the two triangles
        // of a quad. Other trace lines are passed over, while a line of any other severity ends up
        // in the strict comparison below.
        int segmentLines = 0;
        for (const testsupport::LogCapture::Line& line : log.lines()) {
            if (line.severity != twf::LogSeverity::Trace)
                info.push_back(line.text);
            else if (line.text ==
                     "Static batch segment " + std::to_string(segmentLines) + ": material decor, 6 indices\n")
                ++segmentLines;
        }
        EXPECT_EQ((std::vector<std::string>{
                      "------------------------------------------------------------------ UpdateBatch\n"}),
                  info);
        EXPECT_EQ(kRows * kColumns, segmentLines); // one segment per quad, at trace level
    }
    for (const ISceneNode& quad : pivot->getChildren())
        EXPECT_FALSE(quad.isEffectivelyVisible()) << "the batch draws the world's static meshes";
    const std::vector<Pixel> batched = frame();
    // One draw per material, each covering 100 quads. Quads still drawn on their own would add to
    // this count.
    EXPECT_EQ(2, driver->indexedDraws);
    ASSERT_EQ(unbatched.size(), batched.size());
    // Counts pixels, not channels. A difference of 1 in a channel is allowed, since the batched
    // vertices may round slightly differently from those drawn one by one.
    int differing = 0;
    for (size_t i = 0; i < batched.size(); ++i)
        differing += std::abs(batched[i].r - unbatched[i].r) > 1 ||
                             std::abs(batched[i].g - unbatched[i].g) > 1 ||
                             std::abs(batched[i].b - unbatched[i].b) > 1
                         ? 1
                         : 0;
    EXPECT_EQ(0, differing);
}

TEST_F(StaticBatchMesaTest, EachSegmentHasItsQuadsBoxAndTheCullerKeepsTheSegmentsInView) {
    addDecor();
    ASSERT_TRUE(manager->UpdateStaticBatch());
    CBatchSceneNode* batch = manager->GetBatchNode();
    ASSERT_TRUE(batch);
    ASSERT_EQ(uint32_t(kRows * kColumns), batch->getBatchMesh()->getSegmentCount());
    std::set<std::pair<float, float>> centres;
    int empty = 0;
    for (uint32_t s = 0; s < batch->getBatchMesh()->getSegmentCount(); ++s) {
        lumora::core::aabbox3df box;
        batch->getPartAbsoluteBoundingBox(s, box);
        if (box.isEmpty()) {
            // Empty boxes are only counted here, as they have no size or centre worth checking;
            // the count is tested after the loop.
            ++empty;
            continue;
        }
        EXPECT_NEAR(2 * kQuadHalfWidth, box.MaxEdge.X - box.MinEdge.X, 1e-5f) << "segment " << s;
        EXPECT_NEAR(2 * kQuadHalfHeight, box.MaxEdge.Y - box.MinEdge.Y, 1e-5f) << "segment " << s;
        const lumora::core::vector3df centre = box.getCenter();
        // Centres become whole hundredths, so tiny float errors do not break the lookup: x -0.95
        // turns into -95. Neighbours lie 10 or 20 hundredths apart and cannot share a key.
        centres.emplace(std::round(centre.X * 100), std::round(centre.Y * 100));
    }
    EXPECT_EQ(0, empty);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const lumora::core::vector3df centre = quadCentre(row, column);
            // There are 200 segments and 200 different centres, so finding every centre means that
            // each quad has exactly one segment.
            EXPECT_EQ(1u, centres.count({std::round(centre.X * 100), std::round(centre.Y * 100)}))
                << "row " << row << ", column " << column;
        }

    // Looking at the quads, both groups are drawn; looking away, neither.
    boost::intrusive_ptr<CCameraSceneNode> camera = new CCameraSceneNode(0, {0, 0, -3}, {0, 0, 0}, false);
    manager->getRootSceneNode()->addChild(camera);
    manager->setActiveCamera(camera);
    // The camera has just joined the tree, so world positions are refreshed before the culler uses
    // them.
    manager->getRootSceneNode()->refreshAbsolutePosition(true);
    culledFrame();
    EXPECT_EQ(2, driver->indexedDraws);
    // The camera stays at z -3 and now looks towards -z, which puts the quads at z 0 behind it.
    camera->setTarget({0, 0, -6});
    manager->getRootSceneNode()->refreshAbsolutePosition(true);
    culledFrame();
    EXPECT_EQ(0, driver->indexedDraws);
    // Takes the camera out of the manager's hands before the test's own pointer to it goes.
    manager->setActiveCamera(nullptr);
}

} // namespace
