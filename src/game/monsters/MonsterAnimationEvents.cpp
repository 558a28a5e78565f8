#include "game/monsters/MonsterTemplate.h"

#include "core/audio/AudioEvent.h"
#include "core/events/EventDispatcher.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/data/FxInstanceManager.h"
#include "game/monsters/MonsterAnimationEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "lumora/scene/IEventsManager.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kSoundEvent[] = "Sound";
constexpr char kFxEvent[] = "Fx";
constexpr size_t kFxAtNamedNode = 3;

// The whole names of the events that play one of the template's own sounds, and the sound key each names.
const std::map<std::string, int32_t>& soundKeys() {
    static const std::map<std::string, int32_t> keys = {
        {"Sound:Attack", 15}, {"Sound:Bored", 16}, {"Sound:Eat", 17},
        {"Sound:Happy", 18},  {"Sound:Hurt", 19},  {"Sound:Ko", 20},
    };
    return keys;
}

std::vector<std::string> splitAtColons(const std::string& name) {
    std::vector<std::string> pieces;
    std::istringstream in(name);
    for (std::string piece; std::getline(in, piece, ':');)
        if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

void playSound(MonsterInstance& monster, const std::string& name, const std::vector<std::string>& pieces) {
    const auto known = soundKeys().find(name);
    const std::string sound =
        known != soundKeys().end()
            ? (monster.GetTemplate() ? monster.GetTemplate()->GetSoundName(known->second) : std::string())
            : pieces[1];
    const lumora::core::vector3df at =
        monster.GetSceneNode() ? monster.GetSceneNode()->getAbsolutePosition() : lumora::core::vector3df();
    core::audio::AudioEvent(sound).PostAt(at.X, at.Y, at.Z);
}

void spawnEffect(MonsterInstance& monster, const std::vector<std::string>& pieces) {
    boost::intrusive_ptr<lumora::scene::ISceneNode> node = monster.GetSceneNode();
    if (!node) return;
    if (pieces.size() >= kFxAtNamedNode) node = node->getSceneNodeFromName(pieces[2].c_str());
    if (!node) return;
    FxInstanceManager* effects = FxInstanceManager::GetInstance();
    if (!effects) effects = FxInstanceManager::Create();
    effects->SpawnAtNode(pieces[1], node);
}

} // namespace

void MonsterTemplate::OnAnimationEvent(const lumora::scene::SAnimationEvent& event, void* object) {
    auto* monster = dynamic_cast<MonsterInstance*>(static_cast<GameObject3D*>(object));
    if (!monster || !event.Name) return;
    const std::string name = event.Name;
    const std::vector<std::string> pieces = splitAtColons(name);
    const bool sound = !pieces.empty() && pieces[0] == kSoundEvent;
    const bool effect = !pieces.empty() && pieces[0] == kFxEvent;
    if (sound || effect) {
        // Without a second piece there is nothing to play or spawn.
        if (pieces.size() < 2) return;
        if (sound)
            playSound(*monster, name, pieces);
        else
            spawnEffect(*monster, pieces);
        return;
    }
    const std::shared_ptr<AnimationPlayer> player = monster->GetAnimationPlayer();
    MonsterAnimationEvent happened(monster, player ? player->GetCurrentKey() : 0, name);
    EventDispatcher::GetInstance().Dispatch(&happened);
}
