// A reward pickup drawn by the game's scene manager through the OpenGL ES 2.0 driver on the headless
// Mesa screen: it shows where its hop lands, and is gone once it has been collected.
#include "support/game/EconomyFixture.h"

#include "engine/scene/GameSceneManager.h"
#include "game/economy/PickupObjectManager.h"
#include "game/economy/Rewards.h"
#include "lumora/SceneTestNodes.h"
#include "support/ColourQuad.h"
#include "support/ColourQuadScreen.h"

#include "lumora/core/EngineModules.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

namespace lc = lumora::core;
using Pixel = testsupport::MesaScreen::Pixel;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
const Pixel kClear{0, 0, 0};
const Pixel kRed{255, 0, 0};

// Without a camera the world is clip space: the pickup lands at x 0.5, a quarter from the right edge.
constexpr float kLanding = 0.5f;
constexpr int32_t kLandingColumn = 48;
constexpr int32_t kOriginColumn = 32;
constexpr int32_t kMiddleRow = 16;
constexpr float kHopSpeed = 0.001f; // units per millisecond
constexpr uint32_t kFrameMs = 50;

// The pickup's mesh: a quad that reports the mesh type the pickups look for.
class PickupMesh : public testsupport::DrawingNode {
public:
    using DrawingNode::DrawingNode;
    uint32_t getType() const override { return lumora::scene::ESNT_DATABASE_MESH; }
};

class PickupPixelsTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        setInt(ConstantId::SoftOnePickupLimit, 100);
        setFloat(ConstantId::ScatterDistanceMin, kLanding);
        setFloat(ConstantId::ScatterDistanceMax, kLanding);
        setFloat(ConstantId::HopSpeed, kHopSpeed);
        setFloat(ConstantId::HopHeight, 0.0f);
        setFloat(ConstantId::PickUpRaiseDuration, 100.0f);
        setFloat(ConstantId::PickUpRaiseSpeed, 0.0f);
        setFloat(ConstantId::PickupAutoCollectAge, 1000.0f);
        setString(ConstantId::PickupCollectFx, "");
        makeProfile().softAccount.SetBalance(0);
        lumora::initEngine(); // the shared strings that name the material's parameters

        screen_ = std::make_unique<testsupport::ColourQuadScreen>(kWidth, kHeight);
        ASSERT_TRUE(screen_->ready());
        scene_ = new GameSceneManager(screen_->driver(), nullptr, new scenetest::RecordingCuller());
        material_ = screen_->material("pickup", lc::vector4df(1, 0, 0, 1));

        pickups_ = std::make_unique<PickupObjectManager>(scene_.get());
        // Signs: x positive, z negative; then the turn, none.
        pickups_->SetRandom([this] {
            const int next = draws_.empty() ? 0 : draws_.front();
            if (!draws_.empty()) draws_.pop_front();
            return next;
        });
        pickups_->SetModelLoader([this](const std::string&) -> NodePtr {
            NodePtr root = new lumora::scene::CEmptySceneNode(0);
            // 0.4 on a side, halved by the pickup's first scale.
            mesh_ =
                new PickupMesh("coin", material_, testsupport::makeClientQuad(*screen_->driver(), 0.2f, 0.2f),
                               testsupport::makeQuadPrimitives(*screen_->driver()));
            root->addChild(mesh_);
            return root;
        });
    }
    void TearDown() override {
        pickups_.reset();
        mesh_.reset();
        if (scene_) scene_->getRootSceneNode()->removeAll();
        scene_.reset();
        material_.reset();
        screen_.reset();
        lumora::shutdownEngine();
        EconomyFixture::TearDown();
    }

    // One game frame of the pickups and the scene's animators, then the drawn screen.
    std::vector<Pixel> frame(uint32_t ms) {
        pickups_->Update(float(ms) / 1000.0f);
        scene_->animate(float(ms), false);
        return screen_->draw(*scene_);
    }
    Pixel at(const std::vector<Pixel>& pixels, int32_t x) const {
        return screen_->screen().at(pixels, x, kMiddleRow);
    }

    std::unique_ptr<testsupport::ColourQuadScreen> screen_;
    boost::intrusive_ptr<GameSceneManager> scene_;
    boost::intrusive_ptr<lumora::video::CMaterial> material_;
    std::unique_ptr<PickupObjectManager> pickups_;
    boost::intrusive_ptr<PickupMesh> mesh_;
    std::deque<int> draws_{99, 0, 0};
};

TEST_F(PickupPixelsTest, APickupShowsWhereItsHopEndsAndIsGoneOnceCollected) {
    // A first frame of nothing: the driver's first frame after its set-up is not the one read here. A
    // step of 0 would ask the scene to measure its own.
    std::vector<Pixel> pixels = frame(1);
    (new SoftCurrencyReward(pickups_.get(), 5))->SpawnAtPoint(lc::vector3df());
    pixels = frame(1);
    ASSERT_TRUE(mesh_);
    EXPECT_EQ(kRed, at(pixels, kOriginColumn)) << "it starts on the rewarded spot";
    EXPECT_EQ(kClear, at(pixels, kLandingColumn));

    // 0.71 units at 0.001 a millisecond: landed within a second.
    for (int i = 0; i < 20; ++i)
        pixels = frame(kFrameMs);
    EXPECT_EQ(kRed, at(pixels, kLandingColumn)) << "it lies where its hop ended";
    EXPECT_EQ(kClear, at(pixels, kOriginColumn));

    pickups_->TryCollect(mesh_);
    EXPECT_EQ(5, game_->GetPlayerProfile()->softAccount.GetBalance());
    for (int i = 0; i < 4; ++i)
        pixels = frame(kFrameMs);
    EXPECT_EQ(kClear, at(pixels, kLandingColumn)) << "collected, it is hidden";
    EXPECT_EQ(kClear, at(pixels, kOriginColumn));
    EXPECT_TRUE(pickups_->GetCollected().empty());
    EXPECT_TRUE(scene_->getRootSceneNode()->getChildren().empty()) << "and taken out of the scene";
}

} // namespace
