#pragma once

#include "lumora/animation/AnimationRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumora {
namespace collada {

class CAnimationTrackEx;

// An animation set's optional adviser: it says which channels the set takes from its libraries, and
// can give a value for a channel a library does not provide. Its entries get one value record per
// build of the set.
class IAnimationSetChannelHook {
public:
    // Something that answers one 32-bit value.
    class IValueSource {
    public:
        virtual ~IValueSource() = default;
        virtual uint32_t getValue() const = 0;
    };

    struct SValueRecord {
        uint32_t Words[3] = {0, 0, 0}; // the source's value, the entry's value, free for the hook
    };

    struct SEntry {
        bool Prepared = false;
        uint32_t Value = 0;
        const IValueSource* Source = nullptr;
        SValueRecord* Record = nullptr;
    };

    IAnimationSetChannelHook() = default;
    IAnimationSetChannelHook(const IAnimationSetChannelHook&) = delete;
    IAnimationSetChannelHook& operator=(const IAnimationSetChannelHook&) = delete;
    virtual ~IAnimationSetChannelHook() = default;

    // Whether the set takes an animation of this channel.
    virtual bool acceptChannel(const SChannel* channel) = 0;
    // When true, value holds what the set binds to the channel for a library without it.
    virtual bool resolveChannel(const SChannel* channel, const void*& value) = 0;

    // Every entry forgets its record. Records stay allocated until the hook goes: bindings made from
    // them may still point at them.
    void reset();
    // Every unprepared entry gets a new record {source's value, entry's value}; the lists are not read.
    // An entry whose record cannot be had stays unprepared.
    void prepare(const std::vector<const SChannel*>& channels,
                 const std::vector<const CAnimationTrackEx*>& tracks);

    // The entries are not owned.
    void addEntry(SEntry* entry) { entries_.push_back(entry); }
    const std::vector<SEntry*>& getEntries() const { return entries_; }

private:
    // A new record kept until the hook goes; null when memory runs out.
    SValueRecord* keepNewRecord();

    std::vector<SEntry*> entries_;
    std::vector<std::unique_ptr<SValueRecord>> records_;
};

} // namespace collada
} // namespace lumora
