/*
 * Hands entries of a hook a value record each and lets them forget it again. An entry already
 * marked prepared is skipped, so a changed value or source reaches a record only after reset has
 * run and prepare is called again.
 */
#include "lumora/animation/AnimationSetChannelHook.h"

#include <new>

namespace lumora {
namespace collada {

namespace {
enum ERecordWord { ERW_SOURCE = 0, ERW_ENTRY = 1 };
} // namespace

IAnimationSetChannelHook::SValueRecord* IAnimationSetChannelHook::keepNewRecord() {
    std::unique_ptr<SValueRecord> record(new (std::nothrow) SValueRecord());
    if (!record) return nullptr;
    try {
        // If growing the list throws, the record has not been moved yet, so the local pointer
        // still frees it.
        records_.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return records_.back().get();
}

void IAnimationSetChannelHook::reset() {
    for (SEntry* entry : entries_) {
        entry->Prepared = false;
        entry->Record = nullptr;
    }
}

void IAnimationSetChannelHook::prepare(const std::vector<const SChannel*>& channels,
                                       const std::vector<const CAnimationTrackEx*>& tracks) {
    for (SEntry* entry : entries_) {
        if (entry->Prepared) continue;
        SValueRecord* record = keepNewRecord();
        if (!record) continue; // out of memory: the entry stays unprepared
        record->Words[ERW_ENTRY] = entry->Value;
        record->Words[ERW_SOURCE] = entry->Source ? entry->Source->getValue() : 0;
        entry->Record = record;
        entry->Prepared = true;
    }
}

} // namespace collada
} // namespace lumora
