/*
 * Decides which emitters may sound in each of the 15 banks. ZelEngine::PlayEmitter asks AddEmitter
 * for a place; a full bank either refuses the newcomer or stops a victim that FindVictim picks by
 * the bank's behaviour. An element leaves through RemoveEmitter, through a steal, or through
 * Update once its emitter has ended. The elements are bare pointers in order of admission, guarded
 * by mutex_, which is taken before an emitter's own mutex.
 */
#include "zel/core/PriorityBankManager.h"

#include "zel/core/EmitterObj.h"

#include <algorithm>

namespace zel {

PriorityBankManager::PriorityBankManager() : banks_(kBankCount) {}

// Elements already admitted stay even when the new limit is below their number; the settings count
// from the next AddEmitter on.
bool PriorityBankManager::SetBank(int32_t index, int32_t threshold, int32_t voiceLimit, int32_t behaviour) {
    ZelMutexLock hold(mutex_);
    if (index < 0 || index >= kBankCount) return false;
    PriorityBank& bank = banks_[index];
    bank.threshold = threshold;
    bank.voiceLimit = voiceLimit;
    bank.behaviour = behaviour;
    if (voiceLimit > 0 && voiceLimit < kLargestReserve) {
        try {
            bank.elements.reserve(static_cast<size_t>(voiceLimit));
        } catch (const std::bad_alloc&) {
            // The list grows as emitters are admitted.
        }
    }
    return true;
}

// Ties go to the oldest, since a later element must be strictly lower to replace the victim. For a
// newcomer of priority 5, elements 7, 5, 5 give -1 under kStealLowest and index 1 under
// kStealLowestOrOldest; elements 5, 3, 3 give index 1 under both.
int32_t PriorityBankManager::FindVictim(const PriorityBank& bank, int32_t priority) {
    const auto& elements = bank.elements;
    switch (bank.behaviour) {
    case kStealOldest:
        return elements.empty() ? -1 : 0;
    case kStealLowest:
    case kStealLowestOrOldest: {
        int32_t victim = -1;
        int32_t lowest = priority;
        for (size_t i = 0; i < elements.size(); ++i) {
            const int32_t p = elements[i].priority;
            const bool sameAsNewcomer = bank.behaviour == kStealLowestOrOldest && victim < 0 && p == priority;
            if (p < lowest || sameAsNewcomer) {
                victim = static_cast<int32_t>(i);
                lowest = p;
            }
        }
        return victim;
    }
    default:
        return -1;
    }
}

// Does not set inBank on success; PlayEmitter does that after the call. An emitter whose inBank is
// still set is refused.
bool PriorityBankManager::AddEmitter(int32_t index, EmitterObj* emitter) {
    ZelMutexLock hold(mutex_);
    if (!emitter || index < 0 || index >= kBankCount) return false;
    int32_t priority;
    {
        ZelMutexLock object(emitter->mutex);
        if (emitter->inBank) return false;
        priority = emitter->priority;
    }
    PriorityBank& bank = banks_[index];
    if (priority < bank.threshold) return false;
    auto admit = [&]() {
        try {
            bank.elements.push_back(PriorityBankElement{emitter, priority});
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    };
    // A limit of 0 or less comes straight to the victim search, and an empty bank has no victim,
    // so it refuses.
    if (static_cast<int64_t>(bank.elements.size()) < bank.voiceLimit) return admit();
    const int32_t victim = FindVictim(bank, priority);
    if (victim < 0) return false;
    EmitterObj* stolen = bank.elements[victim].emitter;
    {
        // The newcomer's mutex was released above, so two emitters' mutexes are not held together
        // here.
        ZelMutexLock object(stolen->mutex);
        stolen->inBank = false;
        stolen->ApplyPendingStop(0.0f);
    }
    bank.elements.erase(bank.elements.begin() + victim);
    // The erase kept the vector's capacity, so this push needs no new allocation.
    return admit();
}

// Compares pointers only and leaves inBank as it is; the caller clears it.
bool PriorityBankManager::RemoveEmitter(int32_t index, EmitterObj* emitter) {
    ZelMutexLock hold(mutex_);
    if (index < 0 || index >= kBankCount) return false;
    auto& elements = banks_[index].elements;
    const auto found =
        std::find_if(elements.begin(), elements.end(),
                     [&](const PriorityBankElement& element) { return element.emitter == emitter; });
    if (found == elements.end()) return false;
    elements.erase(found);
    return true;
}

void PriorityBankManager::Update() {
    ZelMutexLock hold(mutex_);
    for (PriorityBank& bank : banks_) {
        auto& elements = bank.elements;
        // remove_if keeps the order of the elements that stay, which the search for the oldest
        // relies on.
        elements.erase(std::remove_if(elements.begin(), elements.end(),
                                      [](const PriorityBankElement& element) {
                                          EmitterObj* emitter = element.emitter;
                                          if (!emitter) return true;
                                          ZelMutexLock object(emitter->mutex);
                                          if (emitter->IsPlaying() || emitter->state == kRequestPause)
                                              return false;
                                          emitter->inBank = false;
                                          return true;
                                      }),
                       elements.end());
    }
}

std::vector<EmitterObj*> PriorityBankManager::GetEmitters(int32_t index) {
    ZelMutexLock hold(mutex_);
    std::vector<EmitterObj*> emitters;
    if (index < 0 || index >= kBankCount) return emitters;
    for (const PriorityBankElement& element : banks_[index].elements)
        emitters.push_back(element.emitter);
    return emitters;
}

} // namespace zel
