/*
 * Answers script reads of event members by numeric id, each class handling its own ids and passing
 * the rest to its base. One event object can serve many dispatches, provided reset runs between
 * them.
 */
#include "plume/script/ASEvent.h"

#include "plume/script/ClassIds.h"

namespace plume {

namespace {

// Standard-member ids of the events' members.
enum EventMember {
    MEMBER_TARGET = 11,
    MEMBER_TYPE = 32,
    MEMBER_CURRENT_TARGET = 68,
    MEMBER_BUTTON_DOWN = 69,
    MEMBER_LOCAL_X = 70,
    MEMBER_LOCAL_Y = 71,
    MEMBER_STAGE_X = 72,
    MEMBER_STAGE_Y = 73,
    MEMBER_CONTROLLER_ID = 94,
};

} // namespace

bool ASEvent::is(int classId) const {
    return classId == CLASS_EVENT || ASObject::is(classId);
}

bool ASEvent::getStandardMember(int id, ASValue* out) {
    switch (id) {
    case MEMBER_TYPE:
        out->setString(type);
        return true;
    case MEMBER_TARGET:
        // The event refers to its dispatchers weakly, so reading this does not depend on them
        // still being alive.
        out->setObject(target.get());
        return true;
    case MEMBER_CURRENT_TARGET:
        out->setObject(currentTarget.get());
        return true;
    default:
        return false;
    }
}

// Clearing the target matters because dispatchEvent fills it only when empty; a stale one would be
// reported as the origin. Fields of derived events, such as the mouse position, keep their old
// values and must be set by the user of the event.
void ASEvent::reset(const String& newType, bool newBubbles) {
    type = newType;
    bubbles = newBubbles;
    stoppedImmediately = false;
    target = nullptr;
    currentTarget = nullptr;
}

bool ASMouseEvent::is(int classId) const {
    return classId == CLASS_MOUSE_EVENT || ASEvent::is(classId);
}

bool ASMouseEvent::getStandardMember(int id, ASValue* out) {
    switch (id) {
    case MEMBER_BUTTON_DOWN:
        out->setBool(buttonDown);
        return true;
    case MEMBER_LOCAL_X:
        // Coordinates reach script as whole numbers, cut toward zero: 12.9 reads as 12 and -0.5 as
        // 0.
        out->setNumber(int(localX));
        return true;
    case MEMBER_LOCAL_Y:
        out->setNumber(int(localY));
        return true;
    case MEMBER_STAGE_X:
        out->setNumber(int(stageX));
        return true;
    case MEMBER_STAGE_Y:
        out->setNumber(int(stageY));
        return true;
    case MEMBER_CONTROLLER_ID:
        out->setNumber(controllerID);
        return true;
    default:
        return ASEvent::getStandardMember(id, out);
    }
}

bool ASTimerEvent::is(int classId) const {
    return classId == CLASS_TIMER_EVENT || ASEvent::is(classId);
}

bool ASNetStatusEvent::is(int classId) const {
    return classId == CLASS_NET_STATUS_EVENT || ASEvent::is(classId);
}

} // namespace plume
