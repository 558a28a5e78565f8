#pragma once

#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"
#include "plume/script/ASObject.h"

namespace plume {

// An ActionScript 3 event: its type, whether it still climbs to the parents, the immediate stop and
// the dispatcher it started at and the one whose listeners run. Class id 50.
class ASEvent : public ASObject {
public:
    explicit ASEvent(Player* player) : ASObject(player) {}

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;

    // The shared events' reset before each use.
    void reset(const String& type, bool bubbles);
    void stopPropagation() { bubbles = false; }
    void stopImmediatePropagation() {
        bubbles = false;
        stoppedImmediately = true;
    }

    String type;
    bool bubbles = false;
    bool stoppedImmediately = false;
    weak_ptr<ASObject> target;
    weak_ptr<ASObject> currentTarget;
};

// Class ids 51, 50 and 0; a new mouse event bubbles.
class ASMouseEvent : public ASEvent {
public:
    explicit ASMouseEvent(Player* player) : ASEvent(player) { bubbles = true; }

    bool is(int classId) const override;
    bool getStandardMember(int id, ASValue* out) override;

    float localX = 0;
    float localY = 0;
    float stageX = 0;
    float stageY = 0;
    bool buttonDown = false;
    int32_t controllerID = 0;
};

class ASTimerEvent : public ASEvent {
public:
    explicit ASTimerEvent(Player* player) : ASEvent(player) {}
    bool is(int classId) const override;
};

class ASNetStatusEvent : public ASEvent {
public:
    explicit ASNetStatusEvent(Player* player) : ASEvent(player) {}
    bool is(int classId) const override;
};

} // namespace plume
