#include "lumora/collada/ResImageRegistry.h"

#include "lumora/collada/ResFile.h"
#include "lumora/collada/ResFileFormat.h"

namespace lumora {
namespace collada {

SResImageRegistry& SResImageRegistry::instance() {
    static SResImageRegistry registry;
    return registry;
}

void SResImageRegistry::makeCurrent(CResFile* file) {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    current_[resimage::halfOf(file->getBase())] = file;
}

boost::intrusive_ptr<CResFile> SResImageRegistry::getCurrent(uint32_t half) {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    CResFile* file = current_[half & 1];
    // A file whose last reference is gone is on its way out and will forget itself.
    if (!file || !file->grabIfAlive()) return nullptr;
    return boost::intrusive_ptr<CResFile>(file, false);
}

void SResImageRegistry::forget(const CResFile* file) {
    twf::ScopedLock<twf::Mutex> hold(mutex_);
    for (CResFile*& current : current_)
        if (current == file) current = nullptr;
}

} // namespace collada
} // namespace lumora
