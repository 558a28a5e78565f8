/*
 * Takes part in reference collection: clearRefs() drops kept objects with an outdated stamp, and
 * markReferences() queues those that markReached() accepts.
 */
#include "plume/display/ASBitmapFilter.h"

namespace plume {

void ASBitmapFilter::clearRefs(int32_t stamp) {
    ASObject::clearRefs(stamp);
    for (smart_ptr<ASObject>& object : kept)
        if (object && object->getAliveStamp() < stamp) object = nullptr;
}

void ASBitmapFilter::markReferences(array<ASObject*>* pending) {
    ASObject::markReferences(pending);
    for (smart_ptr<ASObject>& object : kept)
        if (markReached(object.get())) pending->push_back(object.get());
}

} // namespace plume
