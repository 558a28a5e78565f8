/*
 * Drives a small island of 3 x 4 tiles through buying, position lookup and saving, and watches the
 * side effects from outside. The fixture sets the constants first, then gives the map an effect
 * manager and a scene loader that returns empty nodes, and adds the tiles last. Purchases are then
 * checked through the spawned effects, the recorded sounds, the requirement events and the list of
 * loaded model paths. A last test carries the unlocked tiles through an archive into a second map.
 */
#include "support/game/ConstantsScope.h"

#include "core/audio/AudioEvent.h"
#include "core/events/RequirementEvent.h"
#include "engine/save/SaveArchive.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/world/LandTileMap.h"
#include "game/modes/GameMode.h"
#include "support/AudioEventRecorder.h"
#include "support/RecordingReceiver.h"
#include "support/TestApp.h"

#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using lumora::core::vector3df;

class LandTileMapTest : public ::testing::Test {
protected:
    // Tile size 8 underlies the world positions expected below: a change here shifts the centres
    // and the tile edges in the tests.
    LandTileMapTest() : constants_(ConstantId::StaticBatching), tiles_(nullptr) {
        constants_.setInt(ConstantId::LandTileSize, 8);
        ConstantsTable::GetInstance().GetMutable(ConstantId::LandTileBoughtFx)->SetString("fx_bought");
        ConstantsTable::GetInstance().GetMutable(ConstantId::LandTileCoverModel)->SetString("cover.bdae");
        ConstantsTable::GetInstance().GetMutable(ConstantId::LandTileSignModel)->SetString("sign.bdae");
        tiles_.SetEffects(&effects_);
        // The receiver is told the size of the derived event because tileRequirements() reads the
        // records back as RequirementEvent.
        requirements_.recordSize = sizeof(RequirementEvent);
        app_.getEventManager().addEventReceiver(&requirements_, 0, {});
        // The loader notes the path before it builds anything, so the length of loads_ is the
        // number of models requested so far. The model is returned already attached to holder_,
        // which lets the tests read "has a parent" as "is shown".
        tiles_.SetSceneLoader([this](const std::string& path) {
            loads_.push_back(path);
            boost::intrusive_ptr<lumora::scene::ISceneNode> model = new lumora::scene::CEmptySceneNode(0);
            boost::intrusive_ptr<lumora::scene::ISceneNode> mesh = new lumora::scene::CEmptySceneNode(0);
            model->addChild(mesh);
            holder_->addChild(model); // stands in for the scene's root
            return model;
        });
        // A 3 x 4 island: tiles -1 to 1 along x, -1 to 2 along z.
        for (int32_t x = -1; x <= 1; ++x)
            for (int32_t z = -1; z <= 2; ++z) {
                // x and z are tile indices, not world units. The other fields keep their defaults,
                // so a tile starts out locked.
                LandTile tile;
                tile.x = x;
                tile.z = z;
                tiles_.AddTile(tile);
            }
    }
    // The receiver is a member declared after app_ and so dies before it; it has to leave the
    // event manager while both still exist. The batch request lives outside the fixture and would
    // otherwise reach the next test.
    ~LandTileMapTest() override {
        app_.getEventManager().removeEventReceiver(&requirements_);
        ClearBatchUpdateRequest();
    }

    // Returns the numbers carried by the recorded tile events in order of arrival; records of
    // another type or kind are passed over. The cast is needed because this method is const while
    // the event manager is fetched from a non-const app.
    std::vector<int32_t> tileRequirements() const {
        std::vector<int32_t> values;
        const auto type =
            uint16_t(RequirementEvent::GetType(const_cast<testsupport::TestApp&>(app_).getEventManager()));
        for (size_t i = 0; i < requirements_.records.size(); ++i) {
            const auto& record = requirements_.record<RequirementEvent>(i);
            if (record.type == type && record.kind == 33) values.push_back(record.param1.number);
        }
        return values;
    }
    int signCount() const {
        int count = 0;
        for (const LandTile& tile : tiles_.GetTiles())
            count += tile.sign ? 1 : 0;
        return count;
    }
    void startNewGame() { tiles_.OpenHomeIsland(); }

    testsupport::TestApp app_;
    testsupport::RecordingReceiver requirements_;
    gametest::ConstantsScope constants_;
    testsupport::AudioEventRecorder sound_;
    // Declared before tiles_, which is given its address: members are destroyed in reverse order,
    // so the effects outlive the map.
    FxInstanceManager effects_;
    LandTileMap tiles_;
    std::vector<std::string> loads_;
    boost::intrusive_ptr<lumora::scene::ISceneNode> holder_ = new lumora::scene::CEmptySceneNode(0);
};

