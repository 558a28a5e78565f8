/*
 * Merges the animations of several libraries into one list of channels and finds, for each library
 * and channel, where the value comes from. Libraries are added first; build then collects the
 * channels, drops those that some library cannot supply unless told to keep them, and fills the
 * bindings, value offsets and library times. channels_, tracks_ and channelRecords_ are parallel,
 * so an insert or removal must touch all three at the same index. Channels and bindings point into
 * the library records, and a library added later takes part only once build runs again.
 */
#include "lumora/animation/AnimationSet.h"

#include "lumora/animation/AnimationLibraryRecords.h"
#include "lumora/animation/AnimationTrack.h"
#include "lumora/collada/ResFileManager.h"
#include "lumora/core/Printer.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <initializer_list>

namespace lumora {
namespace collada {

namespace {

constexpr int kMissingLibraryLogLevel = 3;
constexpr int32_t kChannelTypes = 103;
constexpr int32_t kMaterialParameter = 97;
constexpr int32_t kMorphWeight = 18;

using CompatibilityTable = std::array<std::bitset<kChannelTypes>, kChannelTypes>;

// Channel types that drive one property.
CompatibilityTable makeCompatibilityTable() {
    // Each type fits itself, and the groups add every pair inside a range: 5 and 9 fit each other,
    // 4 and 5 do not.
    CompatibilityTable table;
    for (int32_t i = 0; i < kChannelTypes; ++i)
        table[static_cast<size_t>(i)].set(static_cast<size_t>(i));
    const std::initializer_list<std::pair<int32_t, int32_t>> groups = {
        {1, 4}, {5, 9}, {10, 13}, {25, 29}, {82, 86}, {87, 91}, {92, 96}, {98, 102}};
    for (const auto& group : groups)
        for (int32_t a = group.first; a <= group.second; ++a)
            for (int32_t b = group.first; b <= group.second; ++b)
                table[static_cast<size_t>(a)].set(static_cast<size_t>(b));
    return table;
}

// Filled at start-up, before any set is built.
const CompatibilityTable kCompatibility = makeCompatibilityTable();

bool sameText(const char* a, const char* b) {
    // A null matches nothing, not even another null.
    return a && b && std::strcmp(a, b) == 0;
}

bool inRange(int32_t value, int32_t first, int32_t last) {
    return value >= first && value <= last;
}

// A library's animation for a target: groups of position, rotation and texture-transform types match
// as groups; material parameters by name; other types by their index byte.
bool libraryMatches(const SChannel& animated, const SChannel& wanted) {
    if (!sameText(animated.TargetName, wanted.TargetName)) return false;
    const int32_t a = animated.Property;
    const int32_t w = wanted.Property;
    // Once the wanted type lies in one of these groups, the group alone decides: a wanted 5
    // accepts an animated 7 and rejects a 10, and the index byte is not compared.
    for (const auto& group : {std::make_pair(1, 4), std::make_pair(5, 9), std::make_pair(98, 102)})
        if (inRange(w, group.first, group.second)) return inRange(a, group.first, group.second);
    if (w == kMaterialParameter) return a == w && sameText(animated.ParameterName, wanted.ParameterName);
    return a == w && animated.ParameterIndex == wanted.ParameterIndex;
}

// Channels are ordered by type as an unsigned number, then by target name.
bool channelLess(const SChannel* a, const SChannel* b) {
    // As an unsigned number -1 becomes the largest value, so channels of that type sort last.
    const uint32_t ta = static_cast<uint32_t>(a->Property);
    const uint32_t tb = static_cast<uint32_t>(b->Property);
    if (ta != tb) return ta < tb;
    return std::strcmp(a->TargetName, b->TargetName) < 0;
}

} // namespace

CAnimationSet::CAnimationSet() = default;
CAnimationSet::~CAnimationSet() = default;

bool CAnimationSet::areCompatible(int32_t a, int32_t b) {
    // Types outside 0 to 102, such as -1, fit nothing; the check also keeps the table index in
    // range.
    if (!inRange(a, 0, kChannelTypes - 1) || !inRange(b, 0, kChannelTypes - 1)) return false;
    return kCompatibility[static_cast<size_t>(a)].test(static_cast<size_t>(b));
}

const SChannel* CAnimationSet::getChannel(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < channels_.size() ? channels_[static_cast<size_t>(index)]
                                                                       : nullptr;
}

const CAnimationTrackEx* CAnimationSet::getTrack(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < tracks_.size() ? tracks_[static_cast<size_t>(index)]
                                                                     : nullptr;
}

void CAnimationSet::setChannelHook(std::unique_ptr<IAnimationSetChannelHook> hook) {
    // The set owns the hook, and build consults it, so a new hook leaves the present channels as
    // they are until the next build.
    hook_ = std::move(hook);
}

const std::vector<SAnimation>& CAnimationSet::getLibraryAnimations(int32_t library) const {
    // The index is not checked here; it must be at least 0 and below the library count.
    return records_[static_cast<size_t>(library)]->animations;
}

int32_t CAnimationSet::addAnimationLibrary(const char* url) {
    CResFileManager* manager = CResFileManager::getInstance();
    boost::intrusive_ptr<CResFile> file = manager && url ? manager->get(url) : nullptr;
    if (!file) {
        os::Printer::logf(kMissingLibraryLogLevel,
                          "CAnimationSet::addAnimationLibrary: Unable to add url: %s\n", url ? url : "");
        // On failure the result is the index of the last library already in the set, or -1 when
        // there is none.
        return getLibraryCount() - 1;
    }
    return addDatabase(CColladaDatabase(file));
}

int32_t CAnimationSet::addDatabase(const CColladaDatabase& database) {
    if (!database) return getLibraryCount() - 1;
    // Libraries are told apart by their file: adding the same one again returns its first index
    // and reads nothing.
    for (size_t i = 0; i < libraries_.size(); ++i)
        if (libraries_[i].getResFile() == database.getResFile()) return static_cast<int32_t>(i);
    libraries_.push_back(database);
    // Each library's records sit behind their own pointer, so they stay in place when records_
    // grows; channels_ and bindings_ keep addresses inside them.
    records_.push_back(std::make_unique<SLibraryRecords>());
    readLibraryRecords(libraries_.back(), *records_.back());
    return getLibraryCount() - 1;
}

int32_t CAnimationSet::findOrAddChannel(const SAnimation& animation) {
    const SChannel* channel = animation.Targets;
    if (!channel) return -1;
    const int32_t type = channel->Property;
    for (size_t i = 0; i < channels_.size(); ++i) {
        const SChannel* existing = channels_[i];
        // The first animation to arrive describes the channel and later compatible ones join it:
        // type 5 and then type 7 on one target give a single channel of type 5. Type -1 joins
        // nothing.
        if (type == -1 || existing->Property == -1 || !areCompatible(existing->Property, type) ||
            !sameText(existing->TargetName, channel->TargetName))
            continue;
        if (type == kMaterialParameter && !sameText(existing->ParameterName, channel->ParameterName))
            continue;
        // One target can have several morph weights, each with its own index and so its own
        // channel.
        if (type == kMorphWeight && existing->ParameterIndex != channel->ParameterIndex) continue;
        return static_cast<int32_t>(i);
    }
    // An animation without a track cannot open a channel, though it may have joined an existing
    // one above.
    if (!animation.Track) return -1;
    // Inserting at the lower bound keeps the channels sorted at each step, so no separate sort is
    // needed.
    const auto place = std::lower_bound(channels_.begin(), channels_.end(), channel, channelLess);
    const size_t index = static_cast<size_t>(place - channels_.begin());
    channels_.insert(place, channel);
    tracks_.insert(tracks_.begin() + static_cast<std::ptrdiff_t>(index), animation.Track);
    channelRecords_.insert(channelRecords_.begin() + static_cast<std::ptrdiff_t>(index),
                           channelRecordOf(animation));
    return static_cast<int32_t>(index);
}

SResRecord CAnimationSet::channelRecordOf(const SAnimation& animation) const {
    // The owner is found by address, so the reference must be to an element of a library's own
    // list; a copy would get an empty record.
    for (const auto& records : records_) {
        const std::vector<SAnimation>& animations = records->animations;
        if (!animations.empty() && &animation >= &animations.front() && &animation <= &animations.back())
            return records->channelRecords[static_cast<size_t>(&animation - &animations.front())];
    }
    return SResRecord();
}

const SAnimation* CAnimationSet::findLibraryAnimation(int32_t library, const SChannel& channel) const {
    // The first match wins, so if a library animates one target with types 2 and 3, their order in
    // the library decides.
    for (const SAnimation& animation : records_[static_cast<size_t>(library)]->animations)
        if (libraryMatches(*animation.Targets, channel)) return &animation;
    return nullptr;
}

const void* CAnimationSet::findConstant(int32_t library, int32_t channel) const {
    SResRecord value;
    const SResRecord& record = channelRecords_[static_cast<size_t>(channel)];
    if (!record || !libraries_[static_cast<size_t>(library)].getChannelTargetAddress(record, value))
        return nullptr;
    // The value must hold as many bytes as the track's value size, because the binding keeps a
    // bare address without a length.
    const int32_t size = tracks_[static_cast<size_t>(channel)]->getValueSize();
    return size > 0 && value.holds(0, static_cast<uint32_t>(size)) ? value.getAddress() : nullptr;
}

bool CAnimationSet::libraryLacks(int32_t library, int32_t channel) const {
    return !findLibraryAnimation(library, *channels_[static_cast<size_t>(channel)]) &&
           !findConstant(library, channel);
}

void CAnimationSet::removeChannel(int32_t channel) {
    const auto offset = static_cast<std::ptrdiff_t>(channel);
    channels_.erase(channels_.begin() + offset);
    tracks_.erase(tracks_.begin() + offset);
    channelRecords_.erase(channelRecords_.begin() + offset);
}

// Starts over from the added libraries. The order matters: the channels must be final before they
// are counted, bound and given offsets.
void CAnimationSet::build() {
    channels_.clear();
    tracks_.clear();
    channelRecords_.clear();
    if (hook_) hook_->reset();
    if (!records_.empty()) {
        // The first library's size is only a first estimate; the lists grow if other libraries
        // bring more channels.
        channels_.reserve(records_.front()->animations.size());
        tracks_.reserve(records_.front()->animations.size());
    }
    for (const auto& records : records_)
        for (const SAnimation& animation : records->animations)
            if (!hook_ || hook_->acceptChannel(animation.Targets)) findOrAddChannel(animation);
    if (hook_) hook_->prepare(channels_, tracks_);

    const int32_t libraryCount = getLibraryCount();
    // With several libraries a channel stays only if each of them animates it, holds a constant
    // for it or has the hook resolve it, or if keepPartialChannels_ is set.
    if (libraryCount >= 2) {
        for (int32_t library = 0; library < libraryCount; ++library) {
            for (int32_t channel = 0; channel < static_cast<int32_t>(channels_.size());) {
                const void* value = nullptr;
                const bool stays =
                    !libraryLacks(library, channel) ||
                    (hook_ && hook_->resolveChannel(channels_[static_cast<size_t>(channel)], value)) ||
                    keepPartialChannels_ != 0;
                // After a removal the next channel has slid into this index, so the index must not
                // advance.
                if (stays)
                    ++channel;
                else
                    removeChannel(channel);
            }
        }
    }
    channelCount_ = static_cast<int32_t>(channels_.size());

    // One row per library: with 5 channels, library 1 and channel 2 meet at 1 * 5 + 2 = 7.
    bindings_.assign(static_cast<size_t>(libraryCount) * channels_.size(), SBinding());
    for (int32_t library = 0; library < libraryCount; ++library) {
        for (int32_t channel = 0; channel < channelCount_; ++channel) {
            SBinding& binding =
                bindings_[static_cast<size_t>(library) * channels_.size() + static_cast<size_t>(channel)];
            const void* value = nullptr;
            // An animation is preferred to the library's constant, and that to the hook's value. A
            // kept partial channel without a source keeps the default binding. The hook's pointer
            // is stored as given, so it must remain valid while the bindings are used.
            if (const SAnimation* animation =
                    findLibraryAnimation(library, *channels_[static_cast<size_t>(channel)]))
                binding = SBinding{EBK_ANIMATED, animation};
            else if ((value = findConstant(library, channel)))
                binding = SBinding{EBK_CONSTANT, value};
            else if (hook_ && hook_->resolveChannel(channels_[static_cast<size_t>(channel)], value))
                binding = SBinding{EBK_CONSTANT, value};
        }
    }

    valueSizes_.clear();
    valueOffsets_.clear();
    // Values are packed without gaps in channel order: sizes 12, 16 and 4 give offsets 0, 12 and
    // 28.
    uint32_t offset = 0;
    for (const CAnimationTrackEx* track : tracks_) {
        const int32_t size = track->getValueSize();
        valueSizes_.push_back(static_cast<uint8_t>(size));
        valueOffsets_.push_back(offset);
        offset += static_cast<uint32_t>(size);
    }

    libraryStartTimes_.clear();
    libraryEndTimes_.clear();
    libraryLengths_.clear();
    // Filled in the order of records_, so a library's index also finds its times; a start of 500
    // and an end of 2000 give a length of 1500.
    for (const auto& records : records_) {
        const float start = static_cast<float>(records->start);
        const float end = static_cast<float>(records->end);
        libraryStartTimes_.push_back(start);
        libraryEndTimes_.push_back(end);
        libraryLengths_.push_back(end - start);
    }
}

} // namespace collada
} // namespace lumora
