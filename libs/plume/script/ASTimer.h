#pragma once

#include "plume/base/Array.h"
#include "plume/script/ASEventDispatcher.h"

namespace plume {

struct FunctionCall;

// An interval of setInterval or an AS3 Timer: the Root ticks it every frame through its advance list,
// and once a delay has gathered it calls its method with the stored arguments (AS2) or dispatches
// "timer" (AS3), at most once a tick. Class id 43.
class ASTimer : public ASEventDispatcher {
public:
    // An AS3 Timer: stopped, delay and repeat count 0; registers with the Root.
    explicit ASTimer(Player* player);
    // setInterval's: running, the call's arguments from `firstExtra` on; registers with the Root.
    ASTimer(const ASValue& target, const ASValue& method, double intervalMs, const FunctionCall& call,
            int firstExtra);

    bool is(int classId) const override;
    void advance(float seconds) override;
    void clearRefs(int32_t stamp) override;
    // Off the Root's advance list: it never fires again.
    void unregister();
    bool isRunning() const { return running_; }
    // The AS3 constructor's delay in milliseconds and repeat count (0 runs until stopped).
    void configure(float delayMs, int repeatCount);
    void start() { running_ = true; }
    void stop() { running_ = false; }
    // Stopped, the count and delay restarted, and back on the Root's advance list.
    void reset();

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    void dispatchTick(Player* player);

    bool running_ = true;
    float delay_ = 0; // seconds
    float elapsed_ = 0;
    int repeatCount_ = 0;
    int remaining_ = 0; // ticks left before completion; 0 without a limit
    ASValue target_;
    ASValue method_;
    array<ASValue> arguments_;
};

// The globals "setInterval" and "clearInterval".
void installTimerGlobals(ASObject* global);

} // namespace plume
