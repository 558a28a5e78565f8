/*
 * Turns the animation, clip and event records of a model image into plain in-memory structs,
 * checking each list against the image before it is walked. The readers start at the database
 * root; readLibraryRecords passes its records one by one to readAnimation, which adds only the
 * animations that pass. Text, scale, bias and constant pointers still lead into the image, while
 * the sampler and channel arrays belong to the output. A damaged animation is logged and skipped
 * alone, whereas a damaged clip or event list rejects its whole table.
 */
#include "lumora/animation/AnimationLibraryRecords.h"

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/core/Printer.h"

namespace lumora {
namespace collada {

using namespace dbrecord;

namespace {

constexpr int kDamageLogLevel = 3;
constexpr int32_t kMaterialParameterProperty = 97;
constexpr int32_t kFirstTextureTransformProperty = 98;
constexpr int32_t kLastTextureTransformProperty = 102;
constexpr uint32_t kWordMask = 0xFFFF;
constexpr uint32_t kHighHalf = 16;
constexpr int32_t kMaxSamplers = 64;

const char* fileNameOf(const CColladaDatabase& database) {
    const char* name = database.getFileName();
    return name ? name : "";
}

void logDamage(const CColladaDatabase& database, const char* what, int32_t index) {
    os::Printer::logf(kDamageLogLevel, "Animation library %s: %s (record %d)\n", fileNameOf(database), what,
                      index);
}

// Floats the track reads from the animation's constant: the rest vector of single-component tracks,
// the axis of angle tracks.
uint32_t staticBytesNeeded(int32_t property) {
    // Properties 2 to 4, 6 to 9 and 11 to 13 need three floats, 12 bytes; readAnimation rejects
    // such an animation when its constant is absent or shorter.
    const bool component = (property >= 2 && property <= 4) || (property >= 11 && property <= 13);
    const bool angle = property >= 6 && property <= 9;
    return component || angle ? 3 * sizeof(float) : 0;
}

// Components of a quantised key.
uint32_t keyComponents(int32_t property) {
    switch (property) {
    case 1:
    case 10:
        return 3;
    case 5:
        return 4;
    default:
        return 1;
    }
}

bool namesParameter(int32_t property) {
    return property == kMaterialParameterProperty ||
           (property >= kFirstTextureTransformProperty && property <= kLastTextureTransformProperty);
}

// A list of count records of the stride, all inside the image; count 0 is an empty list.
bool listFits(const SResRecord& first, int32_t count, uint32_t stride) {
    if (count < 0) return false;
    // The 64-bit product catches counts whose 32-bit product wraps: 0x40000000 records of 8 bytes
    // come to 0 in 32 bits, but the true 0x200000000 exceeds UINT32_MAX and is refused.
    return count == 0 || (first && first.holds(0, static_cast<uint32_t>(count) * stride) &&
                          static_cast<uint64_t>(count) * stride <= UINT32_MAX);
}

// Reads one animation; false (logged) when a record it needs is missing or damaged.
bool readAnimation(const CColladaDatabase& database, const SResRecord& record, int32_t index,
                   SLibraryRecords& out) {
    const int32_t samplerCount = record.i32(kAnimationSamplerCount);
    const SResRecord samplers = record.ref(kAnimationValue);
    // The count must be 1 to 64 and is checked before it sizes the arrays below.
    if (samplerCount < 1 || samplerCount > kMaxSamplers || !listFits(samplers, samplerCount, kSamplerSize)) {
        logDamage(database, "missing sampler record", index);
        return false;
    }
    const SResRecord targets = record.ref(kAnimationChannel);
    // Each sampler has one 12-byte target record, so samplerCount measures both lists.
    if (!listFits(targets, samplerCount, 12)) {
        logDamage(database, "missing target record", index);
        return false;
    }
    SAnimation animation;
    animation.SamplerCount = samplerCount;
    std::vector<SAnimationSampler> samplerArray(static_cast<size_t>(samplerCount));
    std::vector<SChannel> channelArray(static_cast<size_t>(samplerCount));
    for (int32_t i = 0; i < samplerCount; ++i) {
        const SResRecord s = samplers.at(static_cast<uint32_t>(i) * kSamplerSize);
        const SResRecord t = targets.at(static_cast<uint32_t>(i) * 12);
        SAnimationSampler& sampler = samplerArray[static_cast<size_t>(i)];
        sampler.Interpolation = s.i32(kSamplerInterpolation);
        sampler.TimeType = s.i32(kSamplerTimeType);
        sampler.InputBuffer = s.u32(kSamplerInputBuffer);
        sampler.OutputBuffer = s.u32(kSamplerOutputBuffer);
        // One word packs two fields: 0x000C0004 gives a ValueOffset of 4 and a KeyStride of 12.
        const uint32_t layout = s.u32(kSamplerValueOffset);
        sampler.ValueOffset = static_cast<uint16_t>(layout & kWordMask);
        sampler.KeyStride = static_cast<uint16_t>(layout >> kHighHalf);
        SChannel& channel = channelArray[static_cast<size_t>(i)];
        channel.TargetName = t.text(kChannelTarget);
        channel.Property = t.i32(kChannelKind);
        // The sub-target field is read as a text only where the property names a parameter; the
        // byte form below is read for each channel.
        if (namesParameter(channel.Property)) channel.ParameterName = t.text(kChannelSubTarget);
        channel.ParameterIndex = t.u8(kChannelSubTarget);
        if (!channel.TargetName ||
            (channel.Property == kMaterialParameterProperty && !channel.ParameterName)) {
            logDamage(database, "missing target name", index);
            return false;
        }
    }
    // Consumers index Samplers and Targets as arrays: each animation's stay together.
    out.samplers.push_back(std::move(samplerArray));
    // The addresses taken below stay valid while more animations are read: push_back on a deque
    // leaves its elements in place. A rejection further down leaves arrays behind that no
    // animation points to.
    out.channels.push_back(std::move(channelArray));
    animation.Samplers = out.samplers.back().data();
    animation.Targets = out.channels.back().data();
    // The first target's property decides the size of the constant and of the scale and bias for
    // the whole animation.
    const int32_t property = animation.Targets->Property;
    const SResRecord constant = record.ref(kAnimationSelection);
    const uint32_t needed = staticBytesNeeded(property);
    if (constant) {
        SAnimationStaticValue value;
        value.Mask = constant.u32(kSelectionMask);
        value.ElementCount = constant.u32(kSelectionCount);
        const SResRecord data = constant.ref(kSelectionValue);
        // A constant that is too short keeps a null Value, which fails the animation below only if
        // its property needs one. ValueSize counts just the bytes checked here, so it is 0 for a
        // property that needs none.
        if (data && data.holds(0, needed)) {
            value.Value = data.getAddress();
            value.ValueSize = needed;
        }
        out.staticValues.push_back(value);
        animation.StaticValue = &out.staticValues.back();
    }
    if (needed > 0 && (!animation.StaticValue || !animation.StaticValue->Value)) {
        logDamage(database, "no static value", index);
        return false;
    }
    const SResRecord encoding = record.ref(kAnimationEncoding);
    if (encoding) {
        SAnimationQuantization quantization;
        quantization.KeyType = encoding.i32(0);
        // Only the two integer encodings need a scale and a bias; for other key types both
        // pointers stay null.
        if (quantization.KeyType == EAKT_CHAR || quantization.KeyType == EAKT_SHORT) {
            // Scale and bias hold one float per component, so property 5 needs 16 bytes in each,
            // property 1 needs 12 and property 2 needs 4.
            const uint32_t bytes = keyComponents(property) * sizeof(float);
            const SResRecord scale = encoding.ref(kEncodingScale);
            const SResRecord bias = encoding.ref(kEncodingBias);
            if (!scale || !bias || !scale.holds(0, bytes) || !bias.holds(0, bytes)) {
                logDamage(database, "missing key scale or bias", index);
                return false;
            }
            quantization.Scale = reinterpret_cast<const float*>(scale.getAddress());
            quantization.Bias = reinterpret_cast<const float*>(bias.getAddress());
        }
        out.quantizations.push_back(quantization);
        animation.Quantization = &out.quantizations.back();
    }
    animation.Track = database.getValueApplier(record);
    out.animations.push_back(animation);
    // Pushed together with the animation, so both lists share their indices even when damaged
    // animations are left out; CAnimationSet::channelRecordOf relies on this.
    out.channelRecords.push_back(targets);
    return true;
}

} // namespace

// Appends to the lists of out without clearing them, so out should be newly made. If the count is
// damaged, the times and flags are already set but no animation is added.
void readLibraryRecords(const CColladaDatabase& database, SLibraryRecords& out) {
    const SDatabaseRoot root = database.getRoot();
    out.start = root.i32(kRootAnimationStart);
    out.end = root.i32(kRootAnimationEnd);
    out.flags = root.u32(kRootAnimationFlags);
    out.sharedKeyTimes = root.i32(kRootSharedKeyTimes) != 0;
    const int32_t count = root.i32(kRootAnimations);
    const SResRecord first = root.ref(kRootAnimations + 4);
    if (!listFits(first, count, kAnimationSize)) {
        logDamage(database, "animation count runs past the image", count);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        readAnimation(database, first.at(static_cast<uint32_t>(i) * kAnimationSize), i, out);
}

bool readClipTable(const CColladaDatabase& database, SClipTableRecords& out) {
    out.clips.clear();
    out.table = SAnimationClipTable();
    const SDatabaseRoot root = database.getRoot();
    const int32_t count = root.i32(kRootClips);
    const SResRecord first = root.ref(kRootClips + 4);
    if (!listFits(first, count, kClipSize)) {
        logDamage(database, "clip count runs past the image", count);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const SResRecord clip = first.at(static_cast<uint32_t>(i) * kClipSize);
        const char* name = clip.text(kId);
        out.clips.push_back(SAnimationClip{name ? name : "", clip.i32(kClipStart), clip.i32(kClipEnd)});
    }
    // The pointer is taken after the last push_back, since growth may move the clips. Adding to
    // out.clips later could leave the table pointing at freed storage.
    out.table = SAnimationClipTable{count, out.clips.data()};
    return true;
}

bool readEventTable(const CColladaDatabase& database, SEventTableRecords& out) {
    out.names.clear();
    out.nameLists.clear();
    // Emptied first and filled in only at the end, so each failure below leaves an empty table,
    // whatever out held before.
    out.table = SAnimationEventTable();
    const SResRecord table = database.getRoot().ref(kRootEventTable);
    if (!table) return false;
    const int32_t keyType = table.i32(kEventKeyType);
    // Key types other than the two frame encodings are measured as 4 bytes per key;
    // CAnimationEventsManager fires nothing for a type it does not know.
    const uint32_t keySize = keyType == EATT_U8_FRAMES ? 1 : keyType == EATT_U16_FRAMES ? 2 : 4;
    const int32_t count = table.i32(kEventKeyCount);
    const SResRecord keys = table.ref(kEventKeys);
    const SResRecord lists = table.ref(kEventNameLists);
    if (!table.holds(0, kEventTableSize) || !listFits(keys, count, keySize) ||
        !listFits(lists, count, kEventNameListSize)) {
        logDamage(database, "event table runs past the image", count);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        const SResRecord list = lists.at(static_cast<uint32_t>(i) * kEventNameListSize);
        const int32_t nameCount = list.i32(0);
        const SResRecord names = list.ref(4);
        if (!listFits(names, nameCount, sizeof(uint32_t))) {
            logDamage(database, "event name list runs past the image", i);
            return false;
        }
        std::vector<const char*> decoded;
        for (int32_t j = 0; j < nameCount; ++j) {
            const char* name = names.text(static_cast<uint32_t>(j) * sizeof(uint32_t));
            if (!name) {
                logDamage(database, "missing event name", i);
                return false;
            }
            decoded.push_back(name);
        }
        out.names.push_back(std::move(decoded));
    }
    // Each list points into the storage of its vector in out.names, so the names must be complete
    // here and must not change while the table is in use.
    for (const auto& names : out.names)
        out.nameLists.push_back(SAnimationEventNames{static_cast<uint32_t>(names.size()), names.data()});
    // With no keys the key pointer is null, which CAnimationEventsManager takes as having no
    // events.
    out.table = SAnimationEventTable{keyType, count > 0 ? keys.getAddress() : nullptr,
                                     static_cast<uint32_t>(count), out.nameLists.data()};
    return true;
}

} // namespace collada
} // namespace lumora
