#pragma once

#include "plume/base/Array.h"
#include "plume/script/ASEventDispatcher.h"

namespace plume {

struct FunctionCall;

// An interval of setInterval: the Root ticks it every frame through its advance list, and once a delay
// has gathered it calls its method with the stored arguments, at most once a tick. Class id 43.
class ASTimer : public ASEventDispatcher {
public:
    // setInterval's: running, the call's arguments from `firstExtra` on; registers with the Root.
    ASTimer(const ASValue& target, const ASValue& method, double intervalMs, const FunctionCall& call,
            int firstExtra);

    bool is(int classId) const override;
    void advance(float seconds) override;
    void clearRefs(int32_t stamp) override;
    // Off the Root's advance list: it never fires again.
    void unregister();
    bool isRunning() const { return running_; }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    bool running_ = true;
    float delay_ = 0; // seconds
    float elapsed_ = 0;
    ASValue target_;
    ASValue method_;
    array<ASValue> arguments_;
};

// The globals "setInterval" and "clearInterval".
void installTimerGlobals(ASObject* global);

} // namespace plume
