/*
 * Handles the named events in a monster's animations. OnAnimationEvent splits the name at its
 * colons and lets the first piece decide: "Sound" posts audio, "Fx" spawns an effect, and anything
 * else is dispatched as a MonsterAnimationEvent with its full name.
 */
#include "game/monsters/MonsterTemplate.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/SoundKeyTable.h"
#include "core/events/EventDispatcher.h"
#include "engine/anim/AnimationPlayer.h"
#include "game/data/WorldEffects.h"
#include "game/monsters/MonsterAnimationEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterScene.h"
#include "lumora/scene/IEventsManager.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kSoundEvent[] = "Sound";
constexpr char kFxEvent[] = "Fx";
// "Fx:spark:hand" has three pieces and spawns "spark" at the node "hand"; "Fx:spark" has two and
// uses the monster's root node.
constexpr size_t kFxAtNamedNode = 3;

// The whole names of the events that play one of the template's own sounds, and the sound key each
// names; the shared table gets them when a monster first plays one.
const SoundKeyTable& soundKeys() {
    static const struct Filled {
        Filled() {
            SoundKeyTable& table = SoundKeyTable::GetInstance();
            table.Add("Sound:Attack", 15);
            table.Add("Sound:Bored", 16);
            table.Add("Sound:Eat", 17);
            table.Add("Sound:Happy", 18);
            table.Add("Sound:Hurt", 19);
            table.Add("Sound:Ko", 20);
        }
    } filled;
    return SoundKeyTable::GetInstance();
}

std::vector<std::string> splitAtColons(const std::string& name) {
    std::vector<std::string> pieces;
    std::istringstream in(name);
    // Empty pieces are dropped, so "Fx::spark" splits like "Fx:spark" and a name of colons alone
    // gives an empty list.
    for (std::string piece; std::getline(in, piece, ':');)
        if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

void playSound(MonsterInstance& monster, const std::string& name, const std::vector<std::string>& pieces) {
    // The table is searched by the whole name. "Sound:Eat" finds key 17 and plays what the
    // template has for it, while "Sound:Roar" finds no key and posts "Roar" itself.
    const int32_t key = soundKeys().Find(name);
    const std::string sound =
        key != SoundKeyTable::kNoKey
            ? (monster.GetTemplate() ? monster.GetTemplate()->GetSoundName(key) : std::string())
            : pieces[1];
    const lumora::core::vector3df at =
        monster.GetSceneNode() ? monster.GetSceneNode()->getAbsolutePosition() : lumora::core::vector3df();
    core::audio::AudioEvent(sound).PostAt(at.X, at.Y, at.Z);
}

void spawnEffect(MonsterInstance& monster, const std::vector<std::string>& pieces) {
    boost::intrusive_ptr<lumora::scene::ISceneNode> node = monster.GetSceneNode();
    if (!node) return;
    // A named node that the model lacks gives null, and then no effect appears rather than one at
    // the root.
    if (pieces.size() >= kFxAtNamedNode) node = node->getSceneNodeFromName(pieces[2].c_str());
    if (!node) return;
    if (WorldEffects* effects = MonsterScene::Current().effects) effects->SpawnAtNode(pieces[1], node);
}

} // namespace

void MonsterTemplate::OnAnimationEvent(const lumora::scene::SAnimationEvent& event, void* object) {
    // The pointer must have been registered as a GameObject3D*, because a void* can only be cast
    // back to the type it came from; the dynamic cast then drops objects that are not monsters.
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
    // The event lives on the stack, so a listener must copy what it wants to keep. Without a
    // player the animation is given as 0.
    MonsterAnimationEvent happened(monster, player ? player->GetCurrentKey() : 0, name);
    EventDispatcher::GetInstance().Dispatch(&happened);
}
