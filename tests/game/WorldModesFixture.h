#pragma once

#include "HomeEditFixture.h"

#include "core/input/GestureManager.h"
#include "engine/camera/CameraManager.h"
#include "game/modes/CareMode.h"
#include "game/modes/EditMode.h"
#include "game/modes/ZoomMode.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "lumora/scene/ShapeMeshBuilder.h"
#include "support/RecordingVideoDriver.h"

#include <memory>

namespace gametest {

// A node of a type with its own pick box and, when given, a unit cube mesh at its origin for the exact
// mesh test.
class PickNode : public lumora::scene::IMeshSceneNode {
public:
    PickNode(uint32_t type, int32_t id, const lumora::core::aabbox3df& box,
             boost::intrusive_ptr<lumora::scene::IMesh> mesh)
        : IMeshSceneNode(id, lumora::core::vector3df(0, 0, 0), lumora::core::quaternion(),
                         lumora::core::vector3df(1, 1, 1)),
          type_(type), box_(box), mesh_(std::move(mesh)) {}
    uint32_t getType() const override { return type_; }
    const lumora::core::aabbox3df& getBoundingBox() const override { return box_; }
    boost::intrusive_ptr<lumora::scene::ISceneNode> clone() override { return nullptr; }
    void setMesh(const boost::intrusive_ptr<lumora::scene::IMesh>& mesh) override { mesh_ = mesh; }
    boost::intrusive_ptr<lumora::scene::IMesh> getMesh() const override { return mesh_; }

private:
    uint32_t type_;
    lumora::core::aabbox3df box_;
    boost::intrusive_ptr<lumora::scene::IMesh> mesh_;
};

// The home island with its cameras and its care, zoom and edit modes, picking through the top-down
// collider: screen pixel (x, y) looks down on the ground point (x / 10, 0, y / 10). Touches reach the
// island through the game's gesture layers.
class WorldModesFixture : public HomeEditFixture {
protected:
    using Box = lumora::core::aabbox3df;
    using vector3df = lumora::core::vector3df;

    void SetUp() override {
        HomeEditFixture::SetUp();
        game_->UseGestures();
        scene_->setSceneCollisionManager(collider_);
        setInt(ConstantId::MoveMinEvolutionLevel, 2);
        drake_->SetName("drake");
        home_->CreateCameras();
        home_->CreateModes();
        home_->PushInputLayer();
    }
    void TearDown() override {
        game_->GetManagers().ClearInstances();
        HomeEditFixture::TearDown();
    }
    GestureManager& gestures() { return *game_->GetGestureManager(); }
    CareMode& care() { return *home_->GetCareMode(); }
    ZoomMode& zoom() { return *home_->GetZoomMode(); }
    EditMode& edit() { return *home_->GetEditMode(); }
    // The island's own receiver, as the gesture manager hands it the records.
    testsupport::InputInjector island() { return testsupport::InputInjector(*home_); }
    int32_t tapAt(float x, float z) {
        return island().Touch(twf::IET_TOUCHPAD_ENDED, pixel(x), pixel(z), false, TouchGesture::TAP);
    }
    int32_t holdAt(float x, float z) {
        return island().Touch(twf::IET_TOUCHPAD_BEGAN, pixel(x), pixel(z), false, TouchGesture::HOLD);
    }
    // A drag that started at the ground point and has moved by (dx, dz) grid units.
    int32_t dragFrom(float x, float z, float dx, float dz) {
        TouchGesture touch;
        touch.type = twf::IET_TOUCHPAD_MOVED;
        touch.x = pixel(x + dx);
        touch.y = pixel(z + dz);
        touch.dragging = 1;
        touch.SetDelta(pixel(dx), pixel(dz));
        return home_->OnInput(&touch);
    }

    // A pickable node under the parent at the position; with a mesh, a unit cube at its origin.
    NodePtr pickNode(lumora::scene::ISceneNode* parent, uint32_t type, int32_t id, const vector3df& at,
                     const Box& box, bool withMesh = true) {
        NodePtr node(new PickNode(
            type, id, box,
            withMesh ? lumora::scene::buildCubeMesh(0, *meshDriver_, 1.0f, lumora::video::EBU_NONE)
                     : nullptr));
        parent->addChild(node);
        node->setPosition(at);
        node->updateAbsoluteTransformation();
        return node;
    }
    // An adult of the template standing at the position, picked by its modular mesh's box, which
    // follows the bones in world space: a unit box around the position.
    boost::intrusive_ptr<MonsterInstance> pickableMonster(const vector3df& at, uint32_t level = 2) {
        boost::intrusive_ptr<MonsterInstance> monster = addMonster(drake_, at);
        monster->SetEvolutionLevel(level);
        const vector3df half(0.5f, 0.5f, 0.5f);
        pickNode(monster->GetSceneNode().get(), lumora::scene::ESNT_DATABASE_MODULAR_MESH, kMonsterId,
                 vector3df(0, 0, 0), Box(at - half, at + half));
        return monster;
    }
    // An item whose model holds one mesh node of the box, the unit cube shifted by the offset.
    ItemPtr pickableItem(const std::string& name, const vector3df& at, const Box& box,
                         const vector3df& meshOffset = vector3df(0, 0, 0)) {
        if (!items().templates.count(name)) addTemplate(name, IC_DECORATION, 1, 1);
        ItemPtr item = addItem(name, at);
        Box shifted = box;
        shifted.MinEdge -= meshOffset;
        shifted.MaxEdge -= meshOffset;
        pickNode(item->GetSceneNode().get(), lumora::scene::ESNT_DATABASE_MESH, kItemId, meshOffset, shifted);
        return item;
    }

    static constexpr int32_t kMonsterId = 1;
    static constexpr int32_t kItemId = 16;
    std::shared_ptr<MonsterTemplate> drake_ = std::make_shared<MonsterTemplate>("drake");
    // Keeps the meshes' vertices where the triangle test reads them.
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> meshDriver_ =
        new testsupport::RecordingVideoDriver();
};

} // namespace gametest
