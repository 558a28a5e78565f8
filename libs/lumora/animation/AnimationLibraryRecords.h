#pragma once

#include "lumora/animation/AnimationRecords.h"
#include "lumora/scene/ResRecord.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace lumora {
namespace collada {

class CAnimationTrackEx;
class CColladaDatabase;

// The animation library of one database, read once through the image's accessor and checked: an
// animation whose sampler, target, constant or quantisation record is missing or runs past the image
// is logged and left out. The records point into the image (texts, scales, constants), so they live
// no longer than the database handle that owns the file.
struct SLibraryRecords {
    std::vector<SAnimation> animations;
    std::vector<SResRecord> channelRecords; // the image's channel record of each animation
    // One array per animation, which its Samplers and Targets point to.
    std::deque<std::vector<SAnimationSampler>> samplers;
    std::deque<std::vector<SChannel>> channels;
    std::deque<SAnimationStaticValue> staticValues;
    std::deque<SAnimationQuantization> quantizations;
    int32_t start = 0;
    int32_t end = 0;
    uint32_t flags = 0;
    bool sharedKeyTimes = false;
};

void readLibraryRecords(const CColladaDatabase& database, SLibraryRecords& out);

// The clip table of a database.
struct SClipTableRecords {
    std::vector<SAnimationClip> clips;
    SAnimationClipTable table;
};

// False (logged) when the table is damaged; an empty table is no table.
bool readClipTable(const CColladaDatabase& database, SClipTableRecords& out);

// The event table of a database.
struct SEventTableRecords {
    std::vector<std::vector<const char*>> names;
    std::vector<SAnimationEventNames> nameLists;
    SAnimationEventTable table;
};

// False when the database has no event table, or (logged) a damaged one: no events then.
bool readEventTable(const CColladaDatabase& database, SEventTableRecords& out);

} // namespace collada
} // namespace lumora
