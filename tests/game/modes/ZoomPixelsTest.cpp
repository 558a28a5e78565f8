// The home island's close-up drawn through the OpenGL ES 2.0 driver on the headless Mesa screen: the
// zoom mode brings the monster to the middle of the picture, drawn over the post effect the island goes
// through, and leaving it brings the care view back; a loaded visit shows the island under its own camera.
#include "ScenePixelsFixture.h"

#include "engine/postfx/PostEffects.h"
#include "engine/scene/RenderLayers.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "support/BatchDoubles.h"
#include "support/ColourQuad.h"

#include "lumora/scene/SceneNodeTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace lc = lumora::core;
using Pixel = testsupport::MesaScreen::Pixel;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

const Pixel kMonsterColour{255, 0, 0};
const Pixel kGroundColour{0, 255, 0};
const Pixel kBackdropColour{0, 0, 255};
const Pixel kBlack{0, 0, 0};
constexpr uint32_t kZoomPixelsCare = 1;
constexpr int32_t kZoomPixelsNeighbourVisit = 1;
constexpr int32_t kZoomPixelsMostLoadingFrames = 64;

// An adult's module: the zoom mode gives the modular meshes of an adult their layer, which is the pass
// the quad registers in.
class ModuleQuad : public testsupport::DrawingNode, public RenderLayered {
public:
    using DrawingNode::DrawingNode;
    uint32_t getType() const override { return lumora::scene::ESNT_DATABASE_MODULAR_MESH; }
    bool registerPart(uint32_t part) override {
        this->pass = uint32_t(GetRenderLayer());
        return DrawingNode::registerPart(part);
    }
};

// An effect that paints the whole captured island black: whatever shows afterwards was drawn over it.
class BlackOutEffect : public PostEffects {
public:
    explicit BlackOutEffect(lumora::video::IVideoDriver* driver) : PostEffects(driver), driver_(driver) {}
    void Begin() override {}
    void Render() override { driver_->clearBuffers(lumora::video::ECB_COLOR); }

private:
    lumora::video::IVideoDriver* driver_;
};

class ZoomPixelsTest : public gametest::ScenePixelsFixture {
protected:
    void SetUp() override {
        ScenePixelsFixture::SetUp();
        if (HasFatalFailure()) return;
        // The care view looks at the origin from ten units away; the close-up from 3 up and 6 back.
        for (ConstantId id :
             {ConstantId::CameraTargetX, ConstantId::CameraTargetY, ConstantId::CameraTargetZ})
            setFloat(id, 0.0f);
        setFloat(ConstantId::InitialZoom, 10.0f);
        setFloat(ConstantId::CloseUpOrbit1, 0.0f);
        setFloat(ConstantId::CloseUpOrbit2, 3.0f);
        setFloat(ConstantId::CloseUpOrbit3, 6.0f);
        setFloat(ConstantId::CloseUpOrbit4, 0.0f);
        setFloat(ConstantId::CloseUpOrbit5, 0.0f);
        placed("ground", lc::vector3df(0, 0, 0), 2.0f, lc::vector4df(0, 1, 0, 1));
        monster_ = new MonsterInstance(drake_);
        monster_->SetEvolutionLevel(2);
        const lc::vector3df monsterPlace(30, 0, 30);
        monster_->GetTransform().setTranslation(monsterPlace);
        monster_->SetSceneNode(placed<ModuleQuad>("monster", monsterPlace, 1.0f, lc::vector4df(1, 0, 0, 1)));
        game_->GetManagers().GetMonsterManager()->AddInstance(monster_);

        home_ = new MainWorldGameMode(*game_);
        game_->SetGameMode(home_);
        home_->CreateCameras();
        home_->CreateModes();
        frame(); // the driver's first frame after its set-up is not read
    }
    void TearDown() override {
        monster_.reset();
        game_->GetManagers().ClearInstances();
        game_->SetGameMode(nullptr);
        PostEffects::Destroy();
        ScenePixelsFixture::TearDown();
    }

    // A root under the scene's root at the position holding an upright quad facing +z.
    template <class Quad = testsupport::DrawingNode>
    NodePtr placed(const char* name, const lc::vector3df& position, float half, const lc::vector4df& colour) {
        return ScenePixelsFixture::placed(
            new Quad(name, screen_->material(name, colour),
                     testsupport::makeClientQuad(*screen_->driver(), half, half),
                     testsupport::makeQuadPrimitives(*screen_->driver())),
            position);
    }

    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
    boost::intrusive_ptr<MonsterInstance> monster_;
    MainWorldGameMode* home_ = nullptr;
};

TEST_F(ZoomPixelsTest, TheCloseUpShowsTheMonsterInTheMiddleAndLeavingItShowsTheCareViewAgain) {
    EXPECT_EQ(centre(), kGroundColour) << "the care view";
    home_->ZoomOnMonster(monster_);
    EXPECT_EQ(centre(), kMonsterColour);
    home_->ChangeMode(kZoomPixelsCare);
    EXPECT_EQ(centre(), kGroundColour);
}

TEST_F(ZoomPixelsTest, TheCloseUpDrawsTheMonsterOverTheEffectTheRestOfTheIslandGoesThrough) {
    setInt(ConstantId::PostEffects, 1);
    PostEffects::Install(new BlackOutEffect(screen_->driver().get()));
    // A wall behind the monster fills the close-up's view around it.
    placed("wall", lc::vector3df(30, 0, 20), 40.0f, lc::vector4df(0, 0, 1, 1));
    const int32_t corner = kScreenSize / 8;
    home_->ZoomOnMonster(monster_);
    const std::vector<Pixel> closeUp = frame();
    EXPECT_EQ(at(closeUp, kScreenCentre, kScreenCentre), kMonsterColour);
    EXPECT_EQ(at(closeUp, corner, corner), kBlack) << "the wall went through the effect";

    home_->ChangeMode(kZoomPixelsCare);
    const std::vector<Pixel> care = frame();
    EXPECT_EQ(at(care, kScreenCentre, kScreenCentre), kGroundColour)
        << "the care view draws without the effect";
}

// A visit loaded frame by frame sets up its own island camera over its pivot, here moved to a part of
// the island of its own colour.
TEST_F(ZoomPixelsTest, ALoadedVisitDrawsTheIslandUnderItsOwnCamera) {
    const float visitedX = 60.0f;
    setFloat(ConstantId::CameraTargetX, visitedX);
    game_->ChangeGameState(kZoomPixelsNeighbourVisit, false);
    // The home island's scene went with it.
    placed("visited ground", lc::vector3df(visitedX, 0, 0), 2.0f, lc::vector4df(0, 0, 1, 1));
    GameMode* visit = game_->GetGameMode();
    ASSERT_NE(nullptr, visit);
    for (int32_t frame = 0; frame < kZoomPixelsMostLoadingFrames && !visit->IsLoaded(); ++frame)
        visit->Update(0.016f);
    ASSERT_TRUE(visit->IsLoaded());
    const Pixel shown = centre();
    EXPECT_FALSE(shown == kBlack) << "the clear colour";
    EXPECT_EQ(shown, kBackdropColour);
}

} // namespace
