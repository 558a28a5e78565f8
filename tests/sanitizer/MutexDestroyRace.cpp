// A mutex of the framework locked on one thread and destroyed on another with nothing ordering the
// two: ThreadSanitizer must report it under the project's suppressions (scripts/sanitize.sh).
#include "twf/thread/Mutex.h"

#include <atomic>
#include <thread>

int main() {
    auto* mutex = new twf::Mutex();
    // Relaxed: the pointer passes without ordering the unlock before the destroy.
    std::atomic<twf::Mutex*> handedOver{nullptr};
    std::thread user([mutex, &handedOver] {
        mutex->lock();
        mutex->unlock();
        handedOver.store(mutex, std::memory_order_relaxed);
    });
    twf::Mutex* received = nullptr;
    while (!(received = handedOver.load(std::memory_order_relaxed)))
        std::this_thread::yield();
    delete received;
    user.join();
    return 0;
}
