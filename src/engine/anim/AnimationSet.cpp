/*
 * Keeps weighted alternatives per identifier and draws one of them by walking the running sum of
 * weights up to a random threshold. PickDescriptor draws over a fixed range of 100 and ignores
 * groups, while PickAnimation leaves out excluded groups and scales the range to the weights that
 * remain. The excluded groups belong to one set, but the random source is shared by all of them.
 */
#include "engine/anim/AnimationSet.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Draws are in hundredths of a percent.
constexpr int kHundredths = 100;
constexpr int kDescriptorDrawRange = 10000;
// Keeps total * kHundredths within a 32-bit int: 10737418 * 100 is 1073741800, below the limit of
// 2147483647.
constexpr float kLargestWeight = static_cast<float>(std::numeric_limits<int>::max() / kHundredths / 2);

// The first alternative whose running weight reaches the threshold, or the last one.
template <typename List>
const typename List::value_type& FirstReaching(const List& choices, float threshold) {
    // With weights 30 and 70, a threshold of 30 takes the first and 30.01 the second. The list
    // must not be empty, since back() is the fallback.
    float sum = 0.0f;
    for (const auto& choice : choices) {
        sum += choice->probability;
        if (threshold <= sum) return choice;
    }
    return choices.back();
}

AnimationSet::RandomSource& randomSource() {
    static AnimationSet::RandomSource source;
    return source;
}

int draw() {
    const AnimationSet::RandomSource& source = randomSource();
    return source ? source() : std::rand();
}

} // namespace

void AnimationSet::SetRandomSource(RandomSource source) {
    randomSource() = std::move(source);
}

AttackDescriptor::List& AnimationSet::GetList(int32_t identifier) {
    return entries_[static_cast<uint32_t>(identifier)];
}

void AnimationSet::SetSingles(std::initializer_list<SingleAnimation> animations) {
    for (const SingleAnimation& animation : animations)
        GetList(animation.identifier) = AttackDescriptor::MakeSingleList(animation.file, animation.clip);
}

void AnimationSet::AddAnimation(AttackDescriptor::List& list, const std::string& file,
                                const std::string& clip, float probability, int32_t group) {
    list.push_back(std::make_shared<AttackDescriptor>(file, clip, probability, group));
}

void AnimationSet::AddAttack(AttackDescriptor::List& list, const std::string& file, const std::string& clip,
                             float probability, bool hasProjectile, int32_t jumpDistance,
                             const std::string& projectileID, const std::string& impactID) {
    list.push_back(std::make_shared<AttackDescriptor>(file, clip, probability, hasProjectile, jumpDistance,
                                                      projectileID, impactID));
}

const AttackDescriptor::List* AnimationSet::Find(int32_t identifier) const {
    const auto found = entries_.find(static_cast<uint32_t>(identifier));
    // An empty list, as GetList leaves for a new identifier, counts as absent, so the draws get at
    // least one alternative.
    return found == entries_.end() || found->second.empty() ? nullptr : &found->second;
}

std::shared_ptr<AttackDescriptor> AnimationSet::PickDescriptor(int32_t identifier) const {
    const AttackDescriptor::List* list = Find(identifier);
    if (!list) return nullptr;
    if (list->size() == 1) return list->front();
    // The threshold runs from 0 to 99.99; weights that sum to 50 leave everything above 50 to the
    // last alternative.
    return FirstReaching(*list, static_cast<float>(draw() % kDescriptorDrawRange) / kHundredths);
}

void AnimationSet::PickAnimation(int32_t identifier, int32_t& index, std::string& clip) const {
    index = AttackDescriptor::kNotLoaded;
    const AttackDescriptor::List* list = Find(identifier);
    if (!list) return;
    if (list->size() == 1) {
        index = list->front()->index;
        clip = list->front()->clip;
        return;
    }
    // Plain pointers are enough here, as the list keeps the descriptors alive through the call.
    std::vector<const AttackDescriptor*> allowed;
    float weights = 0.0f;
    for (const std::shared_ptr<AttackDescriptor>& choice : *list) {
        if (IsGroupExcluded(choice->group)) continue;
        allowed.push_back(choice.get());
        weights += choice->probability;
    }
    // Weights below 1 (or none allowed) leave no range to draw from; a sum past the int range is cut.
    if (!(weights >= 1.0f)) return;
    // The fraction is dropped: weights of 30.5 and 20 give a total of 50 and thresholds from 0 to
    // 49.99.
    const int total = static_cast<int>(std::min(weights, kLargestWeight));
    const float threshold = static_cast<float>(draw() % (total * kHundredths)) / kHundredths;
    const AttackDescriptor* chosen = FirstReaching(allowed, threshold);
    index = chosen->index;
    clip = chosen->clip;
}

void AnimationSet::ExcludeGroup(int32_t group) {
    // Exclusions are not counted: one IncludeGroup undoes any number of ExcludeGroup calls.
    if (!IsGroupExcluded(group)) excludedGroups_.push_back(group);
}

void AnimationSet::IncludeGroup(int32_t group) {
    excludedGroups_.erase(std::remove(excludedGroups_.begin(), excludedGroups_.end(), group),
                          excludedGroups_.end());
}

bool AnimationSet::IsGroupExcluded(int32_t group) const {
    return std::find(excludedGroups_.begin(), excludedGroups_.end(), group) != excludedGroups_.end();
}
