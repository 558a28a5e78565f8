/*
 * Sets up the joint limits of a limb chain and releases the node bindings of chain lists. A solver
 * takes its joints from its kind at construction, and later calls can only adjust axes that those
 * defaults enabled.
 */
#include "lumora/scene/IKSolver.h"

#include "lumora/math/MathUtil.h"
#include "lumora/scene/ISceneNode.h"

#include <algorithm>

namespace lumora {
namespace scene {
namespace {

constexpr float kPi = core::PI;

SIKAxis axisOf(const core::vector3df& vector, bool enabled, float low, float high) {
    SIKAxis axis;
    axis.axis = vector;
    axis.enabled = enabled ? 1 : 0;
    // The configured limits start equal to the natural ones, so an axis nobody configures has its
    // full range.
    axis.limitMin = axis.minAngle = low;
    axis.limitMax = axis.maxAngle = high;
    return axis;
}

SIKJoint freeJoint() {
    return SIKJoint{{axisOf({1, 0, 0}, true, -kPi, kPi), axisOf({0, 1, 0}, true, -kPi, kPi),
                     axisOf({0, 0, 1}, true, -kPi, kPi)}};
}

} // namespace

std::vector<SIKJoint> CIKSolver::defaultJoints(int32_t kind) {
    // Without joints, setJointAxis ignores every call on such a solver.
    if (kind != kLimbKind) return {};
    const SIKJoint hinge{{axisOf({0, 1, 0}, true, 0.0f, kPi), axisOf({0, 1, 0}, false, -kPi, kPi),
                          axisOf({0, 0, 1}, false, -kPi, kPi)}};
    return {freeJoint(), hinge, freeJoint()};
}

CIKSolver::CIKSolver(const char* name, int32_t kind)
    : joints_(defaultJoints(kind)), name_(name ? name : ""), kind_(kind) {}

void CIKSolver::setJointAxis(uint32_t joint, uint32_t axis, const core::vector3df& vector, bool flag,
                             float minimum, float maximum) {
    if (joint >= joints_.size() || axis >= SIKJoint::kAxisCount) return;
    SIKAxis& target = joints_[joint].axes[axis];
    if (!target.enabled) return;
    target.axis = vector;
    target.axis.normalize();
    target.constraintFlag = flag ? 1 : 0;
    // The request is cut to the natural range: asking -1 to 2 of the hinge's 0 to pi gives 0 to 2.
    target.minAngle = std::max(target.limitMin, minimum);
    target.maxAngle = std::min(target.limitMax, maximum);
}

void CIKChainList::clear() {
    for (Entry& entry : entries_) {
        // An entry without a binding is skipped here, but its solver is still released below.
        if (!entry.first) continue;
        SChainBinding& binding = *entry.first;
        binding.effector.reset();
        for (SJointBinding& joint : binding.joints)
            joint.node.reset();
        binding.joints.clear();
        binding.root.reset();
        entry.first.reset();
    }
    for (Entry& entry : entries_)
        entry.second.reset();
    entries_.clear();
}

} // namespace scene
} // namespace lumora
