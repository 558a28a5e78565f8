/*
 * Implements the two ways a group hands out element indices: in list order, or by weighted random
 * draw with a history that holds back recent picks. Both kinds keep a count of loops and a count
 * of picks, and return -1 once either reaches zero. GetNext saves the old counts before changing
 * them, so Undo can take back exactly one pick. The random kind always draws one pick ahead, which
 * lets Peek show it and makes Reset necessary after the elements have been added.
 */
#include "zel/native/SegmentGroup.h"

#include "zel/core/ZelRandom.h"

#include <algorithm>
#include <new>

namespace zel {

SegmentGroup::SegmentGroup(bool random, int32_t loopCount, int32_t pickCount)
    : random_(random), loopCount_(loopCount), pickCount_(pickCount), loopsLeft_(loopCount),
      picksLeft_(pickCount), undoLoopsLeft_(loopCount), undoPicksLeft_(pickCount) {}

// With 3 elements, loopCount_ 2 and endless picks this yields 6 indices, then -1. A pickCount_ of
// 2 stops it after two, and only Reset(false) refills that count.
int32_t SequentialSegmentGroup::GetNext() {
    if (picksLeft_ == 0 || loopsLeft_ == 0 || elements_.empty()) return -1;
    Remember();
    undoNext_ = next_;
    const int32_t element = elements_[static_cast<size_t>(next_)];
    if (++next_ >= static_cast<int32_t>(elements_.size())) {
        next_ = 0;
        CountDown(loopsLeft_);
    }
    CountDown(picksLeft_);
    return element;
}

// anyState skips the test of the counts, for a caller asking about a group that is not yet having
// its turn.
int32_t SequentialSegmentGroup::Peek(bool anyState) const {
    if (elements_.empty() || (!anyState && (picksLeft_ == 0 || loopsLeft_ == 0))) return -1;
    return elements_[static_cast<size_t>(next_)];
}

void SequentialSegmentGroup::Reset(bool keepPicks) {
    loopsLeft_ = loopCount_;
    next_ = 0;
    if (!keepPicks) picksLeft_ = pickCount_;
}

void SequentialSegmentGroup::Undo() {
    // Recall clears its flag, so a second Undo in a row changes nothing.
    if (Recall()) next_ = undoNext_;
}

bool SequentialSegmentGroup::CopyFrom(const SegmentGroup& other) {
    // The flag set by the constructors tells the kinds apart and makes the cast below valid. The
    // assignment takes over elements and undo values as well as the position.
    if (other.IsRandom()) return false;
    *this = static_cast<const SequentialSegmentGroup&>(other);
    return true;
}

SegmentGroup* SequentialSegmentGroup::Clone() const {
    auto* copy = new SequentialSegmentGroup(loopCount_, pickCount_);
    if (copy) *copy = *this;
    return copy;
}

void SequentialSegmentGroup::AddElement(int32_t elementIndex, int32_t) {
    elements_.push_back(elementIndex);
}

bool SequentialSegmentGroup::IndicesBelow(int32_t count) const {
    return std::all_of(elements_.begin(), elements_.end(),
                       [count](int32_t e) { return e >= 0 && e < count; });
}

// The raw size is kept because a negative one follows elementCount_, which still grows with each
// AddElement.
RandomSegmentGroup::RandomSegmentGroup(int32_t historySize, int32_t loopCount, int32_t pickCount)
    : SegmentGroup(true, loopCount, pickCount), fileHistorySize_(historySize) {}

// Walks the running sum of weights until it exceeds r. For weights 50, 30, 20 and r 60 the sums
// are 50 and 80, so index 1 is picked. Without any weight left nextPick_ stays -1 and GetNext
// reports exhaustion.
void RandomSegmentGroup::DrawPick() {
    nextPick_ = -1;
    if (totalWeight_ <= 0) return;
    const int64_t r = Random() % totalWeight_;
    int64_t sum = 0;
    for (size_t n = 0; n < candidates_.size(); ++n) {
        sum += candidates_[n].weight;
        if (sum > r) {
            nextPick_ = static_cast<int32_t>(n);
            return;
        }
    }
}

int32_t RandomSegmentGroup::GetNext() {
    if (picksLeft_ == 0 || loopsLeft_ == 0 || nextPick_ < 0) return -1;
    Remember();
    undoNextPick_ = nextPick_;
    undoPassLeft_ = passLeft_;
    // Copied by value, as the last candidate is about to overwrite this place.
    const RandomGroupElement picked = candidates_[static_cast<size_t>(nextPick_)];
    returnedFromHistory_ = false;
    // With history size 1 and candidates A, B, C, picking B leaves A, C and history B. Picking A
    // next leaves C, then the oldest entry B returns to the end: C, B with history A. totalWeight_
    // follows each move, since DrawPick relies on it being the candidates' sum.
    if (HistorySize() > 0) {
        candidates_[static_cast<size_t>(nextPick_)] = candidates_.back();
        candidates_.pop_back();
        totalWeight_ -= picked.weight;
        history_.push_back(picked);
        if (static_cast<int32_t>(history_.size()) > HistorySize()) {
            candidates_.push_back(history_.front());
            totalWeight_ += history_.front().weight;
            history_.erase(history_.begin());
            returnedFromHistory_ = true;
        }
    }
    CountDown(picksLeft_);
    // A pass is elementCount_ picks, whichever elements came up, and its end uses up one loop.
    const bool lastOfPass = passLeft_ == 1;
    CountDown(passLeft_);
    if (lastOfPass) {
        CountDown(loopsLeft_);
        if (loopsLeft_ != 0) passLeft_ = elementCount_;
    }
    // Drawn only now, because the removal and return above change both the candidates' places and
    // their weights.
    DrawPick();
    return picked.element;
}

int32_t RandomSegmentGroup::Peek(bool) const {
    return nextPick_ < 0 ? -1 : candidates_[static_cast<size_t>(nextPick_)].element;
}

// The history must flow back before the draw, so that every element can be picked again.
void RandomSegmentGroup::Reset(bool keepPicks) {
    for (const RandomGroupElement& element : history_) {
        candidates_.push_back(element);
        totalWeight_ += element.weight;
    }
    history_.clear();
    DrawPick();
    loopsLeft_ = loopCount_;
    passLeft_ = elementCount_;
    if (!keepPicks) picksLeft_ = pickCount_;
}

void RandomSegmentGroup::Undo() {
    if (!Recall()) return;
    if (HistorySize() > 0 && !history_.empty()) {
        // The exact inverse of the pick: the returned candidate goes back to the history's front, the
        // picked element back to its place among the candidates.
        if (returnedFromHistory_ && !candidates_.empty()) {
            history_.insert(history_.begin(), candidates_.back());
            totalWeight_ -= candidates_.back().weight;
            candidates_.pop_back();
        }
        // For candidates C, B and history A after picking A from place 0, B has just moved back to
        // the history. A then takes place 0 and C moves to the end, which restores A, C.
        const RandomGroupElement picked = history_.back();
        history_.pop_back();
        const auto place = static_cast<size_t>(undoNextPick_);
        if (place < candidates_.size()) {
            candidates_.push_back(candidates_[place]);
            candidates_[place] = picked;
        } else {
            candidates_.push_back(picked);
        }
        totalWeight_ += picked.weight;
    }
    returnedFromHistory_ = false;
    nextPick_ = undoNextPick_;
    passLeft_ = undoPassLeft_;
}

// Unlike Clone this keeps nextPick_, so a restored group continues with the very pick it had when
// saved.
bool RandomSegmentGroup::CopyFrom(const SegmentGroup& other) {
    if (!other.IsRandom()) return false;
    *this = static_cast<const RandomSegmentGroup&>(other);
    return true;
}

SegmentGroup* RandomSegmentGroup::Clone() const {
    auto* copy = new RandomSegmentGroup(fileHistorySize_, loopCount_, pickCount_);
    if (!copy) return nullptr;
    *copy = *this;
    copy->DrawPick();
    return copy;
}

// Does not draw: nextPick_ stays -1 in a new group until Reset or a Clone's draw.
void RandomSegmentGroup::AddElement(int32_t elementIndex, int32_t weight) {
    candidates_.push_back(RandomGroupElement{elementIndex, weight});
    totalWeight_ += weight;
    ++elementCount_;
    passLeft_ = elementCount_;
}

// An element sits in either list depending on recent picks, so both are checked.
bool RandomSegmentGroup::IndicesBelow(int32_t count) const {
    auto inside = [count](const RandomGroupElement& e) { return e.element >= 0 && e.element < count; };
    return std::all_of(candidates_.begin(), candidates_.end(), inside) &&
           std::all_of(history_.begin(), history_.end(), inside);
}

} // namespace zel
