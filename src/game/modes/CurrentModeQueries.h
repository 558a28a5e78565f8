#pragma once

#include <cstdint>

class TransitionCamera;
namespace lumora::scene {
class ISceneNode;
}

// The current gameplay state's mode and cameras, for the scripts and the menus; each does nothing
// without a state.

// The home island (kind 0) in its care mode.
bool IsHomeCareModeActive();

// The camera that the sequence below moves: the current state's transition camera; null without a
// state.
TransitionCamera* GetAnimatedCamera();
// The current state's camera flies to the camera placed at the target and shows the scene through it;
// a target that is not a camera starts nothing.
void StartCameraSequence(lumora::scene::ISceneNode* target, float lookAhead, float speed, float easeDistance);
// The zoom camera's scrolling at the screen edges while the player drags an item.
void UpdateEdgeScrolling(int32_t x, int32_t y);
bool IsEdgeScrolling();
void StopEdgeScrolling();
