#include "core/game/Game.h"

#include <GLES2/gl2.h>

namespace {

Game* gameInstance = nullptr;

} // namespace

Game::Game() {
    gameInstance = this;
}

Game::~Game() {
    if (gameInstance == this) gameInstance = nullptr;
}

Game* Game::GetInstance() {
    return gameInstance;
}

bool Game::init(twf::CreationSettings& settings) {
    return IOSApplication::init(settings);
}

void Game::update() {
    IOSApplication::update();
    if (!IsPaused()) Draw();
}

// The loading screen's background until the engine draws the scene.
void Game::Draw() {
    if (!prepare(0)) return;
    glClearColor(0.10f, 0.32f, 0.45f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    present(0);
}
