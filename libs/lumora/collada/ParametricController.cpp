/*
 * Builds blend controllers from package records and does the work of the one-dimensional kind: a
 * direction becomes a fraction of a turn, and the fraction a pair of clips with weights.
 * createParametricController picks the class by type and hands it the data record. Vertices and
 * segments are gathered first; the first evaluation sorts the segments into buckets over [0, 1],
 * and a later addition makes the next one do it again. The measuring functions go the other way,
 * playing a blend in a scene and reading where a node ends up, so setBlendWeights has to come
 * before them.
 */
#include "lumora/collada/ParametricController.h"

#include "lumora/collada/AnimationPackageRecords.h"
#include "lumora/collada/ParametricController2d.h"
#include "lumora/collada/SceneNodeAnimatorWeightedBlender.h"
#include "lumora/core/Printer.h"
#include "lumora/math/MathUtil.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/ITimelineController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace lumora {
namespace collada {

using namespace anim_pack;

namespace {

constexpr float kTwoPi = 2.0f * core::PI;
constexpr float kInverseTwoPi = 0.15915494f;
// Three segments give 12 buckets; 256 segments reach the cap of 1024, and beyond that the buckets
// are shared more widely.
constexpr int32_t kBucketsPerSegment = 4;
constexpr int32_t kMaxBuckets = 1024;
// Puts the end index above a 16-bit start index, so a segment's key depends on its direction: 1 to
// 2 gives 131073, 2 to 1 gives 65538.
constexpr uint32_t kSegmentEndFactor = 65536;
constexpr uint32_t kFloatSize = 4;

core::vector3df readVector(const SResRecord& record, uint32_t offset) {
    return core::vector3df(record.f32(offset), record.f32(offset + kFloatSize),
                           record.f32(offset + 2 * kFloatSize));
}

// The bucket of a parameter scaled by the bucket count, clamped into the table (a parameter from a
// damaged record may lie anywhere, or be no number).
int32_t bucketOf(float scaled, int32_t bucketCount) {
    // The negated test also catches NaN, whose conversion to an integer would be undefined.
    if (!(scaled >= 0.0f)) return 0;
    // The answer may equal bucketCount, as for a parameter of exactly 1, which is why the table is
    // allocated with one bucket more than its count.
    if (scaled >= static_cast<float>(bucketCount)) return bucketCount;
    return static_cast<int32_t>(scaled);
}

// Plays every clip of the context to the end of its range and brings the model's nodes up to date.
void playToEnd(const SParametricSampleContext& context) {
    // The root must not be null here; findReference has turned a null one down for both callers.
    // The count is capped because the animators array has room for four.
    const int32_t clips = std::min(context.clipCount, SParametricSampleContext::kMaxClips);
    for (int32_t i = 0; i < clips; ++i) {
        if (!context.animators[i]) continue;
        if (scene::ITimelineController* timeline = context.animators[i]->getTimelineController().get())
            timeline->setTime(timeline->getRangeEnd());
    }
    // The times are set before the animators run, and the absolute positions are refreshed last
    // because the measuring functions read them. The scene stays in this end pose afterwards.
    context.rootNode->animateAnimators(0);
    context.rootNode->refreshAbsolutePosition(true);
}

scene::ISceneNode* findReference(const SParametricSampleContext& context) {
    if (!context.rootNode || !context.referenceNodeId) return nullptr;
    return context.rootNode->getSceneNodeFromUID(context.referenceNodeId).get();
}

} // namespace

namespace detail {

bool rejectController(const char* reason) {
    os::Printer::logf(ELL_ERROR, "bad parametric controller record: %s", reason);
    return false;
}

bool clipAt(const SClipTable& clips, uint32_t index, SClipReference& out) {
    if (index >= clips.count) return false;
    out = clips.clips[index];
    return true;
}

void readAxes(const SResRecord& data, uint32_t offset, core::vector3df& first, core::vector3df& second) {
    // The axes sit behind a reference as six consecutive floats, the first axis at byte 0 and the
    // second at byte 12.
    const SResRecord axes = data.ref(offset);
    first = readVector(axes, 0);
    second = readVector(axes, 3 * kFloatSize);
}

} // namespace detail

boost::intrusive_ptr<IParametricController> createParametricController(const SResRecord& descriptor,
                                                                       const SClipTable& clips) {
    const char* name = descriptor.text(kControllerName);
    const int32_t type = descriptor.i32(kControllerType);
    boost::intrusive_ptr<IParametricController> controller;
    switch (type) {
    case EPCT_ANGULAR_1D:
        controller = new CAngularParametricController1d(name, type);
        break;
    case EPCT_PLANAR_2D:
        controller = new CPlanarParametricController2d(name, type);
        break;
    case EPCT_SPHERICAL_2D:
        controller = new CSphericalParametricController2d(name, type);
        break;
    case EPCT_VOLUME_3D:
        controller = new CParametricController3d(name, type);
        break;
    default:
        return nullptr;
    }
    // The one-dimensional kind fills itself while it reads, so after a failure it may hold half a
    // record; returning null here releases it.
    if (!controller->load(descriptor.ref(kControllerData), clips)) return nullptr;
    return controller;
}

void setBlendWeights(const SParametricSampleContext& context, const float* weights, int32_t count) {
    if (!context.blender) return;
    // Runs over the context's clips, not over count, so a weight left from an earlier blend is
    // cleared: with four clips and three weights the fourth gets 0.
    for (int32_t i = 0; i < context.clipCount; ++i)
        context.blender->blender.setWeight(static_cast<size_t>(i), i < count ? weights[i] : 0.0f);
}

core::vector3df measurePosition(const SParametricSampleContext& context) {
    boost::intrusive_ptr<scene::ISceneNode> reference = findReference(context);
    if (!reference) return core::vector3df(0.0f, 0.0f, 0.0f);
    playToEnd(context);
    return reference->getAbsolutePosition();
}

core::vector3df measureDirection(const SParametricSampleContext& context) {
    boost::intrusive_ptr<scene::ISceneNode> reference = findReference(context);
    boost::intrusive_ptr<scene::ISceneNode> parent = reference ? reference->getParent() : nullptr;
    if (!parent) return core::vector3df(0.0f, 0.0f, 0.0f);
    playToEnd(context);
    return (reference->getAbsolutePosition() - parent->getAbsolutePosition()).normalize();
}

int32_t IParametricController1d::getWeights(const core::vector3df& value, SClipWeight* out) {
    return evaluate(vectorToParameter(value), out);
}

// Looks through the one bucket x falls in and takes the first segment there that covers x. Buckets
// list segments in the order they were added, so where two overlap the earlier one wins.
int32_t IParametricController1d::evaluate(float x, SClipWeight* out) {
    if (!tableBuilt_) buildTable();
    if (bucketCount_ == 0 || !(x >= 0.0f && x <= 1.0f)) return 0;
    for (uint32_t index : buckets_[bucketOf(static_cast<float>(bucketCount_) * x, bucketCount_)]) {
        const SSegment& segment = segments_[index];
        const SVertex& start = vertices_[segment.start];
        const SVertex& end = vertices_[segment.end];
        const float ps = start.parameter;
        const float pe = end.parameter;
        float startWeight, endWeight;
        // A segment with ps > pe runs up to 1 and on from 0. For 0.9 to 0.1 the length is 0.2 and
        // its inverse 5: x = 0.05 lies past the wrap, u = (0.1 - 0.05) * 5 = 0.25, so the start
        // weighs 0.25 and the end 0.75.
        if (ps > pe && x < ps) {
            if (x > pe) continue;
            const float u = (pe - x) * segment.inverseLength;
            startWeight = u;
            endWeight = 1.0f - u;
        } else if (ps > pe || (ps <= x && x <= pe)) {
            // Also serves the part of a wrapping segment before 1: on 0.9 to 0.1, x = 0.95 gives t
            // = 0.25, so the start weighs 0.75 and the end 0.25.
            const float t = (x - ps) * segment.inverseLength;
            startWeight = 1.0f - t;
            endWeight = t;
        } else {
            // A bucket is a stretch, not a point, so a segment listed in it need not cover x.
            continue;
        }
        out[0].clip = start.clip;
        out[0].weight = startWeight;
        out[1].clip = end.clip;
        out[1].weight = endWeight;
        return 2;
    }
    return 0;
}

void IParametricController1d::buildTable() {
    bucketCount_ = static_cast<int32_t>(std::min<size_t>(kBucketsPerSegment * segments_.size(), kMaxBuckets));
    buckets_.reset(new std::vector<uint32_t>[static_cast<size_t>(bucketCount_) + 1]);
    const float n = static_cast<float>(bucketCount_);
    for (uint32_t index = 0; index < segments_.size(); ++index) {
        const float ps = vertices_[segments_[index].start].parameter;
        const float pe = vertices_[segments_[index].end].parameter;
        // Both ends are widened by FLT_EPSILON so that rounding in the scaling does not leave out
        // a bucket the segment touches; a bucket too many just costs a test in evaluate.
        const int32_t first = bucketOf(n * (ps - FLT_EPSILON), bucketCount_);
        const int32_t last = bucketOf(n * (pe + FLT_EPSILON), bucketCount_);
        // A wrapping segment fills two runs: with 8 buckets, 0.9 to 0.1 goes into bucket 7 and
        // bucket 0.
        if (ps > pe) {
            for (int32_t b = first; b < bucketCount_; ++b)
                buckets_[b].push_back(index);
            for (int32_t b = 0; b <= last; ++b)
                buckets_[b].push_back(index);
        } else {
            for (int32_t b = first; b <= last; ++b)
                buckets_[b].push_back(index);
        }
    }
    tableBuilt_ = true;
}

// The returned reference holds until the next vertex is added, since the vector may then move its
// elements. A clip added twice is mapped to its later vertex.
IParametricController1d::SVertex& IParametricController1d::addVertex(const SClipReference& clip,
                                                                     const core::vector3df& vector,
                                                                     float parameter) {
    tableBuilt_ = false;
    vertices_.push_back(SVertex{clip, vector, parameter});
    const uint64_t key = (static_cast<uint64_t>(clip.clip) << 32) | clip.library;
    vertexByClip_[key] = static_cast<int32_t>(vertices_.size() - 1);
    return vertices_.back();
}

void IParametricController1d::addSegment(uint32_t start, uint32_t end) {
    tableBuilt_ = false;
    if (start >= vertices_.size() || end >= vertices_.size()) return;
    // A missing parameter is worked out with the axes set at this moment and then stored; changing
    // the axes later does not update it.
    for (SVertex* vertex : {&vertices_[start], &vertices_[end]})
        if (vertex->parameter < 0.0f) vertex->parameter = vectorToParameter(vertex->vector);
    const uint32_t key = start + kSegmentEndFactor * end;
    if (segmentKeys_.count(key)) return;
    const float ps = vertices_[start].parameter;
    const float pe = vertices_[end].parameter;
    // A wrapping length is the stretch up to 1 plus the one from 0: 0.9 to 0.1 gives 0.1 + 0.1 =
    // 0.2.
    const float length = ps <= pe ? pe - ps : (1.0f - ps) + pe;
    if (!(length > 0.0f)) return; // covers nothing; its inverse length would be infinite
    segments_.push_back(SSegment{static_cast<uint16_t>(start), static_cast<uint16_t>(end), 1.0f / length});
    segmentKeys_.insert(key);
}

bool IParametricController1d::loadCurve(const SResRecord& data, const SClipTable& clips) {
    const SResList vertices = SResList::of(data, kData1dVertices, kVertexSize);
    const SResList segments = SResList::of(data, kData1dSegments, kSegmentSize);
    if (vertices.size() != data.i32(kData1dVertices) || segments.size() != data.i32(kData1dSegments))
        return detail::rejectController("list outside the image");
    for (int32_t i = 0; i < vertices.size(); ++i) {
        const SResRecord vertex = vertices[i];
        SClipReference clip;
        if (!detail::clipAt(clips, vertex.u32(0), clip))
            return detail::rejectController("clip index outside the table");
        addVertex(clip, readVector(vertex, kVertexVector), vertex.f32(kVertexParameter));
    }
    for (int32_t i = 0; i < segments.size(); ++i) {
        const uint16_t start = segments[i].u16(0);
        const uint16_t end = segments[i].u16(2);
        // addSegment would skip a bad index quietly, while a record that holds one has to be
        // refused as a whole.
        if (start >= vertices_.size() || end >= vertices_.size())
            return detail::rejectController("segment vertex outside the vertices");
        addSegment(start, end);
    }
    return true;
}

void CAngularParametricController1d::setAxes(const core::vector3df& a, const core::vector3df& b) {
    axisA_ = a;
    axisB_ = b;
    axisA_.normalize();
    axisB_.normalize();
    // Lies a quarter turn on from axisA_. It has unit length only if the two axes are
    // perpendicular, which the conversions below count on.
    axisC_ = axisB_.crossProduct(axisA_);
}

bool CAngularParametricController1d::load(const SResRecord& data, const SClipTable& clips) {
    core::vector3df a, b;
    detail::readAxes(data, kData1dAxes, a, b);
    // Has to precede loadCurve, whose segments may need the axes to turn vectors into parameters.
    setAxes(a, b);
    return loadCurve(data, clips);
}

core::vector3df CAngularParametricController1d::parameterToVector(float parameter) const {
    // A parameter of 0.25 gives cosine 0 and sine 1, hence axisC_.
    const float angle = parameter * kTwoPi;
    return axisA_ * std::cos(angle) + axisC_ * std::sin(angle);
}

float CAngularParametricController1d::vectorToParameter(const core::vector3df& vector) const {
    // The length of the vector cancels out, so it need not be normalised. A vector along -axisC_
    // gives -pi/2, which is moved up to 3pi/2 and becomes 0.75.
    float angle = std::atan2(vector.dotProduct(axisC_), vector.dotProduct(axisA_));
    if (angle < 0.0f) angle += kTwoPi;
    return angle * kInverseTwoPi;
}

} // namespace collada
} // namespace lumora
