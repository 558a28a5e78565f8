#pragma once

#include "core/events/GameEvent.h"

#include <string>

namespace lumora {
namespace scene {
class ISceneNode;
class ITimelineController;
struct SAnimationEvent;
} // namespace scene
} // namespace lumora

// A clip of an animated node that is not a monster (the medic, the campaign map's and the lottery's
// props) has ended. Every listener gets every node's events and compares `node`.
class AnimationClipEndedEvent : public GameEventOf<AnimationClipEndedEvent> {
public:
    AnimationClipEndedEvent(lumora::scene::ISceneNode* node, std::string clipName)
        : node(node), clipName(std::move(clipName)) {}

    lumora::scene::ISceneNode* node;
    std::string clipName;
};

// An animation key of such a node that is neither a sound nor an effect: its whole text.
class NodeAnimationKeyEvent : public GameEventOf<NodeAnimationKeyEvent> {
public:
    NodeAnimationKeyEvent(lumora::scene::ISceneNode* node, std::string text)
        : node(node), text(std::move(text)) {}

    lumora::scene::ISceneNode* node;
    std::string text;
};

// The end callback of a node's timeline; the user data is the node.
void OnAnimationClipEnded(lumora::scene::ITimelineController* timeline, void* node);
// The key callback of a node's animator; the user data is the node. "Sound:EVT" plays the sound at the
// node, "Fx:name" spawns the effect at the node and "Fx:name:child" at its descendant "child" (any
// letter case); any other text is dispatched whole as a NodeAnimationKeyEvent.
void OnNodeAnimationKey(const lumora::scene::SAnimationEvent& key, void* node);
