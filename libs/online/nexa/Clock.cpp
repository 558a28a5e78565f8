#include "online/nexa/Clock.h"

#include "twwebtools/Thread.h"

#include <atomic>
#include <ctime>

namespace nexa {
namespace {

class WallClock : public Clock {
public:
    int64_t NowSeconds() override { return int64_t(std::time(nullptr)); }
    void Pause(uint32_t milliseconds) override { twwt::Thread::Sleep(milliseconds); }
};

WallClock wallClock;
std::atomic<Clock*> current{&wallClock};

} // namespace

Clock& GetClock() {
    return *current.load();
}

void SetClock(Clock* clock) {
    current = clock ? clock : &wallClock;
}

} // namespace nexa
