#pragma once
// How deep and how many display objects nest. Every walk of the display tree (building, advancing, drawing,
// picking, measuring, collecting, freeing) recurses once a level, so the tree may grow no deeper than the
// stack allows: a placement or a move that would pass the limit is refused with a log line.

namespace plume {

class Character;

// A menu nests a few dozen clips; 256 levels of every walk fit well within the stack of the thread that
// drives the Player, sanitizer builds included.
constexpr int kMaxDisplayDepth = 256;

// The levels from the top of the tree down to `character`, itself included; counted up to one past the
// limit.
int displayLevel(const Character* character);

// A Player's display objects: a menu shows a few thousand; a movie placing clips that place themselves
// twice would otherwise build twice as many at every level.
constexpr int kMaxDisplayObjects = 16384;

// Whether the character's Player may show more display objects than it has; the first refusal is
// logged.
bool roomForDisplayObjects(const Character* character);

// Whether `child` and what lies below it may go under `parent`: within the depth limit, not below
// itself and within the Player's display objects. Logs the refusal.
bool fitsInDisplayTree(const Character* parent, Character* child);

} // namespace plume
