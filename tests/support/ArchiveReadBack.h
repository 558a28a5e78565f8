#pragma once

#include "game/data/save/SaveArchive.h"

#include <cstdint>

namespace testsupport {

// The written stream in a reading archive, selected at its start.
inline void ReadBack(const SaveArchive& written, uint32_t stream, SaveArchive::Manipulator select,
                     SaveArchive& reading) {
    reading.SetStreamData(stream, written.GetStreamData(stream), written.GetStreamSize(stream));
    reading.Reset();
    reading.Apply(select);
}

} // namespace testsupport
