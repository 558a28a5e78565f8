/*
 * Keeps one handler pointer without owning it, and asks isOpen again at each lookup.
 */
#include "plume/sound/SoundHandler.h"

namespace plume {

namespace {

SoundHandler* registered = nullptr;

} // namespace

void setSoundHandler(SoundHandler* handler) {
    registered = handler;
}

SoundHandler* getSoundHandler() {
    return registered && registered->isOpen() == 1 ? registered : nullptr;
}

} // namespace plume
