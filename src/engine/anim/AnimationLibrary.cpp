/*
 * Joins a table of weighted choices to the engine's animation set, by adding each choice's file to
 * the set and writing the resulting index back into the choice. Clips resolved by key afterwards
 * carry that index to the controller.
 */
#include "engine/anim/AnimationLibrary.h"

#include "lumora/collada/ResFileManager.h"
#include "twf/log/Log.h"

AnimationLibrary::AnimationLibrary(std::shared_ptr<AnimationSet> table)
    : AnimationLibrary(std::move(table), new lumora::collada::CAnimationSet()) {}

AnimationLibrary::AnimationLibrary(std::shared_ptr<AnimationSet> table,
                                   const boost::intrusive_ptr<lumora::collada::CAnimationSet>& animationSet)
    : animationSet_(animationSet), table_(std::move(table)) {}

void AnimationLibrary::LoadLibraries(const std::string& pathPrefix) {
    for (const auto& entry : table_->GetEntries())
        for (const std::shared_ptr<AttackDescriptor>& choice : entry.second) {
            // The parts are joined as they are, so a directory prefix needs its own trailing
            // separator.
            const std::string path = pathPrefix + choice->file;
            // A file that does not load adds nothing: its clip falls back to the last library.
            FileLoads(path);
            // The table holds the same descriptor object, so its draws return this index from now
            // on.
            choice->index = animationSet_->addAnimationLibrary(path.c_str());
        }
    if (animationSet_->getLibraryCount() > 0) animationSet_->build();
}

bool AnimationLibrary::FileLoads(const std::string& path) {
    lumora::collada::CResFileManager* files = lumora::collada::CResFileManager::getInstance();
    if (files && files->get(path.c_str())) return true;
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Animation file %s: not loaded\n",
              path.c_str());
    return false;
}
