#include "twf/input/InputManager.h"

namespace twf {

// The devices of this platform come with the input devices; until then there is nothing to poll.
void InputManager::update() {}

} // namespace twf
