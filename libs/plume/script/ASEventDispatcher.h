#pragma once

#include "plume/base/Array.h"
#include "plume/base/Hash.h"
#include "plume/base/HashFunctors.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/script/ASFunction.h"

namespace plume {

class ASEvent;

// The ActionScript 3 event target: listener functions per event type (case-sensitive), in the order
// they were added. Additions and removals wait while a dispatch of this dispatcher runs. Class id 54.
class ASEventDispatcher : public ASObject {
public:
    struct Entry {
        smart_ptr<ASFunction> listener;
    };
    struct PendingAction {
        smart_ptr<ASFunction> listener;
        bool add = false;
        String type;
    };

    explicit ASEventDispatcher(Player* player) : ASObject(player) {}

    bool is(int classId) const override;
    void clearRefs(int32_t stamp) override;

    // A listener added again moves to the end; a null listener changes nothing.
    void addEventListener(const String& type, ASFunction* listener);
    void removeEventListener(const String& type, ASFunction* listener);
    bool hasEventListener(const String& type) const;
    // Calls this dispatcher's listeners of the event's type with the event.
    virtual void dispatchEvent(ASEvent* event);

    int getDispatchDepth() const { return depth_; }

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    void queue(const String& type, ASFunction* listener, bool add);
    void applyPending();

    hash<String, array<Entry>, string_hash_functor> listeners_;
    array<PendingAction> pending_;
    int32_t depth_ = 0;
};

} // namespace plume
