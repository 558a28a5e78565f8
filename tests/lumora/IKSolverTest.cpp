/*
 * Covers the limb solver's default joints, the limits on configuring them, the release of chain
 * nodes, and the factory that builds solvers from database descriptions. The first tests drive the
 * solver directly through setJointAxis. The factory tests first write a small database into memory
 * and read it back, then compare the solver made from it with those same defaults. A joint axis
 * that is disabled by default stays as it is on both paths.
 */
#include "lumora/scene/IKSolver.h"
#include "ModelFileFixture.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"

#include <gtest/gtest.h>

namespace {

using namespace lumora;
using scene::CIKSolver;
using scene::SIKAxis;

// The limits are compared exactly, so this has to be the same float the solver uses.
constexpr float kPi = 3.1415927f;

TEST(IKSolverTest, OnlyTheLimbKindHasDefaultJoints) {
    // The second argument is the kind; of those tried here, 1 has joints while 0 and 2 have none.
    EXPECT_TRUE(CIKSolver("none", 0).getJoints().empty());
    EXPECT_TRUE(CIKSolver("other", 2).getJoints().empty());
    const CIKSolver limb("arm", 1);
    EXPECT_EQ(limb.getName(), "arm");
    ASSERT_EQ(limb.getJoints().size(), 3u);
    // The outer joints turn about X, Y and Z, each from -pi to pi. The middle one is a hinge: one
    // enabled axis, Y, from 0 to pi.
    for (uint32_t joint : {0u, 2u})
        for (uint32_t axis = 0; axis < 3; ++axis) {
            const SIKAxis& a = limb.getJoints()[joint].axes[axis];
            EXPECT_TRUE(a.enabled);
            EXPECT_EQ(a.limitMin, -kPi);
            EXPECT_EQ(a.maxAngle, kPi);
            core::vector3df unit(0, 0, 0);
            (axis == 0 ? unit.X : axis == 1 ? unit.Y : unit.Z) = 1.0f;
            EXPECT_EQ(a.axis, unit);
        }
    const SIKAxis* hinge = limb.getJoints()[1].axes;
    EXPECT_EQ(hinge[0].axis, core::vector3df(0, 1, 0));
    EXPECT_TRUE(hinge[0].enabled);
    EXPECT_EQ(hinge[0].minAngle, 0.0f);
    EXPECT_EQ(hinge[0].maxAngle, kPi);
    EXPECT_FALSE(hinge[1].enabled);
    EXPECT_FALSE(hinge[2].enabled);
}

TEST(IKSolverTest, JointAxesAreConfiguredWithinTheirNaturalLimits) {
    CIKSolver limb("arm", 1);
    // A copy, not a reference: a reference would compare the axis with itself after the call.
    const SIKAxis before = limb.getJoints()[1].axes[1];
    limb.setJointAxis(1, 1, {1, 0, 0}, true, -0.5f, 0.5f); // disabled: unchanged
    EXPECT_EQ(limb.getJoints()[1].axes[1].axis, before.axis);
    EXPECT_EQ(limb.getJoints()[1].axes[1].minAngle, before.minAngle);

    // The request of -1 to 4 is cut to the hinge's own range, 0 to pi.
    limb.setJointAxis(1, 0, {0, 1, 0}, false, -1.0f, 4.0f);
    EXPECT_EQ(limb.getJoints()[1].axes[0].minAngle, 0.0f);
    EXPECT_EQ(limb.getJoints()[1].axes[0].maxAngle, kPi);

    // The axis is given with length 2 and stored with length 1. A zero axis, further down, stays
    // zero.
    limb.setJointAxis(0, 2, {0, 0, 2}, true, -1.0f, 1.0f);
    const SIKAxis& configured = limb.getJoints()[0].axes[2];
    EXPECT_EQ(configured.axis, core::vector3df(0, 0, 1));
    EXPECT_EQ(configured.constraintFlag, 1);
    EXPECT_EQ(configured.minAngle, -1.0f); // inside the natural range: as given
    EXPECT_EQ(configured.maxAngle, 1.0f);
    limb.setJointAxis(0, 1, {0, 0, 0}, false, 0.0f, 0.0f);
    EXPECT_EQ(limb.getJoints()[0].axes[1].axis, core::vector3df(0, 0, 0));

    // Joints and axes both run from 0 to 2, so 3 is the first index outside on either side.
    limb.setJointAxis(3, 0, {1, 0, 0}, true, 0.0f, 0.0f); // outside the joints: ignored
    limb.setJointAxis(0, 3, {1, 0, 0}, true, 0.0f, 0.0f);
    CIKSolver none("none", 0);
    none.setJointAxis(0, 0, {1, 0, 0}, true, 0.0f, 0.0f);
    EXPECT_TRUE(none.getJoints().empty());
}

TEST(IKSolverTest, RootNodeClearsItsChainsAndReleasesTheirNodes) {
    boost::intrusive_ptr<scene::ISceneNode> root(new scene::CEmptySceneNode(0));
    boost::intrusive_ptr<scene::ISceneNode> joint(new scene::CEmptySceneNode(0));
    boost::intrusive_ptr<CIKSolver> solver(new CIKSolver("arm", 1));
    boost::intrusive_ptr<scene::CIKChainList> chains(new scene::CIKChainList());
    auto binding = std::make_unique<scene::CIKChainList::SChainBinding>();
    binding->root = root;
    binding->joints.push_back({joint});
    binding->effector = joint;
    chains->add(std::move(binding), solver);
    // The test's own pointer, the entry in joints and the effector each hold one reference.
    EXPECT_EQ(joint->getReferenceCount(), 3);
    {
        // The model dies at the end of this block and empties the list, although the test still
        // holds the list itself. This is what gives back the references to the nodes and the
        // solver.
        boost::intrusive_ptr<collada::CRootSceneNode> model(new collada::CRootSceneNode(0));
        model->setIKChains(chains);
    }
    EXPECT_EQ(chains->size(), 0u);
    EXPECT_EQ(joint->getReferenceCount(), 1);
    EXPECT_EQ(root->getReferenceCount(), 1);
    EXPECT_EQ(solver->getReferenceCount(), 1);
}

// Builds one joint-axis table and five descriptions in the constructor. The descriptions differ
// from the first by a single field each, so a refused solver points to that field.
class IKFactoryTest : public ::testing::Test {
protected:
    IKFactoryTest() {
        bdae::SIKSource table;
        table.chains = {3, 3, 3}; // per joint, its three axes
        // An entry is a joint, an axis slot, whether it can be used, and the direction. The third
        // one, for slot 2 of joint 2, is not usable.
        table.axes = {{0, 0, 1, {0, 0, 2}}, {1, 0, 1, {0, 3, 0}}, {2, 2, 0, {1, 0, 0}}, {1, 1, 1, {1, 0, 0}}};
        bdae::SIKDescriptionSource hand;
        hand.targetName = "hand";
        // A constraint starts with its enabled flag; the last four numbers are joint, axis slot,
        // minimum and maximum. The fifth is switched off, and the sixth names joint 7, which a
        // limb does not have.
        hand.constraints = {{1, 5, 0, 0, -1.0f, 1.0f}, {1, 0, 1, 0, -1.0f, 4.0f}, {1, 0, 1, 1, -1.0f, 1.0f},
                            {1, 0, 2, 2, -1.0f, 1.0f}, {0, 0, 2, 0, -0.5f, 0.5f}, {1, 0, 7, 0, -1.0f, 1.0f}};
        bdae::SIKDescriptionSource disabled = hand;
        disabled.disabled = 1;
        bdae::SIKDescriptionSource otherChain = hand;
        otherChain.chainKind = 2;
        bdae::SIKDescriptionSource otherTarget = hand;
        otherTarget.targetKind = 0;
        bdae::SIKDescriptionSource noTable = hand;
        // The database holds a single table, so index 5 finds none.
        noTable.chainTable = 5;
        bdae::SDatabaseSource source;
        source.ikRecords = {table};
        // The position in this list is the number that solverOf takes: 0 is the usable one, 1 to 3
        // give no solver and 4 has no table.
        source.ikDescriptions = {hand, disabled, otherChain, otherTarget, noTable};
        database_ = collada::CColladaDatabase(lumoratest::loadImageInMemory(bdae::databaseImage(source)));
    }

