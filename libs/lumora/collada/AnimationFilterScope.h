#pragma once

#include "lumora/collada/AnimationTargetSet.h"

namespace lumora {
namespace collada {

// Narrows a target set to the enabled channels its blend provider handles for one evaluation: mode 1
// and, when that leaves a channel, a process-buffer filter of those channels installed in place of
// the set's own (restored, with the mode, when the scope ends). The filter lives on the stack, so a
// frame allocates nothing from the general heap.
class CAnimationFilterScope {
public:
    explicit CAnimationFilterScope(CAnimationTargetSet& targets);
    ~CAnimationFilterScope();
    CAnimationFilterScope(const CAnimationFilterScope&) = delete;
    CAnimationFilterScope& operator=(const CAnimationFilterScope&) = delete;

    bool isActive() const { return active_; }

private:
    CAnimationTargetSet& targets_;
    boost::intrusive_ptr<detail::CAnimationFilterBase> saved_;
    int32_t savedMode_;
    bool fallback_; // the thread's flag, restored once the filter's words are had
    detail::CProcessBufferFilter filter_;
    bool active_ = false;
};

} // namespace collada
} // namespace lumora
