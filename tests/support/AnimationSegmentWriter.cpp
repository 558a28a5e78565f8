/*
 * Builds the description of a database with one position animation, whose keys come from the
 * segments the caller passes in.
 */
#include "support/AnimationSegmentWriter.h"

#include "lumora/animation/AnimationRecords.h"

namespace testsupport {
namespace {

// Three floats of 4 bytes each, x, y and z, make 12.
constexpr uint16_t kPositionKeyStride = 12;

} // namespace

bdae::SDatabaseSource streamedPositionClip(std::vector<bdae::SSegmentSource> segments, int32_t end) {
    bdae::SDatabaseSource source;
    bdae::SAnimationSource animation;
    animation.target = "node";
    animation.kind = 1;
    animation.valueType = lumora::collada::EATT_S32_MS;
    animation.keyStride = kPositionKeyStride;
    source.animations = {animation};
    source.animationEnd = end;
    source.segments = std::move(segments);
    return source;
}

} // namespace testsupport
