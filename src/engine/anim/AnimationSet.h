#pragma once

#include "engine/anim/AttackDescriptor.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The alternatives of every animation identifier of an animated object, and the groups switched off.
// Each play of an identifier draws one of its alternatives by weight (the C library's rand()).
class AnimationSet {
public:
    using Entries = std::map<uint32_t, AttackDescriptor::List>;
    // The draws of every set: a non-negative int as rand() gives.
    using RandomSource = std::function<int()>;

    virtual ~AnimationSet() = default;
    // Fills the set from the owner's info.xml; each kind of set reads its own.
    virtual void Load(const std::string& path) = 0;

    // The identifier's list, made empty when the identifier is new.
    AttackDescriptor::List& GetList(int32_t identifier);
    static void AddAnimation(AttackDescriptor::List& list, const std::string& file, const std::string& clip,
                             float probability, int32_t group);
    static void AddAttack(AttackDescriptor::List& list, const std::string& file, const std::string& clip,
                          float probability, bool hasProjectile, int32_t jumpDistance,
                          const std::string& projectileID, const std::string& impactID);

    // One alternative of the identifier over all of them, groups ignored; empty without a list.
    std::shared_ptr<AttackDescriptor> PickDescriptor(int32_t identifier) const;
    // The index and clip of an alternative outside the excluded groups (a single alternative whatever
    // its group). The index is -1 and the clip untouched when there is nothing to draw from.
    void PickAnimation(int32_t identifier, int32_t& index, std::string& clip) const;

    // Replaces the draws of every set; an empty source restores rand().
    static void SetRandomSource(RandomSource source);

    void ExcludeGroup(int32_t group);
    void IncludeGroup(int32_t group);
    bool IsGroupExcluded(int32_t group) const;

    const Entries& GetEntries() const { return entries_; }

protected:
    // One alternative of weight 100 in group 0 for an identifier.
    struct SingleAnimation {
        int32_t identifier;
        const char* file;
        const char* clip;
    };
    // Gives each identifier its one alternative, replacing what it had.
    void SetSingles(std::initializer_list<SingleAnimation> animations);

private:
    const AttackDescriptor::List* Find(int32_t identifier) const;

    Entries entries_;
    std::vector<int32_t> excludedGroups_;
};
