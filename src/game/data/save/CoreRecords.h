#pragma once

#include "core/options/GameOptions.h"
#include "core/version/VersionStrings.h"
#include "engine/save/SaveArchive.h"

// The application core's records as the save archive stores them.

// The version record: three 4-byte integers and the suffix string.
SaveArchive& operator<<(SaveArchive& archive, const GameVersionRecord& version);
SaveArchive& operator>>(SaveArchive& archive, GameVersionRecord& version);

// The options: version record, flags, count, switches, language and, from archive version 17, the
// promotion end time as text. An older archive leaves the end time as it was.
SaveArchive& operator<<(SaveArchive& archive, const GameOptions& options);
SaveArchive& operator>>(SaveArchive& archive, GameOptions& options);
