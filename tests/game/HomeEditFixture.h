#pragma once

#include "support/game/EconomyFixture.h"

#include "core/audio/AudioEvent.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/modes/MoveMonsterController.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/ICuller.h"
#include "lumora/scene/SceneCollider.h"
#include "support/AudioEventRecorder.h"
#include "support/InputInjector.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// Screen pixel (x, y) looks straight down on the ground point (x / 10, 0, y / 10).
class TopDownCollider : public lumora::scene::CSceneCollider {
public:
    static constexpr float kPixelsPerCell = 10.0f;
    using CSceneCollider::CSceneCollider;
    lumora::core::line3df getScreenRay(const lumora::core::vector2di& pixel,
                                       lumora::scene::CCameraSceneNode*) override {
        const float x = float(pixel.X) / kPixelsPerCell;
        const float z = float(pixel.Y) / kPixelsPerCell;
        return lumora::core::line3df(lumora::core::vector3df(x, 10, z), lumora::core::vector3df(x, -30, z));
    }
    lumora::core::vector2di projectToScreen(const lumora::core::vector3df& point,
                                            lumora::scene::CCameraSceneNode*) override {
        return lumora::core::vector2di(int32_t(point.X * kPixelsPerCell), int32_t(point.Z * kPixelsPerCell));
    }
};

// The home island noting the HUD's switches between the edit and the care look.
class RecordingHome : public MainWorldGameMode {
public:
    using MainWorldGameMode::MainWorldGameMode;
    void OnEditModeSwitch(bool edit) override { switches.push_back(edit); }
    void SetActiveInteractionMode(InteractionMode* mode) { activeMode_ = mode; }

    std::vector<bool> switches;
};

// A Game on its home island over a recording scene: open, unlocked ground over x and z in 0..9, the
// player's profile, the shop, and recorders of sounds and requirement events.
class HomeEditFixture : public EconomyFixture {
protected:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;
    using ItemPtr = boost::intrusive_ptr<ItemInstance>;
    static constexpr int32_t kIslandCells = 10;

    void SetUp() override {
        EconomyFixture::SetUp();
        driver_ = new RecordingDriver(calls_);
        scene_ = new GameSceneManager(driver_, nullptr, new lumora::scene::CSceneGraphCuller());
        game_->UseScene(scene_.get());
        collider_ = new TopDownCollider(scene_.get(), driver_);
        home_ = new RecordingHome(*game_);
        game_->SetGameMode(home_);
        for (int32_t x = 0; x < kIslandCells; ++x)
            for (int32_t z = 0; z < kIslandCells; ++z)
                grid().GetOrAddCell(x, z).MakeOpenGround();
        LandTile tile;
        tile.locked = false;
        home_->GetLandTiles().AddTile(tile);
        makeProfile();
        audio_ = std::make_unique<testsupport::AudioEventRecorder>();
    }
    void TearDown() override {
        audio_.reset();
        game_->GetManagers().ClearInstances();
        game_->GetManagers().ClearTemplates();
        game_->SetGameMode(nullptr);
        ClearBatchUpdateRequest();
        game_->UseScene(nullptr);
        EconomyFixture::TearDown();
    }

    WorldGrid& grid() { return home_->GetWorldGrid(); }
    ItemManager& items() { return *game_->GetManagers().GetItemManager(); }
    lumora::scene::ISceneNode* root() { return scene_->getRootSceneNode(); }

