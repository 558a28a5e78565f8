#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lumora {
namespace scene {

class ISceneNode;

// One rotation axis a joint may turn about, with its natural limits and the configured ones (never
// outside the natural ones). Angles are radians.
struct SIKAxis {
    core::vector3df axis;
    uint8_t enabled = 0;
    uint8_t constraintFlag = 0;
    float limitMin = 0.0f;
    float limitMax = 0.0f;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
};

struct SIKJoint {
    static constexpr uint32_t kAxisCount = 3;
    SIKAxis axes[kAxisCount];
};

// The description of an inverse-kinematics chain for a limb: its joints and, per joint, the axes it
// may turn about and their limits. Only chains of kind 1 have defaults (three joints, the middle one a
// hinge that opens from 0 to pi about its y axis); nothing here solves a chain.
class CIKSolver : public IReferenceCounted {
public:
    static constexpr int32_t kLimbKind = 1;

    CIKSolver(const char* name, int32_t kind);

    // The defaults of the kind: three joints for kind 1, none for any other.
    static std::vector<SIKJoint> defaultJoints(int32_t kind);

    // Configures an enabled axis: the vector normalised (a zero vector as given), the flag, and the
    // limits within the natural ones. Disabled axes and indices outside the joints are left alone.
    void setJointAxis(uint32_t joint, uint32_t axis, const core::vector3df& vector, bool flag, float minimum,
                      float maximum);

    const std::string& getName() const { return name_; }
    int32_t getKind() const { return kind_; }
    const std::vector<SIKJoint>& getJoints() const { return joints_; }

private:
    std::vector<SIKJoint> joints_;
    std::string name_;
    int32_t kind_;
};

// Solvers paired with the scene nodes of the chains they describe; a database root node may own one and
// clears it when it goes.
class CIKChainList : public IReferenceCounted {
public:
    struct SJointBinding {
        boost::intrusive_ptr<ISceneNode> node;
    };
    struct SChainBinding {
        boost::intrusive_ptr<ISceneNode> root;
        std::vector<SJointBinding> joints;
        boost::intrusive_ptr<ISceneNode> effector;
    };
    using Entry = std::pair<std::unique_ptr<SChainBinding>, boost::intrusive_ptr<CIKSolver>>;

    void add(std::unique_ptr<SChainBinding> binding, const boost::intrusive_ptr<CIKSolver>& solver) {
        entries_.emplace_back(std::move(binding), solver);
    }
    // Releases every binding's nodes (the effector, the joints, then the root) and every solver.
    void clear();
    size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

} // namespace scene
} // namespace lumora
