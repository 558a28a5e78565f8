/*
 * Turns the callbacks of animated nodes into sounds, effects or dispatched events. The user data
 * has to be registered as an ISceneNode pointer, because the cast back from void* adjusts nothing.
 */
#include "game/scriptedmodes/NodeAnimationEvents.h"

#include "core/audio/AudioEvent.h"
#include "game/data/WorldEffects.h"
#include "lumora/scene/IEventsManager.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ITimelineController.h"

#include <boost/tokenizer.hpp>

#include <vector>

namespace {

using lumora::scene::ISceneNode;

constexpr size_t kNameToken = 1;
constexpr size_t kChildToken = 2;

// The separator drops empty tokens: "Fx:spark:hand" gives three, but "Fx::hand" gives two, which
// makes "hand" the effect's name. An empty text gives none.
std::vector<std::string> SplitKey(const std::string& text) {
    const boost::char_separator<char> colon(":");
    const boost::tokenizer<boost::char_separator<char>> tokens(text, colon);
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

void SpawnEffect(const std::vector<std::string>& tokens, ISceneNode* node) {
    GameServices* game = GameServices::Get();
    if (!game) return;
    WorldEffects& effects = game->GetEffects();
    if (tokens.size() <= kChildToken) {
        effects.SpawnAt(tokens[kNameToken], node->getAbsolutePosition());
        return;
    }
    const boost::intrusive_ptr<ISceneNode> child = node->getSceneNodeFromName(tokens[kChildToken].c_str());
    // When no descendant has the name, nothing is spawned; there is no fallback to the node
    // itself.
    if (child) effects.SpawnAtNode(tokens[kNameToken], child);
}

} // namespace

void OnAnimationClipEnded(lumora::scene::ITimelineController* timeline, void* node) {
    const char* name = timeline->getClipName(timeline->getCurrentClip());
    // The event lives on the stack, so a listener must copy what it needs instead of keeping the
    // pointer.
    AnimationClipEndedEvent event(static_cast<ISceneNode*>(node), name ? name : "");
    EventDispatcher::GetInstance().Dispatch(&event);
}

void OnNodeAnimationKey(const lumora::scene::SAnimationEvent& key, void* userData) {
    ISceneNode* node = static_cast<ISceneNode*>(userData);
    const std::string text = key.Name ? key.Name : "";
    const std::vector<std::string> tokens = SplitKey(text);
    const std::string command = tokens.empty() ? std::string() : tokens.front();
    // The comparison is case-sensitive, so "sound:x" is no command and goes out whole as a key
    // event.
    if (command == "Sound" || command == "Fx") {
        // A command without a name has nothing to play.
        if (tokens.size() <= kNameToken) return;
        if (command == "Sound") {
            const lumora::core::vector3df at = node->getAbsolutePosition();
            core::audio::AudioEvent(tokens[kNameToken]).PostAt(at.X, at.Y, at.Z);
        } else {
            SpawnEffect(tokens, node);
        }
        return;
    }
    NodeAnimationKeyEvent event(node, text);
    EventDispatcher::GetInstance().Dispatch(&event);
}
