#pragma once

#include "twf/thread/Mutex.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace collada {

class CResFile;

// For each half of the 32-bit space, the image that cross references of that half resolve in: the one
// last loaded or last found loaded. It knows the files without holding them; a file that goes away
// empties its half. Writes are serialised: lookups of loaded files write it under a shared lock only.
struct SResImageRegistry {
    static SResImageRegistry& instance();

    // Makes the file the current image of the half its base selects.
    void makeCurrent(CResFile* file);
    // The current image of the half, referenced; null when the half is empty.
    boost::intrusive_ptr<CResFile> getCurrent(uint32_t half);
    // Empties the file's half when the file is its current image.
    void forget(const CResFile* file);

private:
    twf::Mutex mutex_;
    CResFile* current_[2] = {nullptr, nullptr};
};

} // namespace collada
} // namespace lumora
