// CColladaFactory, part: the animators.
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/SceneNodeAnimatorPhaseBlender.h"
#include "lumora/collada/SceneNodeAnimatorProxy.h"
#include "lumora/collada/SceneNodeAnimatorTrackBlender.h"

namespace lumora {
namespace collada {

// createAnimator receives these values as a plain number, so renumbering them changes which class
// an existing caller gets.
enum EAnimatorKind : uint32_t {
    EAK_ANIMATOR = 0,
    EAK_PROXY = 1,
    EAK_WEIGHTED_BLENDER = 2,
    EAK_PHASE_BLENDER = 3,
    EAK_TRACK_BLENDER = 4
};

boost::intrusive_ptr<scene::ISceneNodeAnimator>
CColladaFactory::createSceneNodeAnimator(const CColladaDatabase& database) {
    return new CSceneNodeAnimator(database);
}

// Kinds 0, 1 and 3 are constructed on the set and give null without one. Kinds 2 and 4 ignore the
// set, so a null set is no failure for them. Callers must expect null both from a missing set and
// from an unlisted kind.
boost::intrusive_ptr<scene::ISceneNodeAnimator>
CColladaFactory::createAnimator(const CColladaDatabase&, const boost::intrusive_ptr<CAnimationSet>& set,
                                uint32_t kind) {
    switch (kind) {
    case EAK_ANIMATOR:
        return set ? new CSceneNodeAnimator(set) : nullptr;
    case EAK_PROXY:
        return set ? new CSceneNodeAnimatorProxy(set) : nullptr;
    case EAK_WEIGHTED_BLENDER:
        return new CSceneNodeAnimatorWeightedBlender();
    case EAK_PHASE_BLENDER:
        return set ? new CSceneNodeAnimatorPhaseBlender(set) : nullptr;
    case EAK_TRACK_BLENDER:
        return new CSceneNodeAnimatorTrackBlender();
    default:
        return nullptr;
    }
}

} // namespace collada
} // namespace lumora