    // Looks the description up by index and hands the result to the factory. An index past the
    // list, such as 9, ends in an empty pointer.
    boost::intrusive_ptr<CIKSolver> solverOf(int32_t description) {
        return collada::CColladaFactory::getDefault().createIKSolver(
            database_, collada::CColladaFactory::getIKDescription(database_, description));
    }

    collada::CColladaDatabase database_;
};

TEST_F(IKFactoryTest, EnabledConstraintsOfUsableAxesConfigureTheSolver) {
    const boost::intrusive_ptr<CIKSolver> solver = solverOf(0);
    ASSERT_TRUE(solver);
    EXPECT_EQ(solver->getName(), "hand");
    EXPECT_EQ(solver->getKind(), 1);
    const CIKSolver defaults("defaults", 1);
    const auto& joints = solver->getJoints();
    // The table's (0, 0, 2), brought to length 1, has replaced the default X axis of this slot.
    EXPECT_EQ(joints[0].axes[0].axis, core::vector3df(0, 0, 1));
    EXPECT_EQ(joints[0].axes[0].constraintFlag, 1);
    EXPECT_EQ(joints[0].axes[0].minAngle, -1.0f);
    // The constraint asks for -1 to 4; the hinge's range of 0 to pi still holds for solvers made
    // by the factory.
    EXPECT_EQ(joints[1].axes[0].minAngle, 0.0f);
    EXPECT_EQ(joints[1].axes[0].maxAngle, kPi);
    EXPECT_EQ(joints[1].axes[1].axis, defaults.getJoints()[1].axes[1].axis); // disabled by default
    EXPECT_EQ(joints[2].axes[2].minAngle, -kPi);                             // unusable table entry
    EXPECT_EQ(joints[2].axes[0].minAngle, -kPi);                             // constraint not enabled
}

TEST_F(IKFactoryTest, OnlyEnabledLimbDescriptionsMakeSolvers) {
    EXPECT_FALSE(solverOf(1));
    EXPECT_FALSE(solverOf(2));
    EXPECT_FALSE(solverOf(3));
    EXPECT_FALSE(solverOf(9));
    // Without its joint-axis table the solver keeps its defaults.
    const boost::intrusive_ptr<CIKSolver> untouched = solverOf(4);
    ASSERT_TRUE(untouched);
    // X is the default; the table of the other descriptions would have put Z here.
    EXPECT_EQ(untouched->getJoints()[0].axes[0].axis, core::vector3df(1, 0, 0));
}

} // namespace
