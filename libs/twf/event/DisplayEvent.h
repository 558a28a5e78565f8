#pragma once

#include "twf/event/CoreEvent.h"

#include <cstdint>

namespace twf {

// Builds a display record of one kind for the second screen.
inline DisplayEvent makeDisplayEvent(uint8_t kind) {
    DisplayEvent event{};
    event.type = AET_DISPLAY;
    event.screenIndex = 1;
    event.modeCount = kind == DisplayEvent::OFFERED ? 0 : 1;
    event.kind = kind;
    return event;
}

} // namespace twf
