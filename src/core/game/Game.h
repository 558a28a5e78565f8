#pragma once

#include "platform/apple/IOSApplication.h"

// The game's one application object: owns the game's managers, runs the loading sequence and the
// per-frame update.
class Game : public IOSApplication {
public:
    Game();
    ~Game() override;

    static Game* GetInstance();

    bool init(twf::CreationSettings& settings) override;
    void update() override;

private:
    void Draw();
};
