// The close-up's line of sight drawn through the OpenGL ES 2.0 driver on the headless Mesa screen: a
// decoration between the camera and the monster is hidden while the close-up lasts, and the monster's
// own habitat never is.
#include "ScenePixelsFixture.h"

#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/modes/MonsterCloseUpController.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "support/ColourQuad.h"

#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace lc = lumora::core;
using Pixel = testsupport::MesaScreen::Pixel;
using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

// The pixels are compared exactly, so the quads use full or zero channels: 1, 0, 0 in the material
// reads back as 255, 0, 0.
const Pixel kTargetColour{255, 0, 0};
const Pixel kDecorationColour{0, 255, 0};
constexpr int32_t kItemPickId = 16;
// The quads are flat; this half depth gives their boxes some volume along z for a line to cross.
constexpr float kThickness = 0.01f;

// A quad the scene searches see as a mesh, with a box a segment can meet.
class QuadMesh : public testsupport::DrawingNode {
public:
    // The quad and the box come from the same half size, so what is drawn and what a line can meet
    // agree. A half of 1.5 spans -1.5 to 1.5 in x and y and -0.01 to 0.01 in z.
    QuadMesh(testsupport::ColourQuadScreen& screen, const char* name, const lc::vector4df& colour, float half)
        : DrawingNode(name, screen.material(name, colour),
                      testsupport::makeClientQuad(*screen.driver(), half, half),
                      testsupport::makeQuadPrimitives(*screen.driver())),
          box_(-half, -half, -kThickness, half, half, kThickness) {}
    // Reports a mesh type, because the searches of the scene look at node types and would pass
    // over a plain drawing node.
    uint32_t getType() const override { return lumora::scene::ESNT_DATABASE_MESH; }
    const lc::aabbox3df& getBoundingBox() const override { return box_; }

private:
    // Held as a member because getBoundingBox returns a reference to it.
    lc::aabbox3df box_;
};

// Sets a red monster at the origin, a green decoration on the camera's line to it and a blue
// habitat to one side. The centre pixel then tells which of them is seen first.
class CloseUpPixelsTest : public gametest::ScenePixelsFixture {
protected:
    void SetUp() override {
        ScenePixelsFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a screen or scene that may not exist.
        if (HasFatalFailure()) return;
        // The camera looks down at 45 degrees from +z onto the monster at the origin.
        camera_ =
            new lumora::scene::CCameraSceneNode(0, lc::vector3df(0, 10, 10), lc::vector3df(0, 0, 0), false);
        scene_->getRootSceneNode()->addChild(camera_);
        scene_->setActiveCamera(camera_);

        drake_->SetName("drake");
        monster_ = new MonsterInstance(drake_);
        monster_->SetEvolutionLevel(2);
        // The monster's quad has pick id 0, which tells it apart from the items, whose id is
        // kItemPickId.
        monster_->SetSceneNode(
            placed(picked(new QuadMesh(*screen_, "monster", lc::vector4df(1, 0, 0, 1), 1.0f), 0),
                   lc::vector3df(0, 0, 0)));
        game_->GetManagers().GetMonsterManager()->AddInstance(monster_);
        // Halfway to the camera, covering the monster; and the monster's habitat, beside the line.
        decoration_ = item("statue", lc::vector3df(0, 3, 3), 1.5f, lc::vector4df(0, 1, 0, 1));
        // The quad spans x from 0.3 to 0.7, clear of the sight line at x = 0, so the habitat does
        // not colour the centre pixel.
        habitat_ = item("den", lc::vector3df(0.5f, 0, 1.5f), 0.2f, lc::vector4df(0, 0, 1, 1));
        monster_->SetHabitat(habitat_);

        closeUp_ = std::make_unique<MonsterCloseUpController>(scene_->getSceneCollisionManager(),
                                                              game_->GetManagers(), nullptr, nullptr);
        frame(); // the driver's first frame after its set-up is not read
    }
    void TearDown() override {
        // The controller goes first, as it was built on the collision manager and the managers.
        // The references to the monster and items follow, then instances before the templates they
        // were made from, and the scene last with the base.
        closeUp_.reset();
        monster_.reset();
        decoration_.reset();
        habitat_.reset();
        game_->GetManagers().ClearInstances();
        game_->GetManagers().ClearTemplates();
        camera_.reset();
        ScenePixelsFixture::TearDown();
    }

    // Returns the node it was given, so that the call can be nested inside placed().
    static NodePtr picked(const NodePtr& quad, int32_t id) {
        quad->setID(id);
        return quad;
    }
    boost::intrusive_ptr<ItemInstance> item(const char* name, const lc::vector3df& position, float half,
                                            const lc::vector4df& colour) {
        auto made = ItemTemplate::Create(name);
        made->SetName(name);
        made->SetCategory(IC_DECORATION);
        ItemManager& items = *game_->GetManagers().GetItemManager();
        // The template must be in the table under this name before CreateInstance, which is given
        // nothing but the name and the transform.
        items.templates[name] = made;
        lc::matrix4 transform;
        transform.setTranslation(position);
        boost::intrusive_ptr<ItemInstance> made_item = items.CreateInstance(name, transform);
        // The position is used twice, in the instance's transform and for its node, so that the
        // item's data and what is drawn agree.
        made_item->SetSceneNode(
            placed(picked(new QuadMesh(*screen_, name, colour, half), kItemPickId), position));
        return made_item;
    }
    boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera_;
    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
    boost::intrusive_ptr<MonsterInstance> monster_;
    boost::intrusive_ptr<ItemInstance> decoration_;
    boost::intrusive_ptr<ItemInstance> habitat_;
    std::unique_ptr<MonsterCloseUpController> closeUp_;
};

// Reads the centre pixel before, during and after the close-up: green, red, green. Entering must
// hide the decoration and leaving must bring it back.
TEST_F(CloseUpPixelsTest, ADecorationInTheWayIsHiddenForTheCloseUpAndTheHabitatNever) {
    EXPECT_EQ(centre(), kDecorationColour) << "the decoration stands before the monster";

    closeUp_->SetTarget(monster_.get());
    closeUp_->Enter();
    EXPECT_EQ(centre(), kTargetColour);
    // The list is compared as a whole, so hiding the habitat or the monster as well would fail
    // here.
    EXPECT_EQ(closeUp_->GetHiddenNodes(), std::vector<NodePtr>{decoration_->GetSceneNode()});
    EXPECT_TRUE(habitat_->GetSceneNode()->isEffectivelyVisible());

    closeUp_->Exit();
    EXPECT_EQ(centre(), kDecorationColour);
    // Leaving also empties the list, so no node stays recorded as hidden once it is shown again.
    EXPECT_TRUE(closeUp_->GetHiddenNodes().empty());
}

} // namespace
