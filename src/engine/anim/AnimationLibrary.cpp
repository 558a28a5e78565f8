#include "engine/anim/AnimationLibrary.h"

AnimationLibrary::AnimationLibrary(std::shared_ptr<AnimationSet> table)
    : AnimationLibrary(std::move(table), new lumora::collada::CAnimationSet()) {}

AnimationLibrary::AnimationLibrary(std::shared_ptr<AnimationSet> table,
                                   const boost::intrusive_ptr<lumora::collada::CAnimationSet>& animationSet)
    : animationSet_(animationSet), table_(std::move(table)) {}

void AnimationLibrary::LoadLibraries(const std::string& pathPrefix) {
    for (const auto& entry : table_->GetEntries())
        for (const std::shared_ptr<AttackDescriptor>& choice : entry.second)
            choice->index = animationSet_->addAnimationLibrary((pathPrefix + choice->file).c_str());
    if (animationSet_->getLibraryCount() > 0) animationSet_->build();
}
