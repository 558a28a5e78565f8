/*
 * Chooses the element to play next: segment groups hand out indices, and the playlist turns an
 * index into a PlaylistElement while counting its own loops. GetNext asks the groups in one of two
 * orders and records what Undo needs to take back one step, while Peek looks ahead without
 * changing anything. When the groups run out, one loop is counted and they are reset, but their
 * pick counts carry on. Negative loop counts never reach zero, so they never end the playlist.
 */
#include "zel/native/Playlist.h"

#include <algorithm>
#include <new>

namespace zel {

Playlist::Playlist(const Playlist& other)
    : order_(other.order_), loopCount_(other.loopCount_), currentGroup_(other.currentGroup_),
      currentElement_(other.currentElement_), loopsLeft_(other.loopsLeft_), undoGroup_(other.undoGroup_),
      undoElement_(other.undoElement_), undoLoopsLeft_(other.undoLoopsLeft_), elements_(other.elements_) {
    groups_.reserve(other.groups_.size());
    for (const GroupPointer& group : other.groups_) {
        GroupPointer copy(group->Clone());
        // A null clone becomes an exception here, because the other methods dereference the
        // entries of groups_ without a test.
        if (!copy) throw std::bad_alloc();
        groups_.push_back(std::move(copy));
    }
}

// An index outside the list, such as the groups' -1 for exhausted, becomes null, so GetNext needs
// only one test.
const PlaylistElement* Playlist::ElementAt(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(elements_.size())
               ? &elements_[static_cast<size_t>(index)]
               : nullptr;
}

// keepPicks is true between loops, so a group that has spent its pick count stays silent in later
// loops. Restart passes false and refills it.
void Playlist::ResetGroups(bool keepPicks) {
    for (GroupPointer& group : groups_)
        group->Reset(keepPicks);
}

// Stays on the current group until it returns -1, then steps on. With 2 groups and loopsLeft_ 2,
// running out of group 1 wraps to group 0, lowers loopsLeft_ to 1 and resets both groups. With
// loopsLeft_ 1 the same wrap reaches 0 and the call returns -1.
int32_t Playlist::NextGroupByGroup() {
    int32_t index = groups_[static_cast<size_t>(currentGroup_)]->GetNext();
    undoGroup_ = currentGroup_;
    if (index >= 0) return index;
    if (++currentGroup_ >= GroupCount()) {
        currentGroup_ = 0;
        CountDown(loopsLeft_);
        ResetGroups(true);
    }
    if (loopsLeft_ == 0) return -1;
    index = groups_[static_cast<size_t>(currentGroup_)]->GetNext();
    // Undo forwards to this one group, so it must be the group that made the pick.
    if (index >= 0) undoGroup_ = currentGroup_;
    return index;
}

// Moves the turn on after each question, even when the group had nothing. With 3 groups and
// currentGroup_ 2, group 2 is asked and currentGroup_ becomes 0. A loop is counted only after a
// full circle without a pick.
int32_t Playlist::NextRoundRobin() {
    for (int32_t tries = 0; tries < GroupCount(); ++tries) {
        const int32_t asked = currentGroup_;
        const int32_t index = groups_[static_cast<size_t>(asked)]->GetNext();
        currentGroup_ = (currentGroup_ + 1) % GroupCount();
        if (index >= 0) {
            undoGroup_ = asked;
            return index;
        }
    }
    CountDown(loopsLeft_);
    ResetGroups(true);
    if (loopsLeft_ == 0) return -1;
    undoGroup_ = 0;
    // Group 0 takes this turn, so the next belongs to group 1, or to group 0 again when it is the
    // only one.
    currentGroup_ = 1 % GroupCount();
    return groups_[0]->GetNext();
}

const PlaylistElement* Playlist::GetNext() {
    if (loopsLeft_ == 0 || groups_.empty()) return nullptr;
    // Both values are read before the groups are asked, since a wrap lowers loopsLeft_. They
    // become undo values only once an element is found.
    const int32_t element = currentElement_;
    const int32_t loops = loopsLeft_;
    const int32_t index = order_ == 0 ? NextGroupByGroup() : NextRoundRobin();
    const PlaylistElement* found = ElementAt(index);
    if (!found) return nullptr;
    undoElement_ = element;
    undoLoopsLeft_ = loops;
    currentElement_ = index;
    return found;
}

const PlaylistElement* Playlist::Peek() const {
    if (loopsLeft_ == 0 || groups_.empty()) return nullptr;
    if (order_ == 0) {
        const int32_t index = groups_[static_cast<size_t>(currentGroup_)]->Peek(false);
        if (index >= 0) return ElementAt(index);
        // Nothing follows the last group of the last loop, as the wrap in GetNext would bring
        // loopsLeft_ to 0.
        if (currentGroup_ == GroupCount() - 1 && loopsLeft_ == 1) return nullptr;
        return ElementAt(groups_[static_cast<size_t>((currentGroup_ + 1) % GroupCount())]->Peek(true));
    }
    for (int32_t n = 0; n < GroupCount(); ++n) {
        const int32_t index = groups_[static_cast<size_t>((currentGroup_ + n) % GroupCount())]->Peek(false);
        if (index >= 0) return ElementAt(index);
    }
    return loopsLeft_ > 1 ? ElementAt(groups_[0]->Peek(true)) : nullptr;
}

void Playlist::Restart() {
    undoGroup_ = currentGroup_;
    currentGroup_ = 0;
    currentElement_ = 0;
    loopsLeft_ = loopCount_;
    ResetGroups(false);
}

void Playlist::Undo() {
    // This also covers a playlist without groups, where undoGroup_ 0 is not below the count of 0.
    if (undoGroup_ < 0 || undoGroup_ >= GroupCount()) return;
    groups_[static_cast<size_t>(undoGroup_)]->Undo();
    currentGroup_ = undoGroup_;
    currentElement_ = undoElement_;
    loopsLeft_ = undoLoopsLeft_;
}

void Playlist::CopyProgressFrom(const Playlist& other) {
    if (&other == this) return;
    // The other playlist may have more groups: its position 5 is cut to 2 when this one has 3. The
    // inner max gives 0 when there are none.
    currentGroup_ = std::min(other.currentGroup_, std::max(GroupCount() - 1, 0));
    currentElement_ = other.currentElement_;
    loopsLeft_ = other.loopsLeft_;
    undoGroup_ = std::min(other.undoGroup_, std::max(GroupCount() - 1, 0));
    undoElement_ = other.undoElement_;
    undoLoopsLeft_ = other.undoLoopsLeft_;
    // A group whose counterpart is of the other kind refuses the copy and keeps its own progress.
    const size_t shared = std::min(groups_.size(), other.groups_.size());
    for (size_t n = 0; n < shared; ++n)
        groups_[n]->CopyFrom(*other.groups_[n]);
}

void Playlist::AddGroup(SegmentGroup* group) {
    // Ownership is taken first, so the group is freed if push_back throws.
    GroupPointer owned(group);
    groups_.push_back(std::move(owned));
}

// The element goes to the end of elements_, while the group stores elementIndex as given.
// IsComplete checks later that such indices exist.
bool Playlist::AddElement(int32_t groupIndex, int32_t elementIndex, int32_t weight,
                          const PlaylistElement& element) {
    if (groupIndex < 0 || groupIndex >= GroupCount()) return false;
    elements_.push_back(element);
    groups_[static_cast<size_t>(groupIndex)]->AddElement(elementIndex, weight);
    return true;
}

// A playlist without groups fails, but a group without elements passes, having no index to check.
bool Playlist::IsComplete(int32_t segmentCount) const {
    const auto elementCount = static_cast<int32_t>(elements_.size());
    const bool segmentsInside =
        std::all_of(elements_.begin(), elements_.end(),
                    [&](const PlaylistElement& e) { return e.segment >= 0 && e.segment < segmentCount; });
    return !groups_.empty() && segmentsInside &&
           std::all_of(groups_.begin(), groups_.end(),
                       [&](const GroupPointer& group) { return group->IndicesBelow(elementCount); });
}

void PlaylistSet::CopyProgressFrom(const PlaylistSet& other) {
    const size_t shared = std::min(playlists.size(), other.playlists.size());
    for (size_t n = 0; n < shared; ++n)
        playlists[n].CopyProgressFrom(other.playlists[n]);
}

void PlaylistSet::RestartAll() {
    for (Playlist& playlist : playlists)
        playlist.Restart();
}

} // namespace zel
