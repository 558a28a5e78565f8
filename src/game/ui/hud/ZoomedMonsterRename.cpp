/*
 * Connects the monster rename to the monster in the home island's zoom view and to the game's name
 * censor. The hooks are functions, so installing them captures no monster: the lookup runs each
 * time a hook is called.
 */
#include "game/ui/hud/ZoomedMonsterRename.h"

#include "core/services/GameServices.h"
#include "game/data/HomeIslandControls.h"
#include "game/modes/GameMode.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterFiguresOf.h"
#include "game/monsters/MonsterInstance.h"
#include "game/social/NameCensor.h"
#include "game/ui/hud/MonsterRename.h"

#include <boost/intrusive_ptr.hpp>

namespace {

// Adapts a monster instance to the rename's interface. The counted pointer keeps the monster alive
// for as long as the rename holds this object, even if the zoom view moves on.
class ZoomedMonster : public RenamedMonster {
public:
    explicit ZoomedMonster(boost::intrusive_ptr<MonsterInstance> monster) : monster_(std::move(monster)) {}
    MonsterFigures GetFigures() const override { return GetMonsterFigures(*monster_); }
    void SetCustomName(const std::string& name) override { monster_->SetCustomName(name); }

private:
    boost::intrusive_ptr<MonsterInstance> monster_;
};

std::unique_ptr<RenamedMonster> zoomedMonsterToRename() {
    GameServices* game = GameServices::Get();
    auto* world = game ? HomeIslandControlsOf(game->GetGameMode()) : nullptr;
    ZoomMode* zoom = world ? world->GetZoomMode() : nullptr;
    if (!zoom || !zoom->GetMonster()) return nullptr;
    return std::make_unique<ZoomedMonster>(zoom->GetMonster());
}

std::string censoredName(const std::string& text) {
    // Without game services the text comes back unchanged.
    const GameServices* game = GameServices::Get();
    return game ? game->GetNameCensor().Censor(text) : text;
}

} // namespace

void InstallMonsterRenameHooks() {
    MonsterRenameHooks hooks;
    hooks.zoomedMonster = &zoomedMonsterToRename;
    hooks.censor = &censoredName;
    SetMonsterRenameHooks(hooks);
}
