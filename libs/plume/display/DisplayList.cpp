/*
 * Keeps a container's children in depth order and runs the per-frame passes over them. Adds,
 * moves, replacements and removals by depth share one index search to find their slot. Adding
 * gives the child its depth, placement, ratio and clip depth before it enters the list, then
 * executes its first frame's tags; removing clears the child's own children and sends its events
 * before it leaves. Construct and advance walk a snapshot, as a visited child may change the list,
 * while drawing walks the entries themselves. A camera-distance sort may end depth order, and the
 * list records this so that lookups stop using the binary search.
 */
#include "plume/display/DisplayList.h"

#include "plume/base/CxForm.h"
#include "plume/base/Log.h"
#include "plume/base/Matrix.h"
#include "plume/base/SharedValues.h"
#include "plume/display/DisplayDepth.h"
#include "plume/render/Effect.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ASObject.h"
#include "twf/log/Log.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace plume {

namespace {

constexpr int kFirstScriptDepth = 16384;
constexpr uint8_t kEventUnload = 11;
constexpr uint8_t kEventKillFocus = 21;
constexpr int kAlphaChannel = 3;

// The passes' snapshots, one stack shared by nested passes; it keeps its capacity between frames.
std::vector<DisplayObjectInfo>& snapshotStack() {
    static std::vector<DisplayObjectInfo> stack;
    return stack;
}

// The first index at or past `depth` where a child of that depth stands or would be inserted. In depth
// order a binary search; after a camera-distance sort the first child of that depth in list order, else
// the first deeper one.
int depthIndex(const DisplayList& list, int depth) {
    const auto& entries = list.entries;
    if (list.depthOrdered) {
        // For depths 1, 3, 3, 7 a search for 3 gives index 1, for 5 index 3, and for 9 index 4,
        // the size of the list.
        const auto found =
            std::partition_point(entries.begin(), entries.end(),
                                 [depth](const DisplayObjectInfo& e) { return e->getDepth() < depth; });
        return int(found - entries.begin());
    }
    // Stays at the list's size until a deeper child turns up. With depths 7, 1, 3 in list order,
    // depth 3 gives index 2, depth 5 gives 0 and depth 9 gives 3.
    int deeper = int(entries.size());
    for (int i = 0; i < int(entries.size()); ++i) {
        if (entries[i]->getDepth() == depth) return i;
        if (entries[i]->getDepth() > depth && deeper == int(entries.size())) deeper = i;
    }
    return deeper;
}

// Tells a child found by depthIndex from a mere insertion point. The bound is tested first because
// that index may equal the number of entries.
bool atDepth(const DisplayList& list, int index, int depth) {
    return index < int(list.entries.size()) && list.entries[index]->getDepth() == depth;
}

std::string lowerCase(const char* text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Stores each given placement value that differs from the one in force.
void applyPlacement(Character* child, const CxForm* cxform, const Matrix* matrix, const Effect* effect) {
    // Compares addresses, not values: the pointer already in force is skipped, while an equal
    // matrix at another address is stored.
    if (matrix && matrix != child->getMatrixSource()) child->setPlacement(matrix, nullptr, nullptr);
    if (cxform && cxform != child->getCxFormSource()) child->setPlacement(nullptr, cxform, nullptr);
    if (effect && effect != child->getEffectSource()) child->setPlacement(nullptr, nullptr, effect);
}

// Pushes the children last first, so the first is on top; returns the stack's size before.
size_t pushSnapshot(const DisplayList& list) {
    auto& stack = snapshotStack();
    const size_t base = stack.size();
    for (auto it = list.entries.rbegin(); it != list.entries.rend(); ++it)
        stack.push_back(*it);
    return base;
}

template <class Visit> void visitSnapshot(const DisplayList& list, Visit visit) {
    auto& stack = snapshotStack();
    // Marks where this pass begins on the shared stack. If an outer pass still has 5 children
    // there and this one pushes 3, the loop stops once the size is back to 5 and leaves the outer
    // pass its own.
    const size_t base = pushSnapshot(list);
    while (stack.size() > base) {
        // Moved out and popped before the visit, because a nested pass pushes onto the same vector
        // and may reallocate it. The local also keeps the child alive if the visit removes it from
        // its list.
        DisplayObjectInfo child = std::move(stack.back());
        stack.pop_back();
        visit(child.get());
    }
}

} // namespace

Character* findDisplayObjectByDepth(const DisplayList& list, int depth) {
    const int index = depthIndex(list, depth);
    return atDepth(list, index, depth) ? list.entries[index].get() : nullptr;
}

int findInDisplayList(const DisplayList& list, const Character* character) {
    for (int i = 0; i < int(list.entries.size()); ++i)
        if (list.entries[i].get() == character) return i;
    return -1;
}

Character* findDisplayObjectByName(const DisplayList& list, const String& name) {
    for (const auto& entry : list.entries)
        if (std::strcmp(entry->getName().c_str(), name.c_str()) == 0) return entry.get();
    return nullptr;
}

Character* findChildByName(DisplayList& list, const char* name) {
    // A changed number of children means the index is out of date. Removal resets it outright,
    // since one child removed and another added would leave the count as it was.
    if (!list.nameIndex || list.indexedCount != list.entries.size()) {
        list.nameIndex.reset(new std::map<std::string, Character*>);
        list.indexedCount = list.entries.size();
        // Unnamed children stay out of the index. Emplace leaves a key that exists alone, which is
        // how the first child of a name wins.
        for (const auto& entry : list.entries)
            if (entry->getName().length() > 0)
                list.nameIndex->emplace(lowerCase(entry->getName().c_str()), entry.get());
    }
    const auto found = list.nameIndex->find(lowerCase(name));
    return found == list.nameIndex->end() ? nullptr : found->second;
}

bool addToDisplayList(DisplayList& list, Character* character, int depth, bool replace, const CxForm* cxform,
                      const Matrix* matrix, const Effect* effect, float ratio, int clipDepth) {
    // The limit is checked under the character's parent, which must therefore be set already. It
    // comes before any change, so a refusal leaves the child now at that depth in place.
    if (!fitsInDisplayTree(character->getParent(), character)) return false;
    int index = depthIndex(list, depth);
    if (replace && atDepth(list, index, depth)) removeDisplayListEntry(list, index);
    DisplayObjectInfo held(character);
    character->setDepth(depth);
    applyPlacement(character, cxform ? cxform : &identityCxForm(), matrix ? matrix : &identityMatrix(),
                   effect ? effect : &defaultEffect());
    character->setRatio(ratio);
    character->setClipDepth(clipDepth);
    list.entries.insert(list.entries.begin() + index, held);
    character->invalidate(); // the container's bound with it
    // Runs last, so that the character already has its depth, placement and place in the list when
    // its tags build its own children.
    character->executeFrameTags(0, false);
    return true;
}

void moveInDisplayList(DisplayList& list, int depth, const CxForm* cxform, const Matrix* matrix,
                       const Effect* effect, float ratio) {
    if (list.entries.empty()) {
        logError("error: moveDisplayObject() -- no objects on display list\n");
        return;
    }
    const int index = depthIndex(list, depth);
    // A depth beyond the last child is passed over without a log line, while a gap between
    // children is logged: with depths 1 and 5, a move at 9 is silent and one at 3 is reported.
    if (index >= int(list.entries.size())) return;
    if (!atDepth(list, index, depth)) {
        logError("error: moveDisplayObject() -- no object at depth %d\n", depth);
        return;
    }
    Character* child = list.entries[index].get();
    // A child that no longer accepts timeline moves keeps both its placement and its ratio.
    if (!child->getAcceptAnimMoves()) return;
    applyPlacement(child, cxform, matrix, effect);
    child->setRatio(ratio);
}

void carryPlacement(Character* from, Character* to, const CxForm* cxform, const Matrix* matrix,
                    const Effect* effect) {
    const Character::TransformBlock* block = from->getTransformBlock();
    if (!matrix) {
        // A source inside the old character's own block would not outlive it, so the value is
        // copied; a source elsewhere is passed on as a pointer. The colour transform and the
        // effect below follow the same rule.
        if (block && from->getMatrixSource() == &block->matrix)
            to->setMatrix(from->getMatrix());
        else
            applyPlacement(to, nullptr, from->getMatrixSource(), nullptr);
    }
    if (!cxform) {
        if (block && from->getCxFormSource() == &block->cxform)
            to->setCxForm(from->getCxForm());
        else
            applyPlacement(to, from->getCxFormSource(), nullptr, nullptr);
    }
    if (!effect) {
        if (block && from->getEffectSource() == &block->effect)
            to->setEffect(from->getEffect());
        else
            applyPlacement(to, nullptr, nullptr, from->getEffectSource());
    }
}

void replaceInDisplayList(DisplayList& list, Character* character, int depth, const CxForm* cxform,
                          const Matrix* matrix, const Effect* effect, float ratio, int clipDepth) {
    const int index = depthIndex(list, depth);
    if (!atDepth(list, index, depth)) {
        addToDisplayList(list, character, depth, true, cxform, matrix, effect, ratio, clipDepth);
        return;
    }
    // Held, so its placement can still be read once it has left the list.
    DisplayObjectInfo old = list.entries[index];
    addToDisplayList(list, character, depth, true, cxform, matrix, effect, ratio, clipDepth);
    // Must follow the add, which has just written defaults wherever the caller gave null; the old
    // child's values now replace those defaults.
    carryPlacement(old.get(), character, cxform, matrix, effect);
}

void removeDisplayListEntry(DisplayList& list, int index) {
    if (index < 0 || index >= int(list.entries.size())) return;
    // Held to the end, since erasing the entry may drop the last other reference while the child
    // is still in use.
    DisplayObjectInfo child = list.entries[index];
    child->invalidate();
    child->clearDisplayObjects();
    EventId event;
    event.id = kEventKillFocus;
    child->onEvent(event);
    event.id = kEventUnload;
    child->onEvent(event);
    child->setDepth(0);
    // The event handlers may have changed the list.
    const int now = findInDisplayList(list, child.get());
    // The child is looked up again by identity. If a handler removed an earlier sibling, index 2
    // has become 1; if it removed this child, the result is -1 and nothing is erased.
    if (now >= 0) list.entries.erase(list.entries.begin() + now);
    // The index holds bare pointers, so it must not survive the removal of a child.
    list.nameIndex.reset();
    // An empty list is in depth order by definition, so the binary search can be used again after
    // a camera-distance sort.
    if (list.entries.empty()) list.depthOrdered = true;
}

void removeFromDisplayList(DisplayList& list, Character* character) {
    const int index = findInDisplayList(list, character);
    if (index >= 0) removeDisplayListEntry(list, index);
}

void removeFromDisplayListAtDepth(DisplayList& list, int depth, int id) {
    int index = depthIndex(list, depth);
    if (!atDepth(list, index, depth)) return;
    if (id != -1) {
        while (atDepth(list, index, depth) && list.entries[index]->getId() != id)
            ++index;
        if (!atDepth(list, index, depth)) {
            logError("removeDisplayObject: no character at depth %d with id %d\n", depth, id);
            return;
        }
    }
    removeDisplayListEntry(list, index);
}

void clearDisplayList(DisplayList& list) {
    // Tests the list afresh each time, as the handlers of a removed child may change it. Taking
    // the first entry lets DisplayEntries vacate a slot instead of shifting the rest.
    while (!list.entries.empty())
        removeDisplayListEntry(list, 0);
}

void keepDisplayObjectsAtDepths(DisplayList& list, const std::vector<int>& depths) {
    for (int i = 0; i < int(list.entries.size());) {
        if (std::find(depths.begin(), depths.end(), list.entries[i]->getDepth()) != depths.end()) {
            ++i;
            continue;
        }
        // The index stays put, because the next child moves into the freed position.
        removeDisplayListEntry(list, i);
    }
}

void swapInDisplayList(DisplayList& list, Character* a, Character* b) {
    if (a == b) return;
    const int first = findInDisplayList(list, a);
    const int second = findInDisplayList(list, b);
    if (first < 0 || second < 0) return;
    std::swap(list.entries[first], list.entries[second]);
}

void changeDepthInDisplayList(DisplayList& list, Character* character, int newDepth) {
    const int index = findInDisplayList(list, character);
    if (index < 0) return;
    DisplayObjectInfo held = list.entries[index];
    list.entries.erase(list.entries.begin() + index);
    character->setDepth(newDepth);
    // Searched only after the erase, so the index fits the shortened list. Moving depth 2 to 7
    // among 2, 5, 9 searches 5, 9, gets index 1 and yields 5, 7, 9.
    list.entries.insert(list.entries.begin() + depthIndex(list, newDepth), held);
}

int getNextHighestDepth(const DisplayList& list) {
    // Starts just below the script range: an empty list, or one with depths 1 to 5, gives 16384,
    // and a highest depth of 20000 gives 20001.
    int highest = kFirstScriptDepth - 1;
    for (const auto& entry : list.entries)
        highest = std::max(highest, entry->getDepth());
    return highest + 1;
}

void constructDisplayList(DisplayList& list) {
    visitSnapshot(list, [](Character* child) { child->construct(); });
}

bool advanceDisplayList(DisplayList& list, float seconds) {
    bool stillNeeded = false;
    visitSnapshot(list, [&](Character* child) {
        if (!child->needsAdvance()) return;
        child->advance(seconds);
        // Asked again after the advance, which may have changed the answer.
        stillNeeded = stillNeeded || child->needsAdvance();
    });
    return stillNeeded;
}

void displayDisplayList(DisplayList& list, bool parentMatrixChanged, bool parentCxFormChanged) {
    RenderHandler* handler = getRenderHandler();
    bool maskActive = false;
    int maskClipDepth = 0;
    for (const auto& entry : list.entries) {
        Character* child = entry.get();
        // Dirty marks are set before the visibility test, so a hidden child does not show up later
        // with an outdated world matrix or colour.
        if (parentMatrixChanged) child->markWorldMatrixDirty();
        if (parentCxFormChanged) child->markWorldCxFormDirty();
        const CxForm& cxform = child->getCxForm();
        if (!child->getVisible() || (cxform.m[kAlphaChannel][0] == 0 && cxform.m[kAlphaChannel][1] == 0))
            continue;
        // A mask at depth 2 with clip depth 5 covers the siblings at depths 3 to 5; the first
        // drawn child at 6 or deeper switches it off.
        if (maskActive && child->getDepth() > maskClipDepth) {
            if (handler) handler->disableMask();
            maskActive = false;
        }
        const bool mask = child->getClipDepth() != 0;
        if (mask && handler) handler->beginSubmitMask();
        child->display();
        if (!mask) continue;
        if (handler) handler->endSubmitMask();
        maskActive = true;
        maskClipDepth = child->getClipDepth();
    }
    // Closes a mask that reached past the last drawn child, so it does not clip what is drawn
    // after this container.
    if (maskActive && handler) handler->disableMask();
}

void dumpDisplayList(const DisplayList& list, String& indent) {
    const int length = indent.length();
    indent += "  ";
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s*** displaylist ***\n", indent.c_str());
    for (const auto& entry : list.entries) {
        if (entry->getName().length() > 0)
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s%s\n", indent.c_str(),
                      entry->getName().c_str());
        else
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s<noname>\n", indent.c_str());
    }
    indent.resize(length);
}

bool DistanceSorter::operator()(const DisplayObjectInfo& a, const DisplayObjectInfo& b) const {
    const auto key = [](const DisplayObjectInfo& e) {
        // Children without a transform block count as distance 0 and come after those with a
        // positive distance.
        const Character::TransformBlock* block = e->getTransformBlock();
        return block ? block->cameraDistance : 0.0f;
    };
    return key(a) > key(b);
}

void sortDisplayListByCameraDistance(DisplayList& list) {
    // Stable, so children at equal distance keep their order. The flag is then measured rather
    // than cleared, because a sort that leaves depths ascending can keep the binary search.
    std::stable_sort(list.entries.begin(), list.entries.end(), DistanceSorter());
    list.depthOrdered = std::is_sorted(
        list.entries.begin(), list.entries.end(),
        [](const DisplayObjectInfo& a, const DisplayObjectInfo& b) { return a->getDepth() < b->getDepth(); });
}

} // namespace plume
