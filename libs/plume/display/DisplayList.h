#pragma once

#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/display/DisplayEntries.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plume {

struct CxForm;
struct Effect;
struct Matrix;

// The children of a container in ascending depth (equal depths in insertion order), with an index of
// their names built on demand. A camera-distance sort reorders the entries for drawing and picking;
// depth lookups still find every depth then.
struct DisplayList {
    DisplayEntries entries;
    std::unique_ptr<std::map<std::string, Character*>> nameIndex; // keys in lower case
    size_t indexedCount = 0;                                      // children when it was built
    bool depthOrdered = true;
};

Character* findDisplayObjectByDepth(const DisplayList& list, int depth);
int findInDisplayList(const DisplayList& list, const Character* character);
// Case-sensitive, in list order.
Character* findDisplayObjectByName(const DisplayList& list, const String& name);
// Case-insensitive, through the name index: the first child of a name wins.
Character* findChildByName(DisplayList& list, const char* name);

// Null placement values are the defaults; they are shared, not copied. False (and a log line) when the
// character would lie past the display tree's depth limit under its parent (DisplayDepth.h).
bool addToDisplayList(DisplayList& list, Character* character, int depth, bool replace, const CxForm* cxform,
                      const Matrix* matrix, const Effect* effect, float ratio, int clipDepth);
// Null placement values keep those in force.
void moveInDisplayList(DisplayList& list, int depth, const CxForm* cxform, const Matrix* matrix,
                       const Effect* effect, float ratio);
// The old child's placement carries over where none is given.
void replaceInDisplayList(DisplayList& list, Character* character, int depth, const CxForm* cxform,
                          const Matrix* matrix, const Effect* effect, float ratio, int clipDepth);
// Gives `to` the placement values of `from` that are not given: a copy of those in `from`'s own
// transform block, the same pointer for shared ones.
void carryPlacement(Character* from, Character* to, const CxForm* cxform, const Matrix* matrix,
                    const Effect* effect);
void removeDisplayListEntry(DisplayList& list, int index);
void removeFromDisplayList(DisplayList& list, Character* character);
// With an id other than -1, only the child of that character id at the depth.
void removeFromDisplayListAtDepth(DisplayList& list, int depth, int id);
void clearDisplayList(DisplayList& list);
void keepDisplayObjectsAtDepths(DisplayList& list, const std::vector<int>& depths);
void swapInDisplayList(DisplayList& list, Character* a, Character* b);
void changeDepthInDisplayList(DisplayList& list, Character* character, int newDepth);
int getNextHighestDepth(const DisplayList& list);

// The passes run over a snapshot: a child removed during the pass is still visited, one added is not.
void constructDisplayList(DisplayList& list);
// Whether some advanced child still needs advancing.
bool advanceDisplayList(DisplayList& list, float seconds);
// Children in list order, masks bracketing the siblings they clip.
void displayDisplayList(DisplayList& list, bool parentMatrixChanged, bool parentCxFormChanged);
void dumpDisplayList(const DisplayList& list, String& indent);

// Orders display list entries by their camera distance, largest first (the farthest is drawn first).
struct DistanceSorter {
    bool operator()(const DisplayObjectInfo& a, const DisplayObjectInfo& b) const;
};

// Reorders the entries by the children's camera distance, largest first, for drawing and picking.
void sortDisplayListByCameraDistance(DisplayList& list);

} // namespace plume
