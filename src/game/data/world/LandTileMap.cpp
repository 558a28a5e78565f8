/*
 * Runs an island's grid of land tiles, from their models through unlocking to saving. Tiles sit in
 * a set ordered by x and z, and their other fields are changed in place through Mutable. They must
 * be added before anything can unlock or load them. Load changes only the locked flags, so it
 * belongs before BuildModels, which derives covers and signs from those flags. UnlockAt is the
 * complete unlocking path: flag, effect, sound, model removal, new signs, then an event with the
 * count.
 */
#include "game/data/world/LandTileMap.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "engine/save/SaveArchive.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameSceneManager.h"
#include "game/data/WorldEffects.h"
#include "game/data/world/StaticBatch.h"
#include "lumora/collada/RootSceneNode.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kBuyTileSound[] = "EVT_BUY_TILE";
constexpr char kSignMeshUid[] = "sign-mesh-skin";

// Truncation rounds toward zero, so a negative shifted position needs one tile less. With size 10,
// 9.4 shifts to 9.9 and gives tile 0, 9.5 gives 1, and -3 shifts to -2.5, truncates to 0 and gives
// -1. At -10.5 the shifted value is exactly -10, which gives -2.
int32_t tileAlong(float position, int32_t size) {
    const float shifted = position + 0.5f;
    const float cells = std::trunc(shifted / float(size));
    // Converting a float outside the int32_t range is undefined, so the value is clamped first.
    // The limits are the outermost floats inside that range and leave room for the subtraction
    // below.
    const int32_t tile = int32_t(std::fmax(std::fmin(cells, 2147483520.0f), -2147483520.0f));
    return shifted < 0 ? tile - 1 : tile;
}

// Unlock detaches models but leaves the pointers in the tile, so a parent is what tells a shown
// model from a removed one.
bool isShown(const boost::intrusive_ptr<lumora::scene::ISceneNode>& model) {
    return model && model->getParent();
}

void logScreenPoint(GameServices& game, const LandTile& tile, const char* part,
                    const lumora::core::vector3df& at) {
    lumora::core::vector2di pixel;
    game.WorldToScreen(pixel, at);
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Trace, "Land tile %d %d %s on screen at %d %d\n",
              tile.x, tile.z, part, pixel.X, pixel.Y);
}

} // namespace

LandTileMap::LandTileMap(const boost::intrusive_ptr<GameSceneManager>& scene) : scene_(scene) {
    loader_ = [](const std::string& path) -> boost::intrusive_ptr<lumora::scene::ISceneNode> {
        // The game is looked up on each load, so the map may be constructed before a game exists.
        GameServices* game = GameServices::Get();
        if (!game) return nullptr;
        return LoadColladaScene(game->GetSceneLoader(), path.c_str());
    };
}

int32_t LandTileMap::GetTileSize() {
    // A size below one would divide by zero; the data always gives a positive one.
    return std::max<int32_t>(1, ConstantsTable::GetInstance().Get(ConstantId::LandTileSize).GetInt());
}

void LandTileMap::AddTile(LandTile tile) {
    tiles_.insert(std::move(tile));
}

const LandTile* LandTileMap::Find(int32_t x, int32_t z) const {
    LandTile key;
    key.x = x;
    key.z = z;
    const auto found = tiles_.find(key);
    // Set nodes do not move, so the pointer stays valid while further tiles are added.
    return found != tiles_.end() ? &*found : nullptr;
}

std::pair<int32_t, int32_t> LandTileMap::ToTileCoords(const lumora::core::vector3df& position) {
    const int32_t size = GetTileSize();
    return {tileAlong(position.X, size), tileAlong(position.Z, size)};
}

const LandTile* LandTileMap::FindAt(const lumora::core::vector3df& position) const {
    const std::pair<int32_t, int32_t> coords = ToTileCoords(position);
    return Find(coords.first, coords.second);
}

lumora::core::vector3df LandTileMap::GetTileCentre(int32_t x, int32_t z) {
    const int32_t size = GetTileSize();
    // Cells are centred on whole numbers, so tile 0 of size 10 spans -0.5 to 9.5 and its centre is
    // 4.5; tile -1 has its centre at -5.5. ToTileCoords maps both back to their tiles.
    const float half = float(size) * 0.5f - 0.5f;
    return lumora::core::vector3df(float(size * x) + half, 0.0f, float(size * z) + half);
}

int32_t LandTileMap::CountPurchasedTiles() const {
    int32_t count = 0;
    for (const LandTile& tile : tiles_)
        if (!tile.locked) ++count;
    return count;
}

boost::intrusive_ptr<lumora::scene::ISceneNode> LandTileMap::PlaceModel(const std::string& path,
                                                                        const LandTile& tile) {
    boost::intrusive_ptr<lumora::scene::ISceneNode> model = loader_ ? loader_(path) : nullptr;
    if (!model) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "Error: land tile model %s not loaded\n",
                  path.c_str());
        return nullptr;
    }
    model->setPosition(GetTileCentre(tile.x, tile.z));
    // Without a scene root the model is still returned, but has no parent and so does not count as
    // shown.
    if (scene_ && scene_->getRootSceneNode()) scene_->getRootSceneNode()->addChild(model);
    return model;
}

void LandTileMap::BuildModels() {
    const std::string coverPath =
        ConstantsTable::GetInstance().Get(ConstantId::LandTileCoverModel).GetString();
    for (const LandTile& tile : tiles_) {
        if (!tile.locked) {
            // This may add signs to tiles the loop has passed or not yet reached. The set's order
            // stays intact, since a sign is not part of the comparison.
            ShowSignsAround(tile);
            continue;
        }
        boost::intrusive_ptr<lumora::scene::ISceneNode> cover = PlaceModel(coverPath, tile);
        if (!cover) continue;
        cover->setVisible(true);
        Mutable(tile).cover = cover;
        if (IsStaticBatchingOn() && scene_) scene_->AddToStaticBatch(cover);
    }
}

