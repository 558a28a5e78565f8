#include "lumora/animation/AnimationSetChannelHook.h"

namespace lumora {
namespace collada {

namespace {
enum ERecordWord { ERW_SOURCE = 0, ERW_ENTRY = 1 };
} // namespace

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
        records_.push_back(std::make_unique<SValueRecord>());
        SValueRecord* record = records_.back().get();
        record->Words[ERW_ENTRY] = entry->Value;
        record->Words[ERW_SOURCE] = entry->Source ? entry->Source->getValue() : 0;
        entry->Record = record;
        entry->Prepared = true;
    }
}

} // namespace collada
} // namespace lumora
