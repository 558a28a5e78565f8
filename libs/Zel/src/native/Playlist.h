#pragma once

#include "zel/core/ZelVector.h"
#include "zel/native/SegmentGroup.h"

#include <cstdint>
#include <memory>

namespace zel {

// One entry of a playlist, and the layout of the segment player's requests.
struct PlaylistElement {
    int32_t segment = -1;
    int32_t mode = 0;      // replaced by a rule's mode
    int32_t startFrom = 0; // 1: from frame 0, otherwise from cue 1
    int32_t tail = 0;
    int32_t playCount = 1; // 0: endless
};

// Segment groups asked group by group (order 0) or round robin (any other order).
class Playlist {
public:
    Playlist(int32_t order, int32_t loopCount)
        : order_(order), loopCount_(loopCount), loopsLeft_(loopCount) {}
    // Deep: the groups are cloned (random ones draw a fresh pick); throws std::bad_alloc.
    Playlist(const Playlist& other);
    Playlist& operator=(const Playlist&) = delete;
    Playlist(Playlist&&) = default;

    // Null when the playlist is exhausted.
    const PlaylistElement* GetNext();
    const PlaylistElement* Peek() const;
    const PlaylistElement* Current() const { return ElementAt(currentElement_); }
    void Restart();
    void Undo();
    // Takes over another playlist's progress, group by group as far as both have groups.
    void CopyProgressFrom(const Playlist& other);

    // Building from the file; false when the group index is outside the groups.
    void AddGroup(SegmentGroup* group);
    bool AddElement(int32_t groupIndex, int32_t elementIndex, int32_t weight, const PlaylistElement& element);
    // Every group hands out indices of existing elements, and every element names a segment below the count.
    bool IsComplete(int32_t segmentCount) const;

private:
    using GroupPointer = std::unique_ptr<SegmentGroup>;
    const PlaylistElement* ElementAt(int32_t index) const;
    int32_t GroupCount() const { return static_cast<int32_t>(groups_.size()); }
    void ResetGroups(bool keepPicks);
    int32_t NextGroupByGroup();
    int32_t NextRoundRobin();

    int32_t order_;
    int32_t loopCount_;
    int32_t currentGroup_ = 0;
    int32_t currentElement_ = 0;
    int32_t loopsLeft_;
    int32_t undoGroup_ = 0;
    int32_t undoElement_ = 0;
    int32_t undoLoopsLeft_ = 0;
    ZelVector<GroupPointer> groups_;
    ZelVector<PlaylistElement> elements_;
};

struct PlaylistSet {
    ZelVector<Playlist> playlists;

    Playlist* At(int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(playlists.size())
                   ? &playlists[static_cast<size_t>(index)]
                   : nullptr;
    }
    void CopyProgressFrom(const PlaylistSet& other);
    void RestartAll();
};

} // namespace zel
