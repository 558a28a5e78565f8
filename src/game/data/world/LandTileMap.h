#pragma once

#include "engine/scene/GameSceneManager.h"
#include "lumora/math/Vector3d.h"
#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>

class GameServices;
class SaveArchive;
class WorldEffects;

// One purchasable square of the island, S x S grid cells: locked (under its cover model) or bought.
struct LandTile {
    boost::intrusive_ptr<lumora::scene::ISceneNode> cover;
    boost::intrusive_ptr<lumora::scene::ISceneNode> sign;
    int32_t x = 0;
    int32_t z = 0;
    bool locked = true;

    bool operator<(const LandTile& other) const { return x != other.x ? x < other.x : z < other.z; }
};

// The land tiles of one island: their cover and for-sale sign models, unlocking with effect and sound,
// the count of bought tiles and the save of which tiles are unlocked (stream 1).
class LandTileMap {
public:
    using TileSet = std::set<LandTile>;
    // Loads a model file into an unattached root node; null when it cannot.
    using SceneLoader = std::function<boost::intrusive_ptr<lumora::scene::ISceneNode>(const std::string&)>;

    static constexpr int32_t kStartingTileCount = 4;
    static constexpr int32_t kSignNodeId = 64;

    explicit LandTileMap(const boost::intrusive_ptr<GameSceneManager>& scene);

    // The loader of the cover and sign models: the game's scene loader when a game runs; without one
    // tiles get no models.
    void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
    // Where a bought tile's effect plays; none without.
    void SetEffects(WorldEffects* effects) { effects_ = effects; }

    // A tile whose coordinates exist already changes nothing.
    void AddTile(LandTile tile);
    const TileSet& GetTiles() const { return tiles_; }
    const LandTile* Find(int32_t x, int32_t z) const;
    const LandTile* FindAt(const lumora::core::vector3df& position) const;
    // floor((p + 0.5) / S) along x and z, except that an exact negative multiple maps one tile lower.
    static std::pair<int32_t, int32_t> ToTileCoords(const lumora::core::vector3df& position);
    static lumora::core::vector3df GetTileCentre(int32_t x, int32_t z);
    // The tile size in cells (constants entry 290); at least 1.
    static int32_t GetTileSize();

    // The unlocked tiles, the four starting ones included.
    int32_t CountPurchasedTiles() const;

    // Covers on locked tiles, signs beside unlocked ones.
    void BuildModels();
    // A home island's last loading step: the models, then the four starting tiles opened.
    void OpenHomeIsland();
    void CreateSign(const LandTile& tile);
    // The four neighbours that exist, are locked and have no sign get one.
    void ShowSignsAround(const LandTile& tile);

    // Unlocks with the purchase effect and sound and takes the models away; asks for a batch rebuild.
    void Unlock(const LandTile& tile);
    // A locked tile is unlocked and its neighbours get signs; the bought count is announced always.
    void UnlockAt(int32_t x, int32_t z);

    // Logs, at trace level, the screen point of each cover and sign board still shown, so that a
    // picture of the last frame can be checked against the scene.
    void LogScreenPoints(GameServices& game) const;

    void Save(SaveArchive& archive) const;
    // Unlocks the saved tiles without models, effects or events; pairs naming no tile are skipped.
    void Load(SaveArchive& archive);

private:
    // The set orders by coordinates only, so the rest of a tile may change in place.
    LandTile& Mutable(const LandTile& tile) { return const_cast<LandTile&>(tile); }
    boost::intrusive_ptr<lumora::scene::ISceneNode> PlaceModel(const std::string& path, const LandTile& tile);

    boost::intrusive_ptr<GameSceneManager> scene_;
    WorldEffects* effects_ = nullptr;
    TileSet tiles_;
    SceneLoader loader_;
};
