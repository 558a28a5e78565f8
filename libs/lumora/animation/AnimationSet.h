#pragma once

#include "lumora/animation/AnimationRecords.h"
#include "lumora/animation/AnimationSetChannelHook.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/core/IReferenceCounted.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumora {
namespace collada {

class CAnimationTrackEx;
struct SLibraryRecords;

// The animation libraries of one or more databases gathered into one table of channels: every
// animated property is one channel with one shared track, and every library has one row of bindings
// saying where its value for each channel comes from. Add libraries, build once, then hand the set to
// animators.
class CAnimationSet : public virtual IReferenceCounted {
public:
    enum EBindingKind : uint32_t { EBK_UNBOUND = 0, EBK_CONSTANT = 1, EBK_ANIMATED = 2 };

    // Unbound; a constant: one value of the channel's track; animated: the library's SAnimation.
    struct SBinding {
        uint32_t kind = EBK_UNBOUND;
        const void* data = nullptr;
    };

    CAnimationSet();
    ~CAnimationSet() override;

    // Non-zero keeps, when building, channels that some library lacks.
    virtual void setKeepPartialChannels(int32_t keep) { keepPartialChannels_ = keep; }
    virtual const SChannel* getChannel(int32_t index) const;
    virtual const CAnimationTrackEx* getTrack(int32_t index) const;
    // The library of a model file, loaded when needed; the index of the last library when the file
    // cannot be had.
    virtual int32_t addAnimationLibrary(const char* url);
    // The index of the database's library, added when it is new.
    virtual int32_t addDatabase(const CColladaDatabase& database);
    virtual void build();
    // The index of the channel an animation drives, added (in order) when new; -1 without a track.
    virtual int32_t findOrAddChannel(const SAnimation& animation);

    // The hook the set consults while building; owned by the set.
    void setChannelHook(std::unique_ptr<IAnimationSetChannelHook> hook);

    int32_t getChannelCount() const { return channelCount_; }
    int32_t getLibraryCount() const { return static_cast<int32_t>(libraries_.size()); }
    const std::vector<const SChannel*>& getChannels() const { return channels_; }
    const std::vector<const CAnimationTrackEx*>& getTracks() const { return tracks_; }
    const std::vector<uint8_t>& getValueSizes() const { return valueSizes_; }
    // Offsets of the channels' values in a packed record; 32-bit, so large sets cannot overlap.
    const std::vector<uint32_t>& getValueOffsets() const { return valueOffsets_; }
    const std::vector<CColladaDatabase>& getLibraries() const { return libraries_; }
    const std::vector<SBinding>& getBindings() const { return bindings_; }
    const SBinding& getBinding(int32_t library, int32_t channel) const {
        return bindings_[static_cast<size_t>(library) * static_cast<size_t>(channelCount_) +
                         static_cast<size_t>(channel)];
    }
    // The valid animations of a library, in the order of its file.
    const std::vector<SAnimation>& getLibraryAnimations(int32_t library) const;
    const std::vector<float>& getLibraryStartTimes() const { return libraryStartTimes_; }
    const std::vector<float>& getLibraryEndTimes() const { return libraryEndTimes_; }
    const std::vector<float>& getLibraryLengths() const { return libraryLengths_; }

    // Whether channel types a and b (0 to 102) drive the same property.
    static bool areCompatible(int32_t a, int32_t b);

private:
    // The library's animation for the channel, or null.
    const SAnimation* findLibraryAnimation(int32_t library, const SChannel& channel) const;
    // The library's rest value for a channel of the set, or null.
    const void* findConstant(int32_t library, int32_t channel) const;
    bool libraryLacks(int32_t library, int32_t channel) const;
    // The image's target record of a library animation.
    SResRecord channelRecordOf(const SAnimation& animation) const;
    void removeChannel(int32_t channel);

    int32_t keepPartialChannels_ = 0;
    std::vector<const SChannel*> channels_;
    std::vector<const CAnimationTrackEx*> tracks_;
    std::vector<SResRecord> channelRecords_; // beside channels_
    int32_t channelCount_ = 0;
    std::vector<uint8_t> valueSizes_;
    std::vector<uint32_t> valueOffsets_;
    std::vector<CColladaDatabase> libraries_;
    std::vector<std::unique_ptr<SLibraryRecords>> records_; // one per library
    std::vector<SBinding> bindings_;
    std::vector<float> libraryStartTimes_;
    std::vector<float> libraryEndTimes_;
    std::vector<float> libraryLengths_;
    std::unique_ptr<IAnimationSetChannelHook> hook_;
};

} // namespace collada
} // namespace lumora
