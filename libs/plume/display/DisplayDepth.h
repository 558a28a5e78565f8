#pragma once
// How deep display objects nest. Every walk of the display tree (building, advancing, drawing, picking,
// measuring, collecting, freeing) recurses once a level, so the tree may grow no deeper than the stack
// allows: a placement or a move that would pass the limit is refused with a log line.

namespace plume {

class Character;

// A menu nests a few dozen clips; 256 levels of every walk fit well within the stack of the thread that
// drives the Player, sanitizer builds included.
constexpr int kMaxDisplayDepth = 256;

// The levels from the top of the tree down to `character`, itself included; counted up to one past the
// limit.
int displayLevel(const Character* character);

// Whether `child` and what lies below it may go under `parent`: within the depth limit and not below
// itself. Logs the refusal.
bool fitsInDisplayTree(const Character* parent, Character* child);

} // namespace plume
