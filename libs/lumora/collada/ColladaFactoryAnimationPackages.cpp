/*
 * Turns the animation package, animation graph and IK records of a scene database into engine
 * objects. A package or graph object is built straight from its record, and a null record yields
 * no object. For IK, getIKDescription picks a description and createIKSolver makes a limb solver
 * for its target, then applies the description's constraints: each names a joint and an axis, the
 * database's table gives the axis vector, and the solver's default joints bound the limits.
 */
#include "lumora/collada/AnimationPackage.h"
#include "lumora/collada/AnimationPackageRecords.h"
#include "lumora/collada/ColladaFactory.h"

#include <algorithm>

namespace lumora {
namespace collada {

using namespace anim_pack;

namespace {

constexpr uint32_t kFloatSize = 4;

} // namespace

boost::intrusive_ptr<CAnimationPackage>
CColladaFactory::createAnimationPackage(const CColladaDatabase& database, const SResRecord& package) {
    if (!package) return nullptr;
    return new CAnimationPackage(database, package);
}

boost::intrusive_ptr<CAnimationGraph> CColladaFactory::createAnimationGraph(const CColladaDatabase& database,
                                                                            const SResRecord& graph) {
    if (!graph) return nullptr;
    return new CAnimationGraph(database, graph);
}

SResRecord CColladaFactory::getIKDescription(const CColladaDatabase& database, int32_t index) {
    return SResList::of(database.getRoot().ref(kRootIKDescriptions), 0, kIKDescriptionSize)[index];
}

boost::intrusive_ptr<scene::CIKSolver> CColladaFactory::createIKSolver(const CColladaDatabase& database,
                                                                       const SResRecord& description) {
    const SResRecord target = description.ref(kIKTarget);
    const SResRecord chain = description.ref(kIKChain);
    if (!description || description.u32(kIKDisabled) != 0 ||
        chain.u32(kIKPartKind) != static_cast<uint32_t>(scene::CIKSolver::kLimbKind) ||
        target.u32(kIKPartKind) != static_cast<uint32_t>(scene::CIKSolver::kLimbKind))
        return nullptr;
    boost::intrusive_ptr<scene::CIKSolver> solver(
        new scene::CIKSolver(target.text(kIKTargetName), scene::CIKSolver::kLimbKind));
    // The defaults say which axes may be configured and within which limits.
    const std::vector<scene::SIKJoint> defaults =
        scene::CIKSolver::defaultJoints(scene::CIKSolver::kLimbKind);
    // Without a table no axis vector can be looked up, so the solver goes back as constructed, not
    // as null.
    const SResRecord table = database.getIKRecord(chain.i32(kIKChainTable));
    if (!table) return solver;
    const SResList constraints = SResList::of(description, kIKConstraints, kIKConstraintSize);
    for (int32_t i = 0; i < constraints.size(); ++i) {
        const SResRecord constraint = constraints[i];
        const uint8_t joint = constraint.u8(kIKConstraintJoint);
        const uint8_t axis = constraint.u8(kIKConstraintAxis);
        // The first byte of a constraint switches it on. Joint and axis index the defaults just
        // below, so both must pass their range checks first.
        if (!constraint.u8(0) || joint >= defaults.size() || axis >= scene::SIKJoint::kAxisCount) continue;
        const scene::SIKAxis& natural = defaults[joint].axes[axis];
        const SResRecord entry = database.getIKJoint(table, joint, axis);
        // An axis that the defaults leave disabled cannot be enabled by a constraint.
        if (!natural.enabled || !entry || entry.u32(kJointAxisKind) != kUsableKind) continue;
        const core::vector3df vector(entry.f32(kJointAxisVector), entry.f32(kJointAxisVector + kFloatSize),
                                     entry.f32(kJointAxisVector + 2 * kFloatSize));
        // The limits are the overlap of both ranges, so a constraint can tighten a default but not
        // widen it: defaults of -0.5 to 1.0 with a constraint of -2.0 to 0.75 give -0.5 to 0.75.
        solver->setJointAxis(joint, axis, vector, constraint.u8(kIKConstraintFlag) != 0,
                             std::max(constraint.f32(kIKConstraintMinimum), natural.limitMin),
                             std::min(constraint.f32(kIKConstraintMaximum), natural.limitMax));
    }
    return solver;
}

} // namespace collada
} // namespace lumora