void LandTileMap::OpenHomeIsland() {
    // The models must come first: UnlockAt then removes the starting tiles' covers and signs. In
    // the other order, BuildModels would find those tiles already open.
    BuildModels();
    const std::pair<int32_t, int32_t> starting[kStartingTileCount] = {{0, 0}, {0, 1}, {-1, 0}, {-1, 1}};
    // Each call announces the count, so with four locked starting tiles and no others open the
    // events carry -3, -2, -1 and 0.
    for (const auto& tile : starting)
        UnlockAt(tile.first, tile.second);
}

void LandTileMap::CreateSign(const LandTile& tile) {
    const std::string path = ConstantsTable::GetInstance().Get(ConstantId::LandTileSignModel).GetString();
    boost::intrusive_ptr<lumora::scene::ISceneNode> sign = PlaceModel(path, tile);
    if (!sign) return;
    // Root and mesh get the same ID, so either node can be recognised as part of a sign.
    sign->setID(kSignNodeId);
    if (const boost::intrusive_ptr<lumora::scene::ISceneNode> mesh = sign->getSceneNodeFromUID(kSignMeshUid))
        mesh->setID(kSignNodeId);
    Mutable(tile).sign = sign;
    if (IsStaticBatchingOn() && scene_) scene_->AddToStaticBatch(sign);
}

void LandTileMap::ShowSignsAround(const LandTile& tile) {
    const std::pair<int32_t, int32_t> neighbours[] = {
        {tile.x, tile.z - 1}, {tile.x, tile.z + 1}, {tile.x + 1, tile.z}, {tile.x - 1, tile.z}};
    for (const auto& coords : neighbours) {
        const LandTile* neighbour = Find(coords.first, coords.second);
        // A locked tile between two open ones is reached twice, and the sign check keeps it at one
        // sign.
        if (neighbour && neighbour->locked && !neighbour->sign) CreateSign(*neighbour);
    }
}

void LandTileMap::Unlock(const LandTile& tile) {
    // Both names refer to the same tile. The lock is not tested here, so calling this on an open
    // tile would play the effect and sound again; UnlockAt makes that test.
    LandTile& changed = Mutable(tile);
    changed.locked = false;
    const lumora::core::vector3df centre = GetTileCentre(tile.x, tile.z);
    if (effects_)
        effects_->SpawnAt(ConstantsTable::GetInstance().Get(ConstantId::LandTileBoughtFx).GetString(),
                          centre);
    core::audio::AudioEvent(kBuyTileSound).PostAt(centre.X, centre.Y, centre.Z);
    if (changed.cover) changed.cover->remove();
    if (changed.sign) changed.sign->remove();
    // Covers and signs joined the static batch when they were created, so taking them away has to
    // be followed by an update request.
    if (IsStaticBatchingOn()) RequestBatchUpdate();
}

void LandTileMap::UnlockAt(int32_t x, int32_t z) {
    if (const LandTile* tile = Find(x, z)) {
        if (tile->locked) {
            Unlock(*tile);
            ShowSignsAround(*tile);
        }
    }
    RequirementEvent bought(kTilesBoughtRequirement);
    // Six open tiles give 2. This runs even when the coordinates name no tile or an open one, so
    // listeners get the current count either way.
    bought.param1 = CountPurchasedTiles() - kStartingTileCount;
    bought.Send();
}

void LandTileMap::LogScreenPoints(GameServices& game) const {
    for (const LandTile& tile : tiles_) {
        // The cover's middle, under its top face.
        if (isShown(tile.cover)) logScreenPoint(game, tile, "cover", tile.cover->getAbsolutePosition());
        if (!isShown(tile.sign)) continue;
        // The sign's root stands at ground height in the tile's centre, so the board's own
        // bounding box is used to find the board.
        const boost::intrusive_ptr<lumora::scene::ISceneNode> board =
            tile.sign->getSceneNodeFromUID(kSignMeshUid);
        if (board) logScreenPoint(game, tile, "sign", board->getAbsoluteBoundingBox().getCenter());
    }
}

void LandTileMap::Save(SaveArchive& archive) const {
    archive.Apply(SaveArchive::Stream1);
    // The count goes first because Load uses it to know how many pairs follow. With (0,0) and
    // (0,1) open the stream gets 2, 0, 0, 0, 1.
    archive.WriteInt(CountPurchasedTiles());
    for (const LandTile& tile : tiles_)
        if (!tile.locked) archive.WriteInt(tile.x).WriteInt(tile.z);
}

void LandTileMap::Load(SaveArchive& archive) {
    archive.Apply(SaveArchive::Stream1);
    int32_t count = 0;
    archive.ReadInt(count);
    // A count larger than the data stops at the first failed read, and a zero or negative one
    // reads no pairs.
    for (int32_t i = 0; i < count && !archive.HasReadError(); ++i) {
        int32_t x = 0;
        int32_t z = 0;
        archive.ReadInt(x).ReadInt(z);
        // Checked before the lookup, since a failed read could leave the zeros above in place and
        // unlock tile (0,0).
        if (archive.HasReadError()) break;
        // Loading only opens tiles: one that is already open stays so even when the save does not
        // list it.
        if (const LandTile* tile = Find(x, z)) Mutable(*tile).locked = false;
    }
}
