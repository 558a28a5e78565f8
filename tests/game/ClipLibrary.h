/*
 * Builds in memory an animation database with one animation in one segment, and lays the caller's
 * clips over it.
 */
#pragma once

#include "bdae/DatabaseWriter.h"
#include "lumora/animation/AnimationRecords.h"
#include "support/AnimationSegmentWriter.h"

#include <string>
#include <vector>

namespace gametest {

// A library moving node "n" along x over its clips' whole span, with the given clips.
inline std::string clipLibrary(const std::vector<bdae::SClipSource>& clips) {
    constexpr uint16_t kVectorStride = 12;
    using testsupport::bytesOf;
    // The list must not be empty, and its last clip must end latest, since that end becomes the
    // length of the whole animation.
    const int32_t end = clips.back().end;
    bdae::SAnimationSource animation;
    animation.target = "n";
    animation.kind = 1;
    animation.valueType = lumora::collada::EATT_S32_MS;
    animation.inputBuffer = 0;
    animation.outputBuffer = 1;
    animation.keyStride = kVectorStride;
    bdae::SDatabaseSource source;
    source.animations = {animation};
    source.animationEnd = end;
    bdae::SSegmentSource segment;
    segment.end = end;
    // Two keys, (0, 0, 0) at time 0 and (1, 0, 0) at the end, each 12 bytes.
    segment.block = testsupport::animationSegmentBlock(
        {bytesOf(std::vector<int32_t>{0, end}), bytesOf(std::vector<float>{0, 0, 0, 1, 0, 0})},
        segment.relocationCount);
    source.segments = {segment};
    source.timedClips = clips;
    return bdae::databaseImage(source);
}

} // namespace gametest
