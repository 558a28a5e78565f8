#pragma once

#include "zel/core/ZelAlloc.h"
#include "zel/core/ZelMutex.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace zel {

class EmitterObj;

enum BankBehaviour : int32_t { kStealOldest = 0, kStealLowest = 1, kStealLowestOrOldest = 2, kRefuse = 3 };

struct PriorityBankElement {
    EmitterObj* emitter;
    int32_t priority;
};

// Limits how many emitters of one kind sound at once; elements are kept oldest first.
struct PriorityBank {
    int32_t threshold = std::numeric_limits<int32_t>::min() + 1;
    int32_t voiceLimit = std::numeric_limits<int32_t>::max();
    int32_t behaviour = kRefuse;
    std::vector<PriorityBankElement, ZelStlAllocator<PriorityBankElement>> elements;
};

// The engine's 15 banks. Its mutex is taken under the emitter lock and before any emitter's mutex.
class PriorityBankManager : public ZelAllocated {
public:
    static constexpr int32_t kBankCount = 15;
    // Limits from here up reserve nothing; the list grows as emitters come.
    static constexpr int32_t kLargestReserve = 1 << 29;

    PriorityBankManager();

    bool SetBank(int32_t index, int32_t threshold, int32_t voiceLimit, int32_t behaviour);
    // Admits the emitter, stopping a victim at once when the bank's behaviour steals one.
    bool AddEmitter(int32_t index, EmitterObj* emitter);
    bool RemoveEmitter(int32_t index, EmitterObj* emitter);
    // Drops the elements of emitters neither playing nor paused; the caller holds the emitter lock.
    void Update();
    // The emitters a bank holds, oldest first.
    std::vector<EmitterObj*> GetEmitters(int32_t index);

private:
    // The element to stop for a newcomer of the priority in a full bank; -1 refuses.
    static int32_t FindVictim(const PriorityBank& bank, int32_t priority);

    std::vector<PriorityBank, ZelStlAllocator<PriorityBank>> banks_;
    ZelMutex mutex_;
};

} // namespace zel
