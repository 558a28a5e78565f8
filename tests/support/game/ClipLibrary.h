#pragma once

#include "bdae/DatabaseWriter.h"
#include "lumora/animation/AnimationRecords.h"
#include "support/AnimationSegmentWriter.h"

#include <string>
#include <vector>

namespace gametest {

// Moves the target node along x from 0 to the reach over 0..end ms, as the source's one animation.
inline void addMoveAlongX(bdae::SDatabaseSource& source, const char* target, int32_t endMs, float reach) {
    constexpr uint16_t kVectorStride = 12;
    using testsupport::bytesOf;
    bdae::SAnimationSource move;
    move.target = target;
    move.kind = 1;
    move.valueType = lumora::collada::EATT_S32_MS;
    move.inputBuffer = 0;
    move.outputBuffer = 1;
    move.keyStride = kVectorStride;
    source.animations = {move};
    source.animationEnd = endMs;
    bdae::SSegmentSource segment;
    segment.end = endMs;
    segment.block = testsupport::animationSegmentBlock(
        {bytesOf(std::vector<int32_t>{0, endMs}), bytesOf(std::vector<float>{0, 0, 0, reach, 0, 0})},
        segment.relocationCount);
    source.segments = {segment};
}

// A library moving node "n" along x over its clips' whole span, with the given clips.
inline std::string clipLibrary(const std::vector<bdae::SClipSource>& clips) {
    bdae::SDatabaseSource source;
    addMoveAlongX(source, "n", clips.back().end, 1.0f);
    source.timedClips = clips;
    return bdae::databaseImage(source);
}

} // namespace gametest
