#pragma once

#include "engine/anim/AnimationSet.h"
#include "lumora/animation/AnimationSet.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <string>

// A model's animations: the engine set of its animation files and the table that maps each key to
// its weighted clip choices.
class AnimationLibrary {
public:
    // A new, empty animation set.
    explicit AnimationLibrary(std::shared_ptr<AnimationSet> table);
    // The set of a loaded scene, which item models reuse.
    AnimationLibrary(std::shared_ptr<AnimationSet> table,
                     const boost::intrusive_ptr<lumora::collada::CAnimationSet>& animationSet);

    // Adds the file of every choice, keys ascending and choices in order, and stores the index the set
    // gives it; builds the set when it holds libraries. A file that does not load is logged ("Animation
    // file PATH: not loaded").
    void LoadLibraries(const std::string& pathPrefix);
    // Whether the engine's resource files hold the file, loading it on first use; a file that does not
    // load is logged.
    static bool FileLoads(const std::string& path);

    const boost::intrusive_ptr<lumora::collada::CAnimationSet>& GetAnimationSet() const {
        return animationSet_;
    }
    const std::shared_ptr<AnimationSet>& GetTable() const { return table_; }

    std::shared_ptr<AttackDescriptor> PickChoice(int32_t key) const { return table_->PickDescriptor(key); }
    void ResolveClip(int32_t key, int32_t& index, std::string& clip) const {
        table_->PickAnimation(key, index, clip);
    }

private:
    boost::intrusive_ptr<lumora::collada::CAnimationSet> animationSet_;
    std::shared_ptr<AnimationSet> table_;
};
