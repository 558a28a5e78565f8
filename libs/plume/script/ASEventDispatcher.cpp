/*
 * Keeps listener lists by event type and calls them in order of registration. Adding and removing
 * go through a queue that is applied at once when no dispatch is running, and otherwise when the
 * outermost dispatch ends. The lists being walked therefore do not change their order under the
 * loop.
 */
#include "plume/script/ASEventDispatcher.h"

#include "plume/script/ASEnvironment.h"
#include "plume/script/ASEvent.h"
#include "plume/script/ASFunction.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

namespace plume {

bool ASEventDispatcher::is(int classId) const {
    return classId == CLASS_EVENT_DISPATCHER || ASObject::is(classId);
}

void ASEventDispatcher::addEventListener(const String& type, ASFunction* listener) {
    if (!listener) return;
    // Removing before adding keeps a listener at most once per type and moves a repeated one to
    // the end: with f and g registered, adding f again gives g, f.
    queue(type, listener, false);
    queue(type, listener, true);
}

void ASEventDispatcher::removeEventListener(const String& type, ASFunction* listener) {
    if (listener) queue(type, listener, false);
}

// Changes still queued during a dispatch are not counted. A type whose listeners were all removed
// keeps an empty list, hence the second test.
bool ASEventDispatcher::hasEventListener(const String& type) const {
    const int index = listeners_.find_index(type);
    return index >= 0 && !listeners_.entryAt(index).value.empty();
}

void ASEventDispatcher::queue(const String& type, ASFunction* listener, bool add) {
    PendingAction action;
    action.listener = listener;
    action.add = add;
    action.type = type;
    pending_.push_back(action);
    if (depth_ == 0) applyPending();
}

void ASEventDispatcher::applyPending() {
    // A listener's notification may queue more; those wait for the next pass.
    array<PendingAction> actions = pending_;
    // Emptied before the work starts, so that a nested call set off by a notification does not
    // apply the same actions twice.
    pending_.resize(0);
    for (const PendingAction& action : actions) {
        int index = listeners_.find_index(action.type);
        if (!action.add) {
            if (index < 0) continue;
            array<Entry>& entries = listeners_.entryAt(index).value;
            for (int i = 0; i < entries.size(); ++i) {
                if (entries[i].listener.get() != action.listener.get()) continue;
                entries.remove(i);
                // One match is enough, as each add is queued behind a removal of the same
                // listener.
                break;
            }
            continue;
        }
        if (index < 0) {
            listeners_.add(action.type, array<Entry>());
            index = listeners_.find_index(action.type);
        }
        Entry entry;
        entry.listener = action.listener;
        listeners_.entryAt(index).value.push_back(entry);
        // Runs after the entry is stored, so whoever is notified already finds the listener in
        // place.
        notifySetMember(action.type, ASValue());
    }
}

void ASEventDispatcher::dispatchEvent(ASEvent* event) {
    const smart_ptr<ASObject> self(this); // a listener may drop the last other reference
    // Counts nested dispatches on this object; while it is above zero, queue only collects
    // changes.
    ++depth_;
    // Set only when empty, so an event passed on to another dispatcher still names the one it
    // started at.
    if (!event->target.get()) event->target = this;
    const int index = listeners_.find_index(event->type);
    if (index >= 0) {
        event->currentTarget = this;
        const String name = event->type;
        const ASValue thisValue(0);
        const ASValue argument(static_cast<ASObject*>(event));
        // The flag is tested before each listener, including the first. A listener removed by an
        // earlier one in this dispatch is still called, because its removal is waiting in the
        // queue.
        for (int i = 0; !event->stoppedImmediately; ++i) {
            // The table may grow during a call: find the list again each time.
            const array<Entry>& entries = listeners_.entryAt(listeners_.find_index(name)).value;
            if (i >= entries.size()) break;
            const ASValue listener(static_cast<ASObject*>(entries[i].listener.get()));
            // Each listener gets a fresh environment holding just the event, so the first
            // argument's index, stackSize() - 1, is 0 and nothing left on the stack reaches the
            // next listener.
            ASEnvironment env(getPlayer());
            env.push(argument);
            ASValue result;
            call_method(&result, listener, &env, thisValue, 1, env.stackSize() - 1, name.c_str());
        }
        event->currentTarget = nullptr;
    }
    --depth_;
    // Only the outermost dispatch applies the queue; an inner one doing so could shift entries
    // that the outer loop is still indexing.
    if (depth_ == 0 && !pending_.empty()) applyPending();
}

// Listeners are reported to the collector as references of this object, so those registered here
// count as reached along with it.
void ASEventDispatcher::markReferences(array<ASObject*>* pending) {
    ASObject::markReferences(pending);
    for (auto& entry : listeners_)
        for (const Entry& listener : entry.value)
            if (markReached(listener.listener.get())) pending->push_back(listener.listener.get());
}

void ASEventDispatcher::clearRefs(int32_t stamp) {
    ASObject::clearRefs(stamp);
    for (auto& entry : listeners_)
        for (const Entry& listener : entry.value)
            if (listener.listener) listener.listener->clearRefs(stamp);
}

} // namespace plume