    // Footprint keys along an extent, as the layout files give them: centred on 0, and without 0 for
    // an even extent.
    static std::vector<int32_t> centredKeys(int32_t extent) {
        std::vector<int32_t> keys;
        for (int32_t key = -extent / 2; key <= extent / 2; ++key)
            if (key != 0 || extent % 2 != 0) keys.push_back(key);
        return keys;
    }
    // An item template of the size whose cells are all solid, known to the item manager.
    std::shared_ptr<ItemTemplate> addTemplate(const std::string& name, int32_t category, int32_t width,
                                              int32_t depth) {
        auto made = ItemTemplate::Create(name);
        made->SetName(name);
        made->SetCategory(category);
        WorldGrid& footprint = made->GetLayout();
        footprint.SetSize(width, depth);
        for (int32_t x : centredKeys(width))
            for (int32_t z : centredKeys(depth))
                footprint.GetOrAddCell(x, z);
        items().templates[name] = made;
        return made;
    }
    // A shop item of the id that sells the template of the same id.
    void addShopItem(const std::string& name, int32_t soft, int32_t hard) {
        ShopItem item(name);
        item.AddContent(name);
        item.SetSoftPrice(soft);
        item.SetHardPrice(hard);
        game_->shop->AddItem(item);
    }
    // A new item of the template on an empty node under the scene root at the position.
    ItemPtr addItem(const std::string& templateName, const lumora::core::vector3df& position) {
        lumora::core::matrix4 transform;
        transform.setTranslation(position);
        ItemPtr item = items().CreateInstance(templateName, transform);
        NodePtr node = new lumora::scene::CEmptySceneNode(0);
        root()->addChild(node);
        node->setPosition(position);
        node->updateAbsoluteTransformation();
        item->SetSceneNode(node);
        return item;
    }
    // A monster of the template standing on the cell, its cell marked.
    boost::intrusive_ptr<MonsterInstance> addMonster(const std::shared_ptr<MonsterTemplate>& kind,
                                                     const lumora::core::vector3df& position) {
        boost::intrusive_ptr<MonsterInstance> monster = new MonsterInstance(kind);
        monster->SetEvolutionLevel(2);
        NodePtr node = new lumora::scene::CEmptySceneNode(0);
        monster->SetSceneNode(node);
        root()->addChild(node);
        node->setPosition(position);
        node->updateAbsoluteTransformation();
        game_->GetManagers().GetMonsterManager()->AddInstance(monster);
        grid().GetOrAddCell(int32_t(position.X), int32_t(position.Z)).SetStateFlag(GSF_MONSTER_HERE, true);
        return monster;
    }
    // Slot nodes named "slot" under the item's node at the x offsets, as constants entry 116 names them.
    std::vector<NodePtr> addSlots(const ItemPtr& item, std::initializer_list<float> offsets) {
        setString(ConstantId::HabitatSlotNodeA, "slot");
        std::vector<NodePtr> slots;
        for (float dx : offsets) {
            NodePtr slot = new lumora::scene::CEmptySceneNode(0);
            slot->setName("slot");
            slot->setPosition(lumora::core::vector3df(dx, 0, 0));
            item->GetSceneNode()->addChild(slot);
            slot->updateAbsoluteTransformation();
            slots.push_back(slot);
        }
        return slots;
    }
    // Every cell of the island a nest: no item may stand anywhere.
    void blockIsland() {
        for (int32_t x = 0; x < kIslandCells; ++x)
            for (int32_t z = 0; z < kIslandCells; ++z)
                grid().GetOrAddCell(x, z).MakeNestSpot();
    }
    std::vector<int32_t> requirementsAmong(std::initializer_list<int32_t> wanted) const {
        std::vector<int32_t> kinds;
        for (const auto& sent : recorder_->events)
            if (std::find(wanted.begin(), wanted.end(), sent.kind) != wanted.end())
                kinds.push_back(sent.kind);
        return kinds;
    }
    std::vector<std::string> soundsAmong(std::initializer_list<const char*> wanted) const {
        std::vector<std::string> names;
        for (const std::string& name : audio_->Names())
            if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) names.push_back(name);
        return names;
    }
    static int16_t pixel(float world) { return int16_t(world * TopDownCollider::kPixelsPerCell); }

    CallLog calls_;
    boost::intrusive_ptr<RecordingDriver> driver_;
    boost::intrusive_ptr<GameSceneManager> scene_;
    boost::intrusive_ptr<TopDownCollider> collider_;
    RecordingHome* home_ = nullptr;
    std::unique_ptr<testsupport::AudioEventRecorder> audio_;
};

} // namespace gametest