TEST_F(LandTileMapTest, ANewGameUnlocksTheFourStartingTilesWithEffectSoundAndCounts) {
    startNewGame();
    // A centre lies at 8 * index + 3.5, so the tiles bought are, in this order, (0, 0), (0, 1),
    // (-1, 0) and (-1, 1). For index -1 that gives -8 + 3.5 = -4.5.
    const vector3df centres[] = {{3.5f, 0, 3.5f}, {3.5f, 0, 11.5f}, {-4.5f, 0, 3.5f}, {-4.5f, 0, 11.5f}};
    const auto& effects = effects_.GetSpawnedEffects();
    ASSERT_EQ(4u, effects.size());
    ASSERT_EQ(4u, sound_.events.size());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ("fx_bought", effects[i].templateName);
        EXPECT_EQ(centres[i], effects[i].position) << i;
        EXPECT_EQ("EVT_BUY_TILE", sound_.events[i].GetName());
        EXPECT_EQ(centres[i],
                  vector3df(sound_.events[i].GetX(), sound_.events[i].GetY(), sound_.events[i].GetZ()));
    }
    // The event carries the number of purchased tiles minus 4: the first purchase reports 1 - 4 =
    // -3 and the fourth reports 0.
    EXPECT_EQ((std::vector<int32_t>{-3, -2, -1, 0}), tileRequirements());
    EXPECT_EQ(4, tiles_.CountPurchasedTiles());
    // Locked tiles beside a starting tile carry a sign; bought tiles lost cover and sign.
    const std::set<std::pair<int32_t, int32_t>> signed_ = {{-1, -1}, {0, -1}, {1, 0},
                                                           {1, 1},   {0, 2},  {-1, 2}};
    // The cover node stays referenced after a purchase and is only detached, so its parent and not
    // the pointer tells whether it is visible. Signs are judged the same way. Of the 9 signs
    // loaded, 3 stood on tiles bought later, which leaves the 6 in the set.
    for (const LandTile& tile : tiles_.GetTiles()) {
        ASSERT_TRUE(tile.cover);
        EXPECT_EQ(tile.locked, tile.cover->getParent() != nullptr) << tile.x << "," << tile.z;
        const bool shown = tile.sign && tile.sign->getParent();
        EXPECT_EQ(signed_.count({tile.x, tile.z}) == 1, shown) << tile.x << "," << tile.z;
        if (shown) {
            EXPECT_EQ(LandTileMap::kSignNodeId, tile.sign->getID());
            EXPECT_EQ(LandTileMap::GetTileCentre(tile.x, tile.z), tile.sign->getPosition());
        }
    }
    // 12 covers, then the signs as the four purchases reach new locked neighbours: 4, 3, 1 and 1
    // (the last two purchases find a sign already on a shared neighbour).
    EXPECT_EQ(12 + 9, int(loads_.size()));
}

// Only the first call changes a tile. The purchased count stays 1 through the repeated call and
// the one off the island, so three events report 1 - 4 = -3 while a single sound is played.
TEST_F(LandTileMapTest, UnlockingAnUnlockedTilePlaysNothingButStillCounts) {
    tiles_.UnlockAt(0, 0);
    tiles_.UnlockAt(0, 0);
    tiles_.UnlockAt(9, 9); // no such tile
    EXPECT_EQ(1u, sound_.events.size());
    EXPECT_EQ((std::vector<int32_t>{-3, -3, -3}), tileRequirements());
}

TEST_F(LandTileMapTest, BuyingBesideAnUnlockedTileKeepsOneSignPerTile) {
    startNewGame();
    const size_t before = loads_.size();
    const LandTile* between = tiles_.Find(1, 1);
    // Holding a reference keeps the old sign alive, so a replacement could not reuse its address
    // and pass the comparison below.
    const boost::intrusive_ptr<lumora::scene::ISceneNode> sign = between->sign;
    tiles_.UnlockAt(1, 0); // (1, -1) gets a sign; (1, 1), between two bought tiles, keeps its own
    EXPECT_EQ(before + 1, loads_.size());
    EXPECT_EQ(sign, between->sign);
    ASSERT_TRUE(tiles_.Find(1, -1)->sign);
}

TEST_F(LandTileMapTest, PositionsMapToTiles) {
    struct Case {
        float x, z;
        int32_t tileX, tileZ;
    };
    // Tile 0 runs from -0.5 up to, but not including, 7.5. So -0.51 falls in tile -1 and 7.5 in
    // tile 1, while exactly -8.5 already counts as tile -2.
    const Case cases[] = {
        {-8.5f, 0.0f, -2, 0}, // x + 0.5 = -S: one tile lower
        {-8.49f, 7.49f, -1, 0},
        {-0.5f, -0.51f, 0, -1},
        {7.49f, 7.5f, 0, 1},
    };
    for (const Case& c : cases) {
        const std::pair<int32_t, int32_t> tile = LandTileMap::ToTileCoords(vector3df(c.x, 0, c.z));
        EXPECT_EQ(c.tileX, tile.first) << c.x;
        EXPECT_EQ(c.tileZ, tile.second) << c.z;
    }
    EXPECT_EQ(tiles_.Find(0, -1), tiles_.FindAt(vector3df(-0.5f, 0, -0.51f)));
    // Position -8.5 maps to tile -2, which the island does not have, so the lookup gives null.
    EXPECT_EQ(nullptr, tiles_.FindAt(vector3df(-8.5f, 0, 0)));
}

TEST_F(LandTileMapTest, UnlockedTilesRoundTripThroughStreamOne) {
    tiles_.UnlockAt(-1, 2);
    tiles_.UnlockAt(1, -1);
    SaveArchive archive(true);
    tiles_.Save(archive);
    EXPECT_EQ(1u, archive.GetCurrentStream());
    // Four bytes plus eight for each unlocked tile: two of them make 20. Locked tiles add nothing
    // to the stream.
    EXPECT_EQ(4u + 2 * 8, archive.GetStreamSize(1));

    LandTileMap loaded(nullptr);
    // Only the coordinates are copied, so the second map starts fully locked and whatever is
    // unlocked after Load came from the archive. The tiles must exist before loading.
    for (const LandTile& tile : tiles_.GetTiles()) {
        LandTile copy;
        copy.x = tile.x;
        copy.z = tile.z;
        loaded.AddTile(copy);
    }
    archive.Reset();
    // The two purchases above already played sounds, so silence during loading is measured against
    // this count and not against zero.
    const size_t soundsBefore = sound_.events.size();
    loaded.Load(archive);
    EXPECT_EQ(2, loaded.CountPurchasedTiles());
    EXPECT_FALSE(loaded.Find(-1, 2)->locked);
    EXPECT_FALSE(loaded.Find(1, -1)->locked);
    EXPECT_EQ(soundsBefore, sound_.events.size()) << "loading plays nothing";
}

} // namespace
