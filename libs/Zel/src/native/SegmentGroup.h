#pragma once

#include "zel/core/ZelAlloc.h"
#include "zel/core/ZelVector.h"

#include <cstdint>

namespace zel {

// Counts a loop, pick or play down; counts that never run out (-1 and below) stay in range.
inline void CountDown(int32_t& count) {
    if (count > INT32_MIN) --count;
}

// A group of a playlist hands out indices into the playlist's element list, in order or at random.
class SegmentGroup : public ZelAllocated {
public:
    SegmentGroup(bool random, int32_t loopCount, int32_t pickCount);
    virtual ~SegmentGroup() = default;

    // The next element index, or -1 when the group is exhausted.
    virtual int32_t GetNext() = 0;
    virtual int32_t Peek(bool anyState) const = 0;
    virtual void Reset(bool keepPicks) = 0;
    // Takes back the last GetNext.
    virtual void Undo() = 0;
    // Takes over another group's exact progress (a saved state's, or another playlist's); false when the
    // other group is of the other kind.
    virtual bool CopyFrom(const SegmentGroup& other) = 0;
    // A copy for another cursor or saved state; a random copy draws its next pick anew.
    virtual SegmentGroup* Clone() const = 0;
    virtual void AddElement(int32_t elementIndex, int32_t weight) = 0;
    // Every element index the group can hand out, for checking them against the element list.
    virtual bool IndicesBelow(int32_t count) const = 0;

    bool IsRandom() const { return random_; }

protected:
    void CopyBase(const SegmentGroup& other) { *this = other; }
    void Remember() {
        undoLoopsLeft_ = loopsLeft_;
        undoPicksLeft_ = picksLeft_;
        undoable_ = true;
    }
    // False when there is no pick to take back.
    bool Recall() {
        if (!undoable_) return false;
        loopsLeft_ = undoLoopsLeft_;
        picksLeft_ = undoPicksLeft_;
        undoable_ = false;
        return true;
    }
    SegmentGroup(const SegmentGroup&) = default;
    SegmentGroup& operator=(const SegmentGroup&) = default;

    bool random_;
    int32_t loopCount_;
    int32_t pickCount_;
    int32_t loopsLeft_;
    int32_t picksLeft_;
    int32_t undoLoopsLeft_;
    int32_t undoPicksLeft_;
    bool undoable_ = false;
};

class SequentialSegmentGroup : public SegmentGroup {
public:
    SequentialSegmentGroup(int32_t loopCount, int32_t pickCount)
        : SegmentGroup(false, loopCount, pickCount) {}
    int32_t GetNext() override;
    int32_t Peek(bool anyState) const override;
    void Reset(bool keepPicks) override;
    void Undo() override;
    bool CopyFrom(const SegmentGroup& other) override;
    SegmentGroup* Clone() const override;
    void AddElement(int32_t elementIndex, int32_t weight) override;
    bool IndicesBelow(int32_t count) const override;

private:
    ZelVector<int32_t> elements_;
    int32_t next_ = 0;
    int32_t undoNext_ = 0;
};

struct RandomGroupElement {
    int32_t element;
    int32_t weight;
};

class RandomSegmentGroup : public SegmentGroup {
public:
    // A history size of -1 keeps as many as the group has elements.
    RandomSegmentGroup(int32_t historySize, int32_t loopCount, int32_t pickCount);
    int32_t GetNext() override;
    int32_t Peek(bool anyState) const override;
    void Reset(bool keepPicks) override;
    void Undo() override;
    bool CopyFrom(const SegmentGroup& other) override;
    SegmentGroup* Clone() const override;
    void AddElement(int32_t elementIndex, int32_t weight) override;
    bool IndicesBelow(int32_t count) const override;

private:
    void DrawPick();
    int32_t HistorySize() const { return fileHistorySize_ < 0 ? elementCount_ : fileHistorySize_; }

    ZelVector<RandomGroupElement> candidates_;
    ZelVector<RandomGroupElement> history_; // oldest first
    int32_t elementCount_ = 0;
    int32_t fileHistorySize_;
    int64_t totalWeight_ = 0;
    int32_t nextPick_ = -1;
    int32_t passLeft_ = 0;
    int32_t undoNextPick_ = -1;
    int32_t undoPassLeft_ = 0;
    bool returnedFromHistory_ = false;
};

} // namespace zel
