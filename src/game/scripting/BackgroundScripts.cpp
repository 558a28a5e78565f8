/*
 * Keeps a thread-local pointer to the owner's running flag; each marker saves the previous pointer
 * and restores it, so nested markers must end in reverse order.
 */
#include "game/scripting/BackgroundScripts.h"

namespace {

thread_local const std::atomic<bool>* backgroundRunning = nullptr;

} // namespace

BackgroundScripts::BackgroundScripts(const std::atomic<bool>& running) : outer_(backgroundRunning) {
    backgroundRunning = &running;
}

BackgroundScripts::~BackgroundScripts() {
    backgroundRunning = outer_;
}

bool BackgroundScripts::OnThisThread() {
    return backgroundRunning != nullptr;
}

bool BackgroundScripts::StopRequested() {
    return backgroundRunning && !backgroundRunning->load();
}
