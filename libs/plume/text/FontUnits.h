// The design grid of the player's glyph outlines: every font is scaled to this many units per em.
#pragma once

namespace plume {

constexpr float kUnitsPerEm = 1024;

} // namespace plume
