#pragma once

#include <boost/intrusive_ptr.hpp>

class GameServices;

namespace lumora::scene {
class ISceneNode;
}

// The API context of the gameplay scripts: the Game once it has loaded, and the node the world
// camera follows at a script's request.
class ScriptApi {
public:
    ScriptApi();
    ~ScriptApi();
    ScriptApi(const ScriptApi&) = delete;
    ScriptApi& operator=(const ScriptApi&) = delete;

    void Bind(GameServices* game) { game_ = game; }
    // The world goes: the Game and the camera's target are let go.
    void Clear();
    GameServices* GetGame() const { return game_; }

    // Replaces (and releases) the previous target.
    void SetCameraTarget(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node);
    const boost::intrusive_ptr<lumora::scene::ISceneNode>& GetCameraTarget() const { return cameraTarget_; }

private:
    GameServices* game_ = nullptr;
    boost::intrusive_ptr<lumora::scene::ISceneNode> cameraTarget_;
};
