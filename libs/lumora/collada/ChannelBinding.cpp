// CColladaDatabase, part: the value applier of an animation and the values its channel drives.
#include "lumora/animation/NodeTransformTracks.h"
#include "lumora/animation/ValueTracks.h"
#include "lumora/collada/AnimationTrack.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/core/Printer.h"

#include <array>
#include <cstring>
#include <strings.h>

namespace lumora {
namespace collada {

using namespace dbrecord;
using namespace animation_track;

namespace {

enum EValueClass : int32_t { EVC_COLOR8 = 1, EVC_FLOAT = 6 };
// Stands for "no single component"; floatParameterApplier adds 1 to a component to get its column,
// so this value has to stay -1 to land on column 0.
constexpr int32_t kWholeValue = -1;
constexpr int32_t kMaterialParameterKind = 97;
constexpr uint32_t kAllComponents = 15;

bool inAny(int32_t kind, std::initializer_list<int32_t> kinds) {
    for (int32_t k : kinds)
        if (k == kind) return true;
    return false;
}

// The gaps between these ranges (36 to 47, 51 to 58, 67 to 70, 77 to 80) are runs of four kinds
// that otherApplier splits into a whole vector and its x, y and z. A kind added here must stay out
// of those runs, because this test comes first.
bool isScalarEmitterKind(int32_t kind) {
    return (kind >= 32 && kind <= 35) || (kind >= 48 && kind <= 50) || (kind >= 59 && kind <= 66) ||
           (kind >= 71 && kind <= 76) || kind == 81;
}

// Covers the kinds whose applier follows from the number alone; getValueApplier deals with 1 to 13
// and 97 before it calls this. Kinds without an entry, such as 21 or 103, give null.
const CAnimationTrackEx* otherApplier(int32_t kind) {
    switch (kind) {
    case 14:
        return CCameraFovyEx::getInstance();
    case 15:
        return CCameraMagyEx::getInstance();
    case 16:
        return CCameraZNearEx::getInstance();
    case 17:
        return CCameraZFarEx::getInstance();
    case 18:
        return CWeightEx::getInstance();
    case 19:
        return CLightColorEx::getInstance();
    case 20:
        return CLightIntensityEx::getInstance();
    case 24:
        return CVisibilityEx::getInstance();
    default:
        break;
    }
    if (kind >= 98 && kind <= 102) return CTextureTransformEx::getInstance();
    if (isScalarEmitterKind(kind)) return CFloatEx::getInstance();
    // Each run starts with the whole vector and goes on with its components: of 51 to 54, 51
    // drives all three, 52 x, 53 y and 54 z.
    if (inAny(kind, {36, 40, 44, 51, 55, 67, 77})) return CEmitter3dParamEx::getInstance();
    if (inAny(kind, {37, 41, 45, 52, 56, 68, 78}))
        return CEmitter3dParamComponentEx<0, CEmitter3dParamXEx>::getInstance();
    if (inAny(kind, {38, 42, 46, 53, 57, 69, 79}))
        return CEmitter3dParamComponentEx<1, CEmitter3dParamYEx>::getInstance();
    if (inAny(kind, {39, 43, 47, 54, 58, 70, 80}))
        return CEmitter3dParamComponentEx<2, CEmitter3dParamZEx>::getInstance();
    return nullptr;
}

// The component a selection mask names; kWholeValue for the whole-value mask and any other.
int32_t componentOf(int32_t mask) {
    // The mask has one bit per component, so 4 (bit 2) gives component 2.
    switch (mask) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return kWholeValue;
    }
}

template <int N, int C> const CAnimationTrackEx* floatParameter() {
    return CMaterialParameterEx<float, N, C>::getInstance();
}

// The float appliers by element count (1 to 4) and component (whole value first, then 0 to 3).
const CAnimationTrackEx* floatParameterApplier(int32_t count, int32_t component) {
    using Row = std::array<const CAnimationTrackEx*, 5>;
    // The row is the element count minus one and the column the component plus one: count 3 with
    // component 1 reads table[2][2], which is floatParameter<3, 1>. A component the parameter
    // doesn't have is null, and a one-element parameter has the same applier for its whole value
    // and component 0.
    static const std::array<Row, 4> table = {
        Row{floatParameter<1, -1>(), floatParameter<1, -1>(), nullptr, nullptr, nullptr},
        Row{floatParameter<2, -1>(), floatParameter<2, 0>(), floatParameter<2, 1>(), nullptr, nullptr},
        Row{floatParameter<3, -1>(), floatParameter<3, 0>(), floatParameter<3, 1>(), floatParameter<3, 2>(),
            nullptr},
        Row{floatParameter<4, -1>(), floatParameter<4, 0>(), floatParameter<4, 1>(), floatParameter<4, 2>(),
            floatParameter<4, 3>()},
    };
    // The count can come straight from a selection record, so it is checked before it becomes an
    // index. The component needs no check as long as it comes from componentOf or is kWholeValue,
    // which keeps it within -1 to 3.
    if (count < 1 || count > 4) return nullptr;
    return table[static_cast<size_t>(count - 1)][static_cast<size_t>(component + 1)];
}

// Types 4 and 3 drive a whole colour and ignore the selection. Type 1 needs one to tell which part
// of a four-component colour it drives, and unlike componentOf this refuses a mask that is neither
// a single component nor all four.
const CAnimationTrackEx* colorParameterApplier(int32_t type, const SResRecord& selection) {
    switch (type) {
    case 4:
        return CMaterialParameterEx<uint8_t, 4, kWholeValue>::getInstance();
    case 3:
        return CMaterialParameterEx<uint8_t, 3, kWholeValue>::getInstance();
    case 1:
        break;
    default:
        return nullptr;
    }
    if (!selection || selection.i32(kSelectionCount) < 2) return nullptr;
    switch (selection.i32(kSelectionMask)) {
    case 1:
        return CMaterialParameterEx<uint8_t, 4, 0>::getInstance();
    case 2:
        return CMaterialParameterEx<uint8_t, 4, 1>::getInstance();
    case 4:
        return CMaterialParameterEx<uint8_t, 4, 2>::getInstance();
    case 8:
        return CMaterialParameterEx<uint8_t, 4, 3>::getInstance();
    case kAllComponents:
        return CMaterialParameterEx<uint8_t, 4, kWholeValue>::getInstance();
    default:
        return nullptr;
    }
}

// The value's class picks bytes or floats, and its type the number of elements a key holds. Any
// class other than these two gives null.
const CAnimationTrackEx* materialParameterApplier(const SResRecord& animation) {
    const SResRecord value = animation.ref(kAnimationValue);
    const SResRecord selection = animation.ref(kAnimationSelection);
    const int32_t type = value.i32(kValueType);
    switch (value.i32(kValueClass)) {
    case EVC_COLOR8:
        return colorParameterApplier(type, selection);
    case EVC_FLOAT:
        if (type >= 2 && type <= 4) return floatParameterApplier(type, kWholeValue);
        if (type != 1) return nullptr;
        if (!selection) return floatParameterApplier(1, kWholeValue);
        // A single float drives one component of a wider parameter, so the element count comes
        // from the selection and not from the type: count 4 with mask 8 becomes component 3 and
        // gives floatParameter<4, 3>.
        return floatParameterApplier(selection.i32(kSelectionCount),
                                     componentOf(selection.i32(kSelectionMask)));
    default:
        return nullptr;
    }
}

// These are the kinds whose target id names a node of the visual scene; getTargetAddress relies on
// this to pick a field of the node record.
bool isNodeKind(int32_t kind) {
    return (kind >= 1 && kind <= 13) || kind == 24;
}

} // namespace

// Node transform kinds also depend on how the keys are stored, material parameters on the value
// and selection records, and the rest on the kind alone. Null means that the animation cannot be
// applied.
const CAnimationTrackEx* CColladaDatabase::getValueApplier(const SResRecord& animation) const {
    if (!animation) return nullptr;
    const int32_t kind = animation.ref(kAnimationChannel).i32(kChannelKind);
    if (kind >= 1 && kind <= 13) {
        const SResRecord encoding = animation.ref(kAnimationEncoding);
        // An animation without an encoding record has float keys.
        const int32_t keyType = encoding ? encoding.i32(0) : EAKT_FLOAT;
        // Key types outside this range are turned away here, so getSceneNodeTrack is asked only
        // for types from EAKT_CHAR to EAKT_FLOAT.
        return keyType >= EAKT_CHAR && keyType <= EAKT_FLOAT ? getSceneNodeTrack(kind, keyType) : nullptr;
    }
    if (kind == kMaterialParameterKind) return materialParameterApplier(animation);
    return otherApplier(kind);
}

// Kinds without a branch here, such as the emitter kinds and 98 to 102, return 0 although
// getValueApplier knows them. The sub-target must not be the same object as out, which is cleared
// before the sub-target is read.
int CColladaDatabase::getTargetAddress(const char* id, int32_t kind, SResRecord& out,
                                       const SResRecord& subTarget) const {
    const SDatabaseRoot root = getRoot();
    out = SResRecord();
    if (isNodeKind(kind)) {
        const SResRecord node = findNodeInScene(id);
        // Kind 24 has to be tested first, or it would fall through to the scale. Kinds 1 to 4
        // share the start of the position, 5 to 9 that of the rotation and 10 to 13 that of the
        // scale; no component offset is added.
        const uint32_t field = kind == 24  ? kNodeVisible
                               : kind <= 4 ? kNodePosition
                               : kind <= 9 ? kNodeRotation
                                           : kNodeScale;
        out = node.at(field);
    } else if (kind >= 14 && kind <= 17) {
        // Kinds 14 and 15 share one field, which holds the field of view or the orthographic size
        // depending on the camera.
        const uint32_t field = kind == 16 ? kCameraZNear : kind == 17 ? kCameraZFar : kCameraYFovOrMagy;
        out = findById(root.getCameras(), id).at(field);
    } else if (kind == 18) {
        const SResRecord controller = findById(root.getControllers(), id, kControllerId);
        // The sub-target byte is the weight's index and weights are four bytes apart, so index 3
        // lies at offset 12.
        out = controller.ref(kControllerData).ref(kControllerWeights).at(4u * subTarget.u8(0));
    } else if (kind == 19 || kind == 20) {
        out = findById(root.getLights(), id).at(kind == 19 ? kLightColor : kLightIntensity);
    } else if (kind == kMaterialParameterKind) {
        const SResRecord material = findById(root.getMaterials(), id);
        if (!material) {
            os::Printer::logf(ELL_WARNING, "database %s: material \"%s\" not found", getFileName(),
                              id ? id : "");
            return 0;
        }
        const SResList parameters = SResList::of(material, kMaterialParameters, kParameterSize);
        // Stops at the first parameter of that name that has a value. Case matters here, while
        // findAnimationForParameter ignores it.
        for (int32_t i = 0; i < parameters.size() && !out; ++i)
            if (const char* name = parameters[i].text(kParameterName))
                if (std::strcmp(name, subTarget.text(0) ? subTarget.text(0) : "") == 0)
                    out = parameters[i].ref(kParameterValue);
    }
    return out ? 1 : 0;
}

int CColladaDatabase::getChannelTargetAddress(const SResRecord& channel, SResRecord& out) const {
    return getTargetAddress(channel.text(kChannelTarget), channel.i32(kChannelKind), out,
                            channel.at(kChannelSubTarget));
}

// Returns the first animation in file order that drives the same target. Some kinds match as a
// group, so the animation found may have another kind than the one asked for.
SResRecord CColladaDatabase::findChannelAnimation(const char* id, int32_t kind,
                                                  const SResRecord& subTarget) const {
    const SResList animations = getRoot().getAnimations();
    for (int32_t i = 0; i < animations.size(); ++i) {
        const SResRecord channel = animations[i].ref(kAnimationChannel);
        const int32_t channelKind = channel.i32(kChannelKind);
        const char* target = channel.text(kChannelTarget);
        // A missing target or id matches nothing, not even another missing one.
        if (!target || !id || std::strcmp(target, id) != 0) continue;
        bool matches;
        // The position kinds are one group: asking for kind 2 also finds an animation of kind 1,
        // which drives the whole vector.
        if (kind >= 1 && kind <= 4) {
            matches = channelKind >= 1 && channelKind <= 4;
        } else if (kind == 5 || kind == 9) {
            // Only 5 and 9 stand in for each other; rotation kinds 6 to 8 go to the last branch
            // and have to match exactly.
            matches = channelKind == 5 || channelKind == 9;
        } else if (kind == kMaterialParameterKind) {
            // The sub-target of this kind refers to a name, so the text is compared and not the
            // byte.
            const char* name = channel.text(kChannelSubTarget);
            const char* wanted = subTarget.text(0);
            matches = channelKind == kind && name && wanted && std::strcmp(name, wanted) == 0;
        } else if (kind >= 98 && kind <= 102) {
            matches = channelKind >= 98 && channelKind <= 102;
        } else {
            // The byte keeps apart animations of one kind on one target, such as those of two
            // weights of the same controller (kind 18).
            matches = channelKind == kind && channel.u8(kChannelSubTarget) == subTarget.u8(0);
        }
        if (matches) return animations[i];
    }
    return SResRecord();
}

// Finds the first animation that competes for the channel's value, which may be the one the
// channel itself belongs to.
SResRecord CColladaDatabase::findAnimationForChannel(const SResRecord& channel) const {
    if (!channel) return SResRecord();
    return findChannelAnimation(channel.text(kChannelTarget), channel.i32(kChannelKind),
                                channel.at(kChannelSubTarget));
}

// Stricter than findChannelAnimation in the kind, which must be equal with no groups, but looser
// in the parameter name, whose case is ignored. The target id still has to match exactly.
SResRecord CColladaDatabase::findAnimationForParameter(const char* id, int32_t kind, const char* name) const {
    const SResList animations = getRoot().getAnimations();
    for (int32_t i = 0; i < animations.size(); ++i) {
        const SResRecord channel = animations[i].ref(kAnimationChannel);
        const char* parameter = channel.text(kChannelSubTarget);
        const char* target = channel.text(kChannelTarget);
        if (channel.i32(kChannelKind) == kind && parameter && name && strcasecmp(parameter, name) == 0 &&
            target && id && std::strcmp(target, id) == 0)
            return animations[i];
    }
    return SResRecord();
}

} // namespace collada
} // namespace lumora
