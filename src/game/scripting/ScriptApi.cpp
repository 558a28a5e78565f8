/*
 * Holds a counted reference to the camera's node; the destructor is defined here, where ISceneNode
 * is complete.
 */
#include "game/scripting/ScriptApi.h"

#include "lumora/scene/ISceneNode.h"

ScriptApi::ScriptApi() = default;

ScriptApi::~ScriptApi() = default;

void ScriptApi::Clear() {
    game_ = nullptr;
    cameraTarget_.reset();
}

void ScriptApi::SetCameraTarget(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node) {
    cameraTarget_ = node;
}
