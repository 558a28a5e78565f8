#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Vector3d.h"
#include "lumora/scene/ResRecord.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lumora {
namespace scene {
class ISceneNode;
} // namespace scene
namespace collada {

class ISceneNodeAnimator;
class CSceneNodeAnimatorWeightedBlender;

// A clip of a package's animation set: a library of the set and a clip of that library. Both words
// 0xFFFFFFFF: unresolved.
struct SClipReference {
    static constexpr uint32_t kUnresolved = 0xFFFFFFFFu;
    uint32_t library = kUnresolved;
    uint32_t clip = kUnresolved;

    bool operator==(const SClipReference& other) const {
        return library == other.library && clip == other.clip;
    }
};

// The package's table of clip references that controller records index.
struct SClipTable {
    const SClipReference* clips = nullptr;
    uint32_t count = 0;
};

enum E_PARAMETRIC_CONTROLLER_TYPE : int32_t {
    EPCT_ANGULAR_1D = 0,
    EPCT_PLANAR_2D = 1,
    EPCT_SPHERICAL_2D = 2,
    EPCT_VOLUME_3D = 3,
};

// A scene in which a blend of clips can be evaluated: the model's root node, the unique id of the node
// whose placement is measured, one animator per blended clip and the blender that mixes them.
struct SParametricSampleContext {
    static constexpr int32_t kMaxClips = 4;
    scene::ISceneNode* rootNode = nullptr;
    const char* referenceNodeId = "";
    ISceneNodeAnimator* animators[kMaxClips] = {};
    CSceneNodeAnimatorWeightedBlender* blender = nullptr;
    int32_t clipCount = 0;
};

// Turns a parameter value (a direction, a point) into a few clips and their blend weights.
class IParametricController : public IReferenceCounted {
public:
    struct SClipWeight {
        SClipReference clip;
        float weight = 0.0f;
    };

    const char* getName() const { return name_.c_str(); }
    int32_t getType() const { return type_; }

    // Writes the clips and weights for the value into out (room for the kind's two, three or four
    // pairs) and answers how many were written; 0 when the value lies outside what the controller
    // covers.
    virtual int32_t getWeights(const core::vector3df& value, SClipWeight* out) = 0;

protected:
    IParametricController(const char* name, int32_t type) : name_(name ? name : ""), type_(type) {}

    friend boost::intrusive_ptr<IParametricController>
    createParametricController(const SResRecord& descriptor, const SClipTable& clips);
    // Reads the type's data record; false (with the reason logged) when it breaks the record's rules.
    virtual bool load(const SResRecord& data, const SClipTable& clips) = 0;

private:
    std::string name_;
    int32_t type_;
};

// The controller of a controller record (name, type, data), or null for a type outside 0 to 3 and for
// a record whose fields index outside their tables (logged).
boost::intrusive_ptr<IParametricController> createParametricController(const SResRecord& descriptor,
                                                                       const SClipTable& clips);

// Sets the blender's weight of each of the context's clips: the given weights, 0 past their count.
void setBlendWeights(const SParametricSampleContext& context, const float* weights, int32_t count);
// Plays every clip of the context to its end and answers where the reference node lands, (0, 0, 0)
// when there is no such node.
core::vector3df measurePosition(const SParametricSampleContext& context);
// The same, answering the unit direction from the reference node's parent to the node; (0, 0, 0) when
// either is missing (nothing is played then).
core::vector3df measureDirection(const SParametricSampleContext& context);

// Samples on a curve through [0, 1] joined by segments; a parameter is looked up through buckets that
// list the segments covering each stretch of [0, 1].
class IParametricController1d : public IParametricController {
public:
    struct SVertex {
        SClipReference clip;
        core::vector3df vector;
        float parameter = -1.0f; // negative: worked out from the vector when a segment uses it
    };
    struct SSegment {
        uint16_t start = 0;
        uint16_t end = 0;
        float inverseLength = 0.0f;
    };

    int32_t getWeights(const core::vector3df& value, SClipWeight* out) override;
    // The two clips around the parameter and their weights; 0 when it lies on no segment.
    int32_t evaluate(float parameter, SClipWeight* out);

    virtual core::vector3df parameterToVector(float parameter) const = 0;
    virtual float vectorToParameter(const core::vector3df& vector) const = 0;
    // The measured position of the reference node for the context's blend.
    virtual core::vector3df measure(const SParametricSampleContext& context) const {
        return measurePosition(context);
    }

    SVertex& addVertex(const SClipReference& clip, const core::vector3df& vector, float parameter);
    // Ignored when the segment (in this order) exists already, when an index is not a vertex, and when
    // its ends have one parameter (it would cover nothing).
    void addSegment(uint32_t start, uint32_t end);

    const std::vector<SVertex>& getVertices() const { return vertices_; }
    const std::vector<SSegment>& getSegments() const { return segments_; }

protected:
    using IParametricController::IParametricController;
    // Reads the vertices and segments of a one-dimensional data record.
    bool loadCurve(const SResRecord& data, const SClipTable& clips);

private:
    void buildTable();

    bool tableBuilt_ = false;
    std::vector<SVertex> vertices_;
    std::map<uint64_t, int32_t> vertexByClip_;
    std::vector<SSegment> segments_;
    std::set<uint32_t> segmentKeys_;
    std::unique_ptr<std::vector<uint32_t>[]> buckets_; // segment indices
    int32_t bucketCount_ = 0;
};

// The parameter is an angle about an axis, as a fraction of a turn from axisA towards axisC.
class CAngularParametricController1d : public IParametricController1d {
public:
    CAngularParametricController1d(const char* name, int32_t type) : IParametricController1d(name, type) {}

    core::vector3df parameterToVector(float parameter) const override;
    float vectorToParameter(const core::vector3df& vector) const override;
    // The measured direction from the reference node's parent.
    core::vector3df measure(const SParametricSampleContext& context) const override {
        return measureDirection(context);
    }
    void setAxes(const core::vector3df& a, const core::vector3df& b);

    const core::vector3df& getAxisA() const { return axisA_; }
    const core::vector3df& getAxisC() const { return axisC_; }

protected:
    bool load(const SResRecord& data, const SClipTable& clips) override;

private:
    core::vector3df axisA_;
    core::vector3df axisB_;
    core::vector3df axisC_;
};

namespace detail {
// Logs why a controller record is refused; answers false.
bool rejectController(const char* reason);
// The clip of the package table at the index; false when the index is outside it.
bool clipAt(const SClipTable& clips, uint32_t index, SClipReference& out);
// The six floats of the two axes the reference at the offset designates.
void readAxes(const SResRecord& data, uint32_t offset, core::vector3df& first, core::vector3df& second);
} // namespace detail

} // namespace collada
} // namespace lumora
