#pragma once

#include "twwebtools/Managed.h"

#include <memory>

namespace twf {
class Mutex;
}

namespace twwt {

// The web tools' lock: one non-recursive framework mutex. Without one (it could not be made) it
// behaves as an always-free lock.
class Mutex : public NonCopyable {
public:
    Mutex();
    ~Mutex() override;

    void Lock();
    void Unlock();
    // True when the lock was taken.
    bool TryLock();

private:
    std::unique_ptr<twf::Mutex> mutex_;
};

} // namespace twwt
