/*
 * Joins the scene's animations into one track per node and property, and packs the keys into a
 * single streamed segment. Clips lie end to end: each starts at the millisecond where the one
 * before it ended, and its keys are shifted by that start as they join their track. Once the clips
 * are read, every track that holds keys becomes an animation with one buffer of times and one of
 * values, and these buffers together form the segment's block.
 */
#include "bdae/ImportedAnimation.h"

#include "bdae/AnimationSegment.h"
#include "lumora/animation/AnimationRecords.h"

#include <assimp/scene.h>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace bdae {
namespace {

// The node properties the engine animates.
constexpr int32_t kPositionProperty = 1;
constexpr int32_t kRotationProperty = 5;
constexpr int32_t kScaleProperty = 10;
constexpr uint16_t kAnimationVectorComponents = 3;
constexpr uint16_t kQuaternionComponents = 4;
// An animation that gives no rate counts its ticks at this one.
constexpr double kDefaultTicksPerSecond = 25.0;
constexpr double kMillisecondsPerSecond = 1000.0;

// The keys of one property of one node, gathered over all clips: one time in milliseconds and
// `components` floats per key, so values holds times.size() * components floats.
struct STrack {
    uint16_t components = 0;
    std::vector<int32_t> times;
    std::vector<float> values;
};

template <class T> std::string bytesOf(const std::vector<T>& values) {
    std::string bytes(values.size() * sizeof(T), '\0');
    if (!values.empty()) std::memcpy(&bytes[0], values.data(), bytes.size());
    return bytes;
}

class CTimeline {
public:
    CTimeline(const aiAnimation& animation, int32_t start)
        : start_(start), ticksPerSecond_(animation.mTicksPerSecond > 0.0 ? animation.mTicksPerSecond
                                                                         : kDefaultTicksPerSecond) {}
    // Ticks become whole milliseconds, rounded, on the shared timeline: with a start of 1000 and
    // 25 ticks per second, tick 10 gives 1000 + 400 = 1400.
    int32_t at(double ticks) const {
        return start_ + int32_t(std::lround(ticks / ticksPerSecond_ * kMillisecondsPerSecond));
    }

private:
    int32_t start_;
    double ticksPerSecond_;
};

void appendValue(std::vector<float>& values, const aiVector3D& value) {
    values.insert(values.end(), {value.x, value.y, value.z});
}

// The scalar part goes last, whereas aiQuaternion itself keeps w first, so the struct cannot be
// copied as it lies.
void appendValue(std::vector<float>& values, const aiQuaternion& value) {
    values.insert(values.end(), {value.x, value.y, value.z, value.w});
}

template <class Key> void addKeys(STrack& track, const CTimeline& timeline, const Key* keys, unsigned count) {
    for (unsigned k = 0; k < count; ++k) {
        track.times.push_back(timeline.at(keys[k].mTime));
        appendValue(track.values, keys[k].mValue);
    }
}

// The reader names the animations inside a Collada animation after it, and the first of several top
// animations names the library as well: "first_first", "first_second", .... The prefix is taken off,
// so that each clip keeps the name of its own animation.
std::string libraryPrefix(const aiScene& scene) {
    if (scene.mNumAnimations < 2) return "";
    const std::string first = scene.mAnimations[0]->mName.C_Str();
    // A doubled name has an odd length with the underscore in the middle: "walk_walk" has 9
    // characters, half is 4, and the 4 before the underscore equal the 4 after it, which gives the
    // prefix "walk_".
    const size_t half = first.size() / 2;
    if (first.size() % 2 == 0 || first[half] != '_' || first.compare(0, half, first, half + 1) != 0)
        return "";
    const std::string prefix = first.substr(0, half + 1);
    // One name without the prefix rules it out for all, so the caller can cut prefix.size()
    // characters off any name that is not empty.
    for (unsigned a = 1; a < scene.mNumAnimations; ++a)
        if (std::string(scene.mAnimations[a]->mName.C_Str()).rfind(prefix, 0) != 0) return "";
    return prefix;
}

} // namespace

void importAnimations(const aiScene& scene, SDatabaseSource& out) {
    if (scene.mNumAnimations == 0) return;
    // Keyed by target and property, in a fixed order.
    std::map<std::pair<std::string, int32_t>, STrack> tracks;
    // The map makes the track on first use, even for a channel without keys of that property; such
    // empty tracks are skipped below.
    const auto track = [&](const aiNodeAnim& channel, int32_t property, uint16_t components) -> STrack& {
        STrack& found = tracks[{channel.mNodeName.C_Str(), property}];
        found.components = components;
        return found;
    };
    const std::string prefix = libraryPrefix(scene);
    int32_t start = 0;
    for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
        const aiAnimation& animation = *scene.mAnimations[a];
        const CTimeline timeline(animation, start);
        for (unsigned c = 0; c < animation.mNumChannels; ++c) {
            const aiNodeAnim& channel = *animation.mChannels[c];
            addKeys(track(channel, kPositionProperty, kAnimationVectorComponents), timeline,
                    channel.mPositionKeys, channel.mNumPositionKeys);
            addKeys(track(channel, kRotationProperty, kQuaternionComponents), timeline, channel.mRotationKeys,
                    channel.mNumRotationKeys);
            addKeys(track(channel, kScaleProperty, kAnimationVectorComponents), timeline,
                    channel.mScalingKeys, channel.mNumScalingKeys);
        }
        // The end is rounded the same way as the keys, so a key at the full duration falls exactly
        // on the clip's end.
        const int32_t end = timeline.at(animation.mDuration);
        const std::string name = animation.mName.length > 0
                                     ? std::string(animation.mName.C_Str()).substr(prefix.size())
                                     : "clip" + std::to_string(a);
        out.timedClips.push_back({name, start, end});
        start = end;
    }
    std::vector<std::string> buffers;
    for (const auto& [key, keys] : tracks) {
        if (keys.times.empty()) continue;
        SAnimationSource animation;
        animation.id = key.first + "-" + std::to_string(key.second);
        animation.target = key.first;
        animation.kind = key.second;
        animation.valueType = lumora::collada::EATT_S32_MS;
        // Buffers come in pairs, in the order of the animations kept: the first takes 0 and 1, the
        // second 2 and 3. Both indices have to be read before the push_backs.
        animation.inputBuffer = uint32_t(buffers.size());
        animation.outputBuffer = uint32_t(buffers.size() + 1);
        animation.keyStride = uint16_t(keys.components * sizeof(float));
        buffers.push_back(bytesOf(keys.times));
        buffers.push_back(bytesOf(keys.values));
        out.animations.push_back(std::move(animation));
    }
    out.animationEnd = start;
    SSegmentSource segment;
    segment.end = start;
    segment.block = animationSegmentBlock(buffers, segment.relocationCount);
    out.segments = {std::move(segment)};
}

} // namespace bdae
